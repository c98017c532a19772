// OS services: which links may open, the device-language mapping, haptics and the data dir.
#include "platform/os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>

#include "platform/log.h"
#include "support/case_names.h"

namespace eng {
namespace {

// Exercises the device-facing services: which links open, how a locale becomes a language name,
// and how haptics, the data directory and reachability respond to overrides. The link and language
// tests run one body over a table of cases; the rest walk through a sequence of settings. These
// settings outlive a single test, so each one that installs an opener, recorder or override undoes
// it before finishing. Environment variables are handled by a guard object that clears them first,
// so the machine's own values cannot decide a result.
struct UrlCase {
  const char* url;
  bool opens;
};
void PrintTo(const UrlCase& c, std::ostream* out) { *out << c.url; }

class OpenUrl : public ::testing::TestWithParam<UrlCase> {
 protected:
  void SetUp() override {
    // Records the link instead of opening it, so the test can tell whether a link got as far as
    // the opener.
    OS::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The opener holds a pointer to this fixture and must be removed before the fixture dies, or a
  // later OpenURL would write into a destroyed vector.
  void TearDown() override { OS::SetUrlOpener(nullptr); }
  std::vector<std::string> opened;
};

TEST_P(OpenUrl, OnlyHttpsAndTheStoreOpen) {
  LogCapture capture;
  bool ok = OS::OpenURL(GetParam().url);
  EXPECT_EQ(ok, GetParam().opens) << GetParam().url;
  // Counts opener calls as well as checking the return value: a refused link must not reach the
  // opener, and an accepted one must reach it once.
  EXPECT_EQ(opened.size(), GetParam().opens ? 1u : 0u);
  if (!GetParam().opens) {
    EXPECT_TRUE(capture.Contains("refused")) << GetParam().url;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OpenUrl,
                         ::testing::Values(UrlCase{"https://plivane.game/privacy", true},
                                           UrlCase{"HTTPS://plivane.game/terms", true},
                                           UrlCase{"market://details?id=game.plivane", true},
                                           UrlCase{"http://plivane.game/privacy", false},
                                           UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"javascript:alert(1)", false},
                                           UrlCase{"JavaScript:alert(1)", false},
                                           UrlCase{"intent://scan/#Intent;scheme=zxing;end", false},
                                           UrlCase{"ftp://plivane.game", false}, UrlCase{"https://", false},
                                           UrlCase{"https://plivane.game/a b", false},
                                           UrlCase{"https://plivane.game/\nfile:///x", false},
                                           UrlCase{" https://plivane.game", false}, UrlCase{"", false}),
                         test::CaseName());

struct LanguageCase {
  const char* value;
  const char* name;
};
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.value; }

class LanguageMapping : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageMapping, NamesAndLocalesMapToTheGamesNames) {
  EXPECT_EQ(OS::LanguageFromLocale(GetParam().value), GetParam().name) << GetParam().value;
}

// Only the language part decides: zh_CN and zh_TW both give Chinese, and a region, charset or @
// suffix changes nothing. Both id and in mean Indonesian. A full name must match whole, so
// english_but_longer is Unknown, as is a real language outside the game's list, such as Hindi.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageMapping,
    ::testing::Values(LanguageCase{"English", "English"}, LanguageCase{"french", "French"},
                      LanguageCase{"en_US.UTF-8", "English"}, LanguageCase{"ar_EG.UTF-8", "Arabic"},
                      LanguageCase{"zh_CN.UTF-8", "Chinese"}, LanguageCase{"zh_TW", "Chinese"},
                      LanguageCase{"fr_CA", "French"}, LanguageCase{"de_DE@euro", "German"},
                      LanguageCase{"id_ID", "Indonesian"}, LanguageCase{"in_ID", "Indonesian"},
                      LanguageCase{"it_IT", "Italian"}, LanguageCase{"ja_JP.eucJP", "Japanese"},
                      LanguageCase{"ko_KR", "Korean"}, LanguageCase{"pt-BR", "Portuguese"},
                      LanguageCase{"ru_RU.KOI8-R", "Russian"}, LanguageCase{"es_MX", "Spanish"},
                      LanguageCase{"th_TH", "Thai"}, LanguageCase{"tr_TR", "Turkish"},
                      LanguageCase{"vi_VN", "Vietnamese"}, LanguageCase{"hi_IN", "Unknown"},
                      LanguageCase{"Hindi", "Unknown"}, LanguageCase{"nl_NL", "Unknown"},
                      LanguageCase{"", "Unknown"}, LanguageCase{"english_but_longer", "Unknown"}),
    test::CaseName());

