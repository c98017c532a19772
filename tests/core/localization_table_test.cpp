// The CSV-keyed localisation table: the eight layout rules of a language file, merging, and
// the lookup and current-language rules.
#include <gtest/gtest.h>

#include <ostream>

#include "core_fixture.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "support/case_names.h"

namespace L = eng::Localization;

namespace {

class LocalizationTable : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InstallCountingStore();
    L::Clear();
  }
  void TearDown() override { L::Clear(); }
};

struct CsvCase {
  const char* name;
  std::string file;
  const char* key;
  const char* expected;  // text of `key` in the first language
};
void PrintTo(const CsvCase& c, std::ostream* out) { *out << c.name; }

class CsvLayout : public LocalizationTable, public ::testing::WithParamInterface<CsvCase> {};

TEST_P(CsvLayout, ReadsTheCell) {
  const auto& c = GetParam();
  L::LoadCsv(c.file);
  EXPECT_EQ(L::Get(c.key), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CsvLayout,
    ::testing::Values(
        // 1: records end at LF or CR; control bytes before a record are skipped, spaces are not.
        CsvCase{"crlf", "Keys,English\r\na,Apple\r\nb,Bee\r\n", "b", "Bee"},
        CsvCase{"bare cr", "Keys,English\ra,Apple\rb,Bee", "b", "Bee"},
        CsvCase{"blank lines and tabs skipped", "Keys,English\n\n\t\x01\na,Apple\n", "a", "Apple"},
        CsvCase{"leading space kept in key", "Keys,English\n a,Spaced\n", " a", "Spaced"},
        // 2: the two characters \ n become a line break.
        CsvCase{"backslash n", "Keys,English\na,one\\ntwo\n", "a", "one\ntwo"},
        // 3: quoted cells: commas, doubled quotes, multi-line.
        CsvCase{"quoted comma and quote", "Keys,English\na,\"Hi, \"\"you\"\"\"\n", "a", "Hi, \"you\""},
        CsvCase{"quoted over two lines", "Keys,English\na,\"line one\nline two\"\nb,x\n", "a",
                "line one\nline two"},
        CsvCase{"row after multi-line", "Keys,English\na,\"x\ny\"\nb,Bee\n", "b", "Bee"},
        // 4: a trailing comma adds no cell; a quoted cell closing the line ends the record.
        CsvCase{"trailing comma", "Keys,English,French\na,Apple,\n", "a", "Apple"},
        // 6: short records and empty keys are skipped; extra cells are ignored.
        CsvCase{"one-cell record skipped", "Keys,English\nlonely\na,Apple\n", "lonely", "lonely"},
        CsvCase{"empty key skipped", "Keys,English\n,orphan\na,Apple\n", "a", "Apple"},
        CsvCase{"extra cells ignored", "Keys,English\na,Apple,Pomme,Apfel\n", "a", "Apple"},
        // 7: a repeated key keeps the later row.
        CsvCase{"duplicate keeps second", "Keys,English\na,First\na,Second\n", "a", "Second"},
        // 8: data ending inside a quoted cell stops reading; earlier rows stay.
        CsvCase{"open quote at end", "Keys,English\na,Apple\nb,\"never closed\n", "a", "Apple"},
        CsvCase{"open quote row dropped", "Keys,English\na,Apple\nb,\"never closed\n", "b", "b"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Text between a closing quote and the next comma is dropped, as the layout says, and the
// first such place of a file is logged once, with its line and column as an editor counts them.
struct DroppedCase {
  const char* name;
  std::string file;
  const char* key;
  const char* expected;
  const char* place;  // "line L, column C"
};
void PrintTo(const DroppedCase& c, std::ostream* os) { *os << c.name; }

class DroppedText : public LocalizationTable, public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(DroppedText, KeepsTheCellAndSaysWhereOnce) {
  const auto& c = GetParam();
  eng::LogCapture log;
  EXPECT_TRUE(L::LoadCsv(c.file, "Localization/test.csv"));
  EXPECT_EQ(L::Get(c.key), c.expected);
  int said = 0;
  for (const auto& line : log.Lines()) said += line.find("after a closing quote") != std::string::npos;
  EXPECT_EQ(said, 1);
  EXPECT_TRUE(log.Contains(std::string("Localization/test.csv ") + c.place))
      << (log.Lines().empty() ? std::string("nothing logged") : log.Lines().back());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DroppedText,
    ::testing::Values(DroppedCase{"plain", "Keys,English\na,\"Hi\" there,x\n", "a", "Hi", "line 2, column 7"},
                      DroppedCase{"crlf lines count once", "Keys,English\r\nb,ok\r\na,\"Hi\"!\r\n", "a", "Hi",
                                  "line 3, column 7"},
                      DroppedCase{"backslash n counts as two", "Keys,English\na,\"x\\ny\"z\n", "a", "x\ny",
                                  "line 2, column 9"},
                      DroppedCase{"columns in characters", "Keys,English\na,\"\xc3\xa9\"x\n", "a", "\xc3\xa9",
                                  "line 2, column 6"},
                      DroppedCase{"after a multi-line cell", "Keys,English\na,\"one\ntwo\"x\n", "a",
                                  "one\ntwo", "line 3, column 5"},
                      DroppedCase{"only the first place", "Keys,English\na,\"A\"1\nb,\"B\"2\n", "b", "B",
                                  "line 2, column 6"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(LocalizationTable, AFileWithoutStrayTextSaysNothingAndALazyLoadIsNamedByTheNamer) {
  {
    eng::LogCapture log;
    L::LoadCsv("Keys,English\na,\"Hi, you\",x\n", "clean.csv");
    EXPECT_FALSE(log.Contains("closing quote"));
  }
  // A file the table loads by itself is named by the load function's namer.
  L::Clear();
  L::SetLoadFunction(
      [](const std::string&) -> std::optional<std::string> {
        return std::string("Keys,English\nk,\"K\"?\n");
      },
      [](const std::string& name) { return "files/" + name + ".csv"; });
  eng::LogCapture log;
  EXPECT_EQ(L::Get("k"), "K");
  EXPECT_TRUE(log.Contains("files/Localization.csv line 2, column 6"));
}

TEST_F(LocalizationTable, HeaderOfOneCellRefusesTheFile) {
  eng::LogCapture log;
  EXPECT_FALSE(L::LoadCsv("Keys\na,Apple\n"));
  EXPECT_FALSE(L::LoadCsv(""));
  EXPECT_TRUE(L::Languages().empty());
  EXPECT_EQ(L::Get("a"), "a");
}

TEST_F(LocalizationTable, DuplicateWarnsOnlyWhenLoadingIntoAnEmptyTable) {
  eng::LogCapture log;
  L::LoadCsv("Keys,English\na,One\na,Two\n");
  EXPECT_TRUE(log.Contains("Localization key 'a' is already present"));
  log.Clear();
  L::LoadCsv("Keys,French\na,Un\na,Deux\n");
  EXPECT_FALSE(log.Contains("already present"));
}

TEST_F(LocalizationTable, LookupFallsBackToFirstColumnThenKey) {
  L::LoadCsv("Keys,English,French\nfull,Hello,Bonjour\nempty,Hello,\nshort,Hello\n");
  ASSERT_TRUE(L::SetCurrentLanguage("French"));
  EXPECT_EQ(L::Get("full"), "Bonjour");
  EXPECT_EQ(L::Get("empty"), "Hello");      // empty cell: the row's first cell
  EXPECT_EQ(L::Get("short"), "Hello");      // row too short
  EXPECT_EQ(L::Get("missing"), "missing");  // unknown key: the key itself
}

TEST_F(LocalizationTable, MergingAddsColumnsAndKeepsOtherCells) {
  L::LoadCsv("Keys,English\nhello,Hello\nbye,Bye\n");
  L::LoadCsv("Keys,French\nhello,Bonjour\nnew,Nouveau\n");
  EXPECT_EQ(L::Languages(), (std::vector<std::string>{"English", "French"}));
  EXPECT_EQ(L::Get("hello"), "Hello");  // English stays current
  ASSERT_TRUE(L::SetCurrentLanguage("French"));
  EXPECT_EQ(L::Get("hello"), "Bonjour");
  EXPECT_EQ(L::Get("bye"), "Bye");  // copied from the first column when French came in
  EXPECT_EQ(L::Get("new"), "Nouveau");
  ASSERT_TRUE(L::SetCurrentLanguage("English"));
  EXPECT_EQ(L::Get("new"), "");  // a key new to the table starts empty in the other columns
}

TEST_F(LocalizationTable, SetCurrentLanguageLoadsThroughTheLoadFunctionAndNotifies) {
  std::vector<std::string> asked;
  L::SetLoadFunction([&](const std::string& name) -> std::optional<std::string> {
    asked.push_back(name);
    if (name == "Localization") return std::string("Keys,English\nk,Key\n");
    if (name == "German") return std::string("Keys,German\nk,Schlüssel\n");
    return std::nullopt;
  });
  int notified = 0;
  auto token = L::AddLanguageChangedListener([&] { ++notified; });
  EXPECT_EQ(L::Get("k"), "Key");  // first use loads "Localization"
  EXPECT_TRUE(L::SetCurrentLanguage("German"));
  EXPECT_EQ(L::Get("k"), "Schlüssel");
  EXPECT_EQ(eng::Store::Get().GetString("Language", ""), "German");
  EXPECT_EQ(notified, 1);
  // A language whose file does not load is not made current, and nothing is stored.
  EXPECT_FALSE(L::SetCurrentLanguage("Thai"));
  EXPECT_EQ(L::CurrentLanguage(), "German");
  EXPECT_EQ(eng::Store::Get().GetString("Language", ""), "German");
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(asked, (std::vector<std::string>{"Localization", "German", "Thai"}));
  L::RemoveLanguageChangedListener(token);
}

TEST_F(LocalizationTable, EveryShippedLanguageFileLoads) {
  // The files are data of the build; each must read with its language as a column.
  for (const char* lang : {"French", "Arabic", "Unknown", "Vietnamese"}) {
    L::Clear();
    auto text = std::string();
    std::string path = std::string(PLIVANE_SOURCE_ASSETS) + "/Localization/Localization-" + lang + ".csv";
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    EXPECT_TRUE(L::LoadCsv(text)) << lang;
    EXPECT_EQ(L::Languages(), std::vector<std::string>{lang});
    EXPECT_NE(L::Get("s_loading"), "s_loading") << lang;
  }
}

}  // namespace
