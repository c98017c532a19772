/*
 * Holds the build's fixed strings, remembers the first installed version, and reports links the
 * build left unset. The values come from literals and build macros. The report is built from URLs
 * passed in as arguments, and a thin wrapper feeds it this build's own links and logs the result.
 */
#include "core/config.h"

#include "core/build_settings.h"
#include "platform/log.h"
#include "platform/store.h"

namespace plv {

const std::string Config::settingProductName = "Plivane";
const std::string Config::settingKeyStore = "plivane";
const std::string Config::keyaliasPass = PLV_KEYALIAS_PASS;
// The signing store shares the key's password unless the build gives its own.
const std::string Config::keystorePass =
    std::string(PLV_KEYSTORE_PASS).empty() ? std::string(PLV_KEYALIAS_PASS) : std::string(PLV_KEYSTORE_PASS);
const std::string Config::settingAliasName = "plivane";
const std::string Config::settingLogo = "GAME_ICON";
const std::string Config::versionName = "1.0.0";
const std::string Config::settingVersionName = "1.0.0";
const std::string Config::productNameBuild = "Plivane";
const std::string Config::package_name = PLV_PACKAGE_NAME;
const std::string Config::OPEN_LINK_RATE = std::string("market://details?id=") + PLV_PACKAGE_NAME;
const std::string Config::FanpageLinkWeb = PLV_FANPAGE_LINK;
const std::string Config::FanpageLinkApp = PLV_FANPAGE_LINK;
const std::string Config::LinkFeedback = PLV_FANPAGE_LINK;
const std::string Config::LinkPolicy = PLV_LINK_POLICY;
const std::string Config::LinkTerm = PLV_LINK_TERM;
const std::string Config::IRONSOURCE_DEV_KEY = PLV_IRONSOURCE_DEV_KEY;
const std::string Config::ADJUST_APP_TOKEN = PLV_ADJUST_APP_TOKEN;

int Config::VersionFirstInstall() {
  auto& store = eng::Store::Get();
  // Zero doubles as "nothing stored yet": the first call records the running versionCode, and
  // later calls return that recorded number even after the game is updated.
  int stored = store.GetInt("VERSION_FIRST_INSTALL", 0);
  if (stored != 0) return stored;
  store.SetInt("VERSION_FIRST_INSTALL", versionCode);
  return versionCode;
}

// The emptiness test must come first, because back() on an empty string is undefined.
bool Config::IsLinkSet(const std::string& url) { return !url.empty() && url.back() != '='; }

std::string Config::MissingLinksLine(const std::string& policy, const std::string& term,
                                     const std::string& rate) {
  std::string missing;
  auto note = [&missing](const std::string& url, const char* what) {
    if (IsLinkSet(url)) return;
    // The separator is added only when something is already listed, so policy and rate unset gives
    // "privacy policy (LINK_POLICY), store page (PACKAGE_NAME)".
    missing += (missing.empty() ? "" : ", ") + std::string(what);
  };
  note(policy, "privacy policy (LINK_POLICY)");
  note(term, "terms of use (LINK_TERM)");
  note(rate, "store page (PACKAGE_NAME)");
  // The empty answer is what keeps LogMissingLinks silent.
  if (missing.empty()) return "";
  return "Config: links not set in this build: " + missing +
         "; their buttons do nothing. Set them in build-settings.local or as PLIVANE_<NAME> (see README)";
}

void Config::LogMissingLinks() {
  std::string line = MissingLinksLine(LinkPolicy, LinkTerm, OPEN_LINK_RATE);
  if (!line.empty()) eng::Log::Warning(line);
}

}  // namespace plv