// Sets environment variables for one test and puts them back after.
class EnvGuard {
 public:
  explicit EnvGuard(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      const char* v = std::getenv(n);
      // The value is copied because getenv's pointer may not survive later changes to the
      // environment. An empty optional marks a variable that was unset, which differs from one set
      // to an empty string.
      saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(n);
    }
  }
  // Variables that were unset before are removed again, so a value set by the test does not leak
  // into later ones.
  ~EnvGuard() {
    for (auto& [n, v] : saved)
      if (v)
        setenv(n.c_str(), v->c_str(), 1);
      else
        unsetenv(n.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(DeviceLanguage, FlagBeatsTheEnvironmentWhichFollowsPosixOrder) {
  EnvGuard env{"LC_ALL", "LC_MESSAGES", "LANG"};
  // An empty override leaves the choice to the environment, which the guard has just emptied.
  OS::SetDeviceLanguage("");
  EXPECT_EQ(OS::DeviceLanguage(), "Unknown");
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(OS::DeviceLanguage(), "German");
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  EXPECT_EQ(OS::DeviceLanguage(), "Japanese");
  // LC_ALL still wins although C names no language: the answer is Unknown, not the German that
  // LANG would give.
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(OS::DeviceLanguage(), "Unknown");
  OS::SetDeviceLanguage("Korean");
  EXPECT_EQ(OS::DeviceLanguage(), "Korean");
  OS::SetDeviceLanguage("Klingon");
  EXPECT_EQ(OS::DeviceLanguage(), "Unknown");
  // The guard restores only environment variables, so the override has to be cleared by hand.
  OS::SetDeviceLanguage("");
}

TEST(Haptics, RecorderHearsEveryPulseAndNoRecorderIsANoOp) {
  Haptics::Vibrate();  // nothing installed: nothing happens
  std::vector<Haptics::Pattern> pulses;
  Haptics::SetRecorder([&](Haptics::Pattern p) { pulses.push_back(p); });
  Haptics::Vibrate(Haptics::Pattern::Light);
  Haptics::Vibrate(Haptics::Pattern::Success);
  Haptics::Vibrate();
  // The recorder refers to the local vector and must go before the test ends. The Heavy pulse
  // after it is therefore missing from the expected list.
  Haptics::SetRecorder(nullptr);
  Haptics::Vibrate(Haptics::Pattern::Heavy);
  EXPECT_EQ(pulses, (std::vector<Haptics::Pattern>{Haptics::Pattern::Light, Haptics::Pattern::Success,
                                                   Haptics::Pattern::Default}));
}

// The two environment sources build different paths: HOME gains .local/share/plivane,
// XDG_DATA_HOME gains only plivane. An explicit directory is used exactly as given, even with both
// variables set.
TEST(DataDir, FlagElseXdgElseHome) {
  EnvGuard env{"XDG_DATA_HOME", "HOME"};
  setenv("HOME", "/home/player", 1);
  OS::SetDataDir("");
  EXPECT_EQ(OS::DataDir(), "/home/player/.local/share/plivane");
  setenv("XDG_DATA_HOME", "/xdg", 1);
  OS::SetDataDir("");
  EXPECT_EQ(OS::DataDir(), "/xdg/plivane");
  OS::SetDataDir("/tmp/profile");
  EXPECT_EQ(OS::DataDir(), "/tmp/profile");
  OS::SetDataDir("");
}

TEST(Internet, ReachableUnlessTestsSayOtherwise) {
  EXPECT_TRUE(OS::InternetReachable());
  OS::SetInternetReachable(false);
  EXPECT_FALSE(OS::InternetReachable());
  // Puts the switch back, since a false left here would make later tests see the device as
  // offline.
  OS::SetInternetReachable(true);
}

}  // namespace
}  // namespace eng
