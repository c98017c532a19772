// Choosing and loading the language, the load function's checks, and the text widgets.
#include "core/localize_service.h"

#include <gtest/gtest.h>

#include <ostream>

#include "core_fixture.h"
#include "platform/assets.h"
#include "platform/localization.h"
#include "platform/os.h"
#include "platform/store.h"
#include "support/case_names.h"
#include "support/test_world.h"

using plv::LocalizeService;
namespace L = eng::Localization;

namespace {

// The localisation table is shared by the whole process, and this helper empties it before and
// after use. Call it before Start, or it wipes out what Start has loaded. A missing file gives an
// empty string, while a missing key gives the key itself, as Get does.
std::string FileText(const std::string& language, const std::string& key) {
  // The text of a key in one language file, read through a table of its own.
  auto bytes = eng::Resources::LoadText(LocalizeService::ResourcePath(language));
  if (!bytes) return "";
  L::Clear();
  L::LoadCsv(*bytes);
  std::string text = L::Get(key);
  L::Clear();
  return text;
}

class Language : public ::testing::Test {
 protected:
  // AMissingFileIsNotMadeCurrent expects to read "(none)", so each test has to begin with a store
  // that holds no language.
  void SetUp() override {
    eng::Resources::SetRoot(PLIVANE_SOURCE_ASSETS);
    coretest::InstallCountingStore();
    L::Clear();
  }
  void TearDown() override {
    L::Clear();
    eng::OS::SetDeviceLanguage("");
    LocalizeService::SetRawDeviceLanguage("");
  }
  // A start of the game on a device reporting `device` (what the user passes as --lang).
  void Start(const std::string& device) {
    // Only the table is emptied here. The store keeps its contents, which is what lets a second
    // Start in one test act as a later run of the game.
    L::Clear();
    eng::OS::SetDeviceLanguage(device);
    LocalizeService::SetRawDeviceLanguage(device);
    // The service is a temporary. What Init sets up lives in the shared table and the store, so
    // lookups still work once it is gone.
    LocalizeService().Init();
  }
  // The fallback "(none)" tells a language that was never stored from a stored empty string, which
  // one of the tests writes on purpose.
  std::string Stored() { return eng::Store::Get().GetString("Language", "(none)"); }
};

struct FirstStart {
  const char* device;
  const char* language;  // chosen, current and stored
};
void PrintTo(const FirstStart& c, std::ostream* out) { *out << c.device; }
class FirstStartChoice : public Language, public ::testing::WithParamInterface<FirstStart> {};

TEST_P(FirstStartChoice, PicksLoadsAndStores) {
  const auto& c = GetParam();
  // Read first, because FileText clears the table that Start is about to fill.
  std::string expectedText = FileText(c.language, "s_loading");
  Start(c.device);
  EXPECT_EQ(L::CurrentLanguage(), c.language) << c.device;
  EXPECT_EQ(Stored(), c.language) << c.device;
  EXPECT_EQ(L::Get("s_loading"), expectedText) << c.device;
}

// A device may report a language name or a locale code: "French" and "fr_FR.UTF-8" both give
// French. A language without a translation, such as Polish, gives English, and so does the plain C
// locale. "Unknown" is a real choice with a file of its own, and Hindi devices get it.
INSTANTIATE_TEST_SUITE_P(Devices, FirstStartChoice,
                         ::testing::Values(FirstStart{"French", "French"},
                                           FirstStart{"fr_FR.UTF-8", "French"},
                                           FirstStart{"Polish", "English"}, FirstStart{"pl_PL", "English"},
                                           FirstStart{"Unknown", "Unknown"},
                                           FirstStart{"hi_IN.UTF-8", "Unknown"},
                                           FirstStart{"Hindi", "Unknown"}, FirstStart{"C.UTF-8", "English"},
                                           FirstStart{"English", "English"}, FirstStart{"Arabic", "Arabic"}),
                         test::CaseName());

TEST_F(Language, LaterStartLoadsTheStoredLanguageLazilyWithoutChoosingAgain) {
  const std::string french = FileText("French", "s_loading");
  Start("French");
  EXPECT_EQ(L::Get("s_loading"), french);
  // Next start, now on a German device: the stored choice holds.
  Start("German");
  EXPECT_EQ(Stored(), "French");
  EXPECT_EQ(L::Get("s_loading"), french);
  // French is the only column, so the German file was never read on the second start.
  EXPECT_EQ(L::Languages(), std::vector<std::string>{"French"});
}

TEST_F(Language, StoredValueOutsideTheListNeverReachesAPath) {
  const std::string english = FileText("English", "s_loading");
  // The device reports French, yet the result is English: a stored value that is not in the list
  // is replaced by English and does not lead to a new choice by device. The lower-case "english"
  // shows that the match is case-sensitive, and the empty string counts as a bad value, not as
  // nothing stored.
  for (const char* bad : {"../../etc/passwd", "Klingon", "", "english"}) {
    eng::Store::Get().SetString("Language", bad);
    Start("French");
    EXPECT_EQ(Stored(), "English") << bad;
    EXPECT_EQ(L::Get("s_loading"), english) << bad;
  }
  // The load function checks names itself, so a bad name is refused even when Init has not run.
  EXPECT_FALSE(LocalizeService::LoadFunction("../Scenes/BootScene").has_value());
  EXPECT_FALSE(LocalizeService::LoadFunction("Polish").has_value());
}

TEST_F(Language, LoadFunctionMapsNamesToFiles) {
  eng::Store::Get().SetString("Language", "Spanish");
  // "Localization" is the name the table asks for when it loads by itself. It stands for whichever
  // language is stored, here Spanish.
  auto stored = LocalizeService::LoadFunction("Localization");
  auto spanish = eng::Resources::LoadText("Localization/Localization-Spanish.csv");
  ASSERT_TRUE(stored && spanish);
  EXPECT_EQ(*stored, *spanish);
  // English has the one file name without a language suffix.
  EXPECT_EQ(*LocalizeService::LoadFunction("English"),
            *eng::Resources::LoadText("Localization/Localization.csv"));
  // Log lines name the file each name reads.
  EXPECT_EQ(LocalizeService::FileName("Localization"), "Localization/Localization-Spanish.csv");
  EXPECT_EQ(LocalizeService::FileName("English"), "Localization/Localization.csv");
  EXPECT_EQ(LocalizeService::FileName("Unknown"), "Localization/Localization-Unknown.csv");
}

TEST_F(Language, AMissingFileIsNotMadeCurrent) {
  // This must come after SetUp, which points the root at the real assets and does so again for the
  // next test.
  eng::Resources::SetRoot(::testing::TempDir());  // no language files here
  Start("French");
  // The device asks for French, but its file cannot be read, so nothing is stored and Get hands
  // back the key.
  EXPECT_EQ(Stored(), "(none)");
  EXPECT_EQ(L::Get("s_loading"), "s_loading");
  EXPECT_FALSE(L::SetCurrentLanguage("German"));
}

TEST_F(Language, CaseFollowsTheCurrentLanguage) {
  // The rest of the text is lowered too, not just the first letter raised.
  EXPECT_EQ(plv::FirstUpperCulture("HELLO world"), "Hello world");
  EXPECT_EQ(plv::FirstUpperCulture(""), "");
  // One letter becomes two here, so the conversion cannot work in place letter by letter.
  EXPECT_EQ(plv::ToUpperCulture("straße"), "STRASSE");
  // É takes two bytes in UTF-8, so the first letter has to be found as a character, not as a byte.
  EXPECT_EQ(plv::FirstUpperCulture("ÉTÉ"), "Été");
  // SetCurrentLanguage needs a Turkish column, and this small table supplies one without reading a
  // language file.
  L::LoadCsv("Keys,Turkish\nk,x\n");
  ASSERT_TRUE(L::SetCurrentLanguage("Turkish"));
  EXPECT_EQ(plv::ToUpperCulture("istanbul"), "İSTANBUL");
  EXPECT_EQ(plv::FirstUpperCulture("ISPARTA"), "Isparta");  // dotless i in Turkish
}

class Widgets : public ::testing::Test {
 protected:
  test::TestWorld world{test::Quiet()};
  void SetUp() override {
    L::Clear();
    // English is the first column loaded into an empty table, so it is current until the test
    // switches.
    L::LoadCsv("Keys,English,French\ns_level,Level,Niveau\nmixed,HELLO world,BONJOUR le monde\n");
  }
  void TearDown() override { L::Clear(); }
  eng::Text* MakeText(const std::string& text) {
    auto* o = eng::GameObject::Create("Label", nullptr, true);
    auto* t = o->AddComponent<eng::Text>();
    t->text = text;
    return t;
  }
};

TEST_F(Widgets, WidgetsWriteTheirTextsAndFollowALanguageChange) {
  auto* upper = MakeText("s_level");  // the key comes from the scene's text
  upper->gameObject()->AddComponent<plv::UILocalizeToUpper>();
  auto* first = MakeText("");
  auto* firstWidget = first->gameObject()->AddComponent<plv::UILocalizeFirstUpper>();
  firstWidget->key = "mixed";
  auto* numbered = MakeText("");
  auto* withNumber = numbered->gameObject()->AddComponent<plv::UILocalizeWithNumber>();
  withNumber->txtText.Reset(numbered);
  withNumber->key = "s_level";
  withNumber->number = 12;
  auto* empty = MakeText("");
  empty->gameObject()->AddComponent<plv::UILocalizeToUpper>();  // no key at all: nothing written
  // The widgets write their texts during this frame, so keys and targets assigned after
  // AddComponent are still in time.
  world.StepFrames(1);
  EXPECT_EQ(upper->text, "LEVEL");
  EXPECT_EQ(first->text, "Hello world");
  EXPECT_EQ(numbered->text, "Level 12");
  EXPECT_EQ(empty->text, "");
  ASSERT_TRUE(L::SetCurrentLanguage("French"));
  // No frame is stepped after the switch: the widgets rewrite their texts inside
  // SetCurrentLanguage. This one has kept "s_level" as its key, although its text had already
  // become "LEVEL".
  EXPECT_EQ(upper->text, "NIVEAU");
  EXPECT_EQ(first->text, "Bonjour le monde");
  EXPECT_EQ(numbered->text, "Level 12");  // set on start and enable only
  // Switching the object off and on runs the enable step again at once, and the number widget then
  // reads the French text.
  numbered->gameObject()->SetActive(false);
  numbered->gameObject()->SetActive(true);
  EXPECT_EQ(numbered->text, "Niveau 12");
}

}  // namespace
