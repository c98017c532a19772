// The tweezers that hold a lifted piece: its two halves close on the piece, follow it and open
// and fade when the piece is let go.
#pragma once
#include "platform/object.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace plv {

class Piece;

class TweezersController : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> front, back;
  void SetInPiece(Piece* piece);
  void SetTweezersPosition(Piece* piece);
  void SetOutPiece();
  // (a, b) of rule 12.2 for a true size t and the piece's own rect size s: the tips on the
  // picture's upper-left quarter point (see the .cpp for why).
  static eng::Vec2 Offsets(eng::Vec2 t, eng::Vec2 s);
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

}  // namespace plv
