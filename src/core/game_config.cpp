#include "core/game_config.h"

namespace plv {

REGISTER_COMPONENT(GameConfig);

namespace {
eng::Ref<GameConfig> s_instance;
}

GameConfig* GameConfig::Instance() { return s_instance.get(); }

GameConfig::GameConfig() { SetRemoteDefaults(); }

void GameConfig::SetRemoteDefaults() {
  coolDownInterAds = 30;
  coolDownOpenAds = 30;
  levelShowAdsBreak = 2;
  appOpenAdsEnable = true;
  showNoInternet = true;
}

void GameConfig::Deserialize(const eng::Json& fields, eng::TemplateReader& reader) {
  // Every new record becomes the instance, as soon as the engine makes it.
  s_instance.Reset(this);
  reader.Read(fields, "blueColor", blueColor);
}

void GameConfig::Awake() { s_instance.Reset(this); }

void GameConfig::Start() {
  if (!s_instance) s_instance.Reset(this);
  // Again at the first frame: anything written into these before now does not survive;
  // remote configuration overwrites them after its fetch.
  SetRemoteDefaults();
}

}  // namespace plv
