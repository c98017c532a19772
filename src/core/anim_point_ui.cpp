/*
 * Fills the references of a points fly-up from template fields, each read under a JSON key spelled
 * exactly like the member that receives it.
 */
#include "core/anim_point_ui.h"

namespace plv {

REGISTER_COMPONENT(AnimPointUI);

void AnimPointUI::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "txtPoint", txtPoint);
  reader.ReadRef(f, "icon", icon);
  reader.ReadRef(f, "path", path);
  reader.ReadRef(f, "star", star);
  reader.ReadRef(f, "iconPointLevel", iconPointLevel);
  reader.ReadRef(f, "anim", anim);
  reader.ReadRef(f, "txtCurrentPointLevel", txtCurrentPointLevel);
}

}  // namespace plv
