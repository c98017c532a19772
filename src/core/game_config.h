// The run-time settings record: the level chosen for the gameplay scene, the preview flag, the
// success colour, and five values that remote configuration fills later.
#pragma once
#include <optional>

#include "core/level_data.h"
#include "platform/object.h"
#include "platform/template.h"

namespace plv {

class GameConfig : public eng::Component {
 public:
  static GameConfig* Instance();  // the latest one made

  int coolDownInterAds = 30;
  int coolDownOpenAds = 30;
  int levelShowAdsBreak = 2;
  bool appOpenAdsEnable = true;
  bool showNoInternet = true;
  std::optional<LevelData> currentLevelData;
  bool isPreviewLevel = false;
  eng::Color blueColor{0.16f, 0.45f, 0.85f, 1};

  GameConfig();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetRemoteDefaults();
};

}  // namespace plv
