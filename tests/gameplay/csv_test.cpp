// The character-level and pattern parsers, field tables, the level-kind scanner,
// and the download against a small HTTP server on 127.0.0.1 started by the test.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <thread>

#include "gameplay/csv_online_reader.h"
#include "platform/log.h"
#include "platform/template.h"
#include "support/test_world.h"

namespace {

using plv::CsvRow;
using plv::CsvRows;
namespace csv = plv::CSVOnlineReader;

TEST(GameplayCsv, ReadNewTable) {
  struct Case {
    const char* name;
    std::string text;
    CsvRows rows;
  };
  const Case cases[] = {
      {"quoted number", "Boom,CageLevel\n5,\"7\"", {{{"Boom", "5"}, {"CageLevel", "7"}}}},
      {"comma in quotes", "a,b\n\"x,y\",2", {{{"a", "x,y"}, {"b", "2"}}}},
      {"line feed in quotes", "a,b\n\"x\ny\",2", {{{"a", "x\ny"}, {"b", "2"}}}},
      {"trailing line feed is no row", "a,b\n1,2\n", {{{"a", "1"}, {"b", "2"}}}},
      {"empty lines are no rows",
       "a,b\n\n1,2\n\n\n3,4\n",
       {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}}},
      {"CR LF", "a,b\r\n1,2\r\n3,4\r\n", {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}}},
      {"doubled quote is one quote",
       "a,b\n\"say \"\"hi\"\"\",2\n3,4",
       {{{"a", "say \"hi\""}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}}},
      {"empty quoted cell", "a,b\n\"\",2", {{{"a", ""}, {"b", "2"}}}},
      {"duplicate header: the first wins", "a,a\n1,2", {{{"a", "1"}}}},
      {"extra cells have no name", "a\n1,2,3", {{{"a", "1"}}}},
      {"missing cells", "a,b,c\n1", {{{"a", "1"}}}},
      {"header only", "a,b\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(csv::ReadNew(c.text), c.rows);
  }
}

TEST(GameplayCsv, ReadPatternTable) {
  EXPECT_EQ(csv::Read(std::string("a,b\n1,2\n,3\n4,5")),
            (CsvRows{{{"a", "1"}, {"b", "2"}}, {{"a", "4"}, {"b", "5"}}}));
  // CR LF gives empty lines between, which are skipped: the same rows as LF.
  EXPECT_EQ(csv::Read(std::string("a,b\r\n1,2\r\n")), csv::Read(std::string("a,b\n1,2\n")));
  // No quoting here: a comma in quotes splits, the quotes stay.
  EXPECT_EQ(csv::Read(std::string("a,b\n\"x,y\",2")), (CsvRows{{{"a", "\"x"}, {"b", "y\""}}}));
  // Of two columns with one name the later wins.
  EXPECT_EQ(csv::Read(std::string("a,a\n1,2")), (CsvRows{{{"a", "2"}}}));
  EXPECT_TRUE(csv::Read(std::string("a,b")).empty());
  EXPECT_TRUE(csv::Read(std::nullopt).empty());
}

struct Record {
  int count = 0;
  float weight = 0;
  std::string label;
};
const std::vector<plv::CsvField<Record>>& RecordFields() {
  static const std::vector<plv::CsvField<Record>> fields = {
      {"count", [](Record& r, const std::string& t) { return csv::ParseInt(t, r.count); },
       [](const Record& r) { return std::to_string(r.count); }},
      {"weight", [](Record& r, const std::string& t) { return csv::ParseFloat(t, r.weight); }, nullptr},
      {"label",
       [](Record& r, const std::string& t) {
         r.label = t;
         return true;
       },
       [](const Record& r) { return r.label; }},
  };
  return fields;
}

TEST(GameplayCsv, PopulateByFieldNameIndependentOfLocale) {
  // A decimal comma locale must change nothing (the parse never reads the locale).
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  Record r = csv::Create<Record>({{"count", "12"}, {"weight", "2.5"}, {"label", "x"}, {"other", "y"}},
                                 RecordFields(), "Record");
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(r.count, 12);
  EXPECT_FLOAT_EQ(r.weight, 2.5f);
  EXPECT_EQ(r.label, "x");
  Record bad = csv::Create<Record>({{"count", "twelve"}, {"weight", "1,5"}}, RecordFields(), "Record");
  EXPECT_EQ(bad.count, 0) << "a cell that does not parse leaves the field";
  EXPECT_FLOAT_EQ(bad.weight, 0);
  EXPECT_EQ(csv::GetFieldValue(r, RecordFields(), "label"), std::optional<std::string>("x"));
  EXPECT_FALSE(csv::GetFieldValue(r, RecordFields(), "nope"));
  EXPECT_FALSE(csv::SetFieldValue(r, RecordFields(), "nope", "1"));
  CsvRow row{{"a", "1"}};
  csv::SetOrAdd(row, "a", "2");
  csv::SetOrAdd(row, "b", "3");
  EXPECT_EQ(row, (CsvRow{{"a", "2"}, {"b", "3"}}));
}

TEST(GameplayCsv, ScanLevelStopsAtTheFirstBadColumn) {
  plv::ScanLevel full(
      {{"Boom", "1"}, {"CageLevel", "2"}, {"Sleep Level", "3"}, {"Egg Level", "4"}, {"LockStandLevel", "5"}});
  EXPECT_EQ(full.Egg, 4);
  EXPECT_EQ(full.LockStandLevel, 5);
  plv::ScanLevel partial(
      {{"Boom", "1"}, {"CageLevel", "2"}, {"Sleep Level", ""}, {"Egg Level", "4"}, {"LockStandLevel", "5"}});
  EXPECT_EQ(partial.boomLevel, 1);
  EXPECT_EQ(partial.CageLevel, 2);
  EXPECT_EQ(partial.Sleep, 0);
  EXPECT_EQ(partial.Egg, 0);
  EXPECT_EQ(partial.LockStandLevel, 0);
}

TEST(GameplayCsv, ExportUrl) {
  std::string base = csv::BaseUrl();
  EXPECT_EQ(base, std::string("https://") + PLIVANE_SHEETS_HOST);
  EXPECT_EQ(csv::ExportUrl("DOC", 7), base + "/spreadsheets/d/DOC/export?format=csv&id=DOC&gid=7");
}

// A tiny HTTP/1.0 server on 127.0.0.1 for the download: one answer per gid.
class SheetServer {
 public:
  SheetServer() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    listen(fd, 8);
    worker = std::thread([this] { Serve(); });
  }
  ~SheetServer() {
    stop = true;
    shutdown(fd, SHUT_RDWR);
    close(fd);
    worker.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }
  std::atomic<int> requests{0};

 private:
  void Serve() {
    // Bounded: the tests make a handful of requests.
    for (int served = 0; served < 32 && !stop; ++served) {
      int c = accept(fd, nullptr, nullptr);
      if (c < 0) return;
      char buffer[2048];
      ssize_t n = recv(c, buffer, sizeof buffer - 1, 0);
      std::string request(buffer, n > 0 ? static_cast<size_t>(n) : 0);
      ++requests;
      std::string status = "200 OK", type = "text/csv", body, extra;
      if (request.find("gid=1 ") != std::string::npos) {
        body = "Boom,CageLevel,Sleep Level,Egg Level,LockStandLevel\r\n1,2,3,4,5\r\n6,7,,9,10\r\n";
      } else if (request.find("gid=2 ") != std::string::npos) {
        status = "404 Not Found", body = "nope";
      } else if (request.find("gid=3 ") != std::string::npos) {
        type = "text/html; charset=utf-8", body = "<!DOCTYPE html><html><body>Sign in</body></html>";
      } else if (request.find("gid=4 ") != std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        body = "a\n1\n";
      } else if (request.find("gid=5 ") != std::string::npos) {
        status = "302 Found", extra = "Location: /spreadsheets/d/DOC/export?format=csv&id=DOC&gid=1\r\n";
      } else {
        status = "400 Bad Request";
      }
      std::string answer = "HTTP/1.0 " + status + "\r\nContent-Type: " + type + "\r\n" + extra +
                           "Content-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n\r\n" + body;
      send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
      close(c);
    }
  }
  int fd = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  std::thread worker;
};

struct BaseUrlGuard {
  std::string saved = csv::BaseUrl();
  ~BaseUrlGuard() {
    csv::SetBaseUrl(saved);
    csv::SetTimeoutSeconds(20);
  }
};

TEST(GameplayCsv, DownloadAgainstALocalServer) {
  SheetServer server;
  BaseUrlGuard guard;
  csv::SetBaseUrl(server.Base());
  CsvRows rows = csv::ReadGSheet("DOC", 1);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].at("Sleep Level"), "");
  EXPECT_EQ(rows[1].at("LockStandLevel"), "10");
  // A redirect is followed (the export answers with one).
  EXPECT_EQ(csv::ReadGSheet("DOC", 5).size(), 2u);
  // An error status and an HTML page are refused, not parsed.
  EXPECT_TRUE(csv::ReadGSheet("DOC", 2).empty());
  EXPECT_TRUE(csv::ReadGSheet("DOC", 3).empty());
  // A server slower than the time limit gives nothing, in about the limit.
  csv::SetTimeoutSeconds(1);
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(csv::ReadGSheet("DOC", 4).empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2400));
}

TEST(GameplayCsv, LoadDataAppendsAsSpecified) {
  SheetServer server;
  BaseUrlGuard guard;
  csv::SetBaseUrl(server.Base());
  plv::GetTypeLevel scanner;
  scanner.sheetID = 1;
  scanner.LoadData("DOC");
  ASSERT_EQ(scanner.lsScanLevels.size(), 2u);
  EXPECT_EQ(scanner.lsLevelType.boomLevel, (std::vector<int>{1, 6}));
  EXPECT_EQ(scanner.lsLevelType.sleepLevel, (std::vector<int>{3, 0}));
  EXPECT_EQ(scanner.lsLevelType.eggLevel, (std::vector<int>{4, 0}))
      << "parsing of a row stops at its first bad cell";
  scanner.LoadData("DOC");
  EXPECT_EQ(scanner.lsLevelType.boomLevel, (std::vector<int>{1, 6, 1, 6})) << "each load appends";
}

}  // namespace

namespace {

// The scanner's two lists are saved with the component: a template brings back what earlier
// loads found; a value of the wrong shape is logged and leaves its list empty.
TEST(GameplayCsv, ScannerListsComeBackFromItsSavedData) {
  test::TestWorld world;
  auto tmpl = eng::ParseTemplate("Tools/Scanner.prefab", R"({"name": "Scanner", "components": [{
    "type": "GetTypeLevel", "docID": "DOC", "sheetID": 3,
    "lsScanLevels": [{"boomLevel": 1, "CageLevel": 2, "Sleep": 3, "Egg": 4, "LockStandLevel": 5}, {"Egg": 9}],
    "lsLevelType": {"boomLevel": [1, 6], "cageLevel": [2], "sleepLevel": [], "eggLevel": [4, 9], "lockStandLevel": [5]}
  }]})");
  ASSERT_NE(tmpl, nullptr);
  auto* object = eng::Instantiate(tmpl);
  ASSERT_NE(object, nullptr);
  auto* scanner = object->GetComponent<plv::GetTypeLevel>();
  ASSERT_NE(scanner, nullptr);
  EXPECT_EQ(scanner->sheetID, 3);
  ASSERT_EQ(scanner->lsScanLevels.size(), 2u);
  EXPECT_EQ(scanner->lsScanLevels[0].LockStandLevel, 5);
  EXPECT_EQ(scanner->lsScanLevels[1].Egg, 9);
  EXPECT_EQ(scanner->lsScanLevels[1].boomLevel, 0) << "an absent field keeps its default";
  EXPECT_EQ(scanner->lsLevelType.boomLevel, (std::vector<int>{1, 6}));
  EXPECT_EQ(scanner->lsLevelType.eggLevel, (std::vector<int>{4, 9}));
  EXPECT_TRUE(scanner->lsLevelType.sleepLevel.empty());
  scanner->Soft();  // a later scan appends to what was saved
  EXPECT_EQ(scanner->lsLevelType.boomLevel, (std::vector<int>{1, 6, 1, 0}));

  struct Bad {
    const char* components;
    const char* field;
  } bad[] = {
      {R"("lsScanLevels": {"boomLevel": 1})", "lsScanLevels"},
      {R"("lsScanLevels": [{"Egg": "nine"}])", "Egg"},
      {R"("lsLevelType": {"eggLevel": [1, "x"]})", "lsLevelType.eggLevel"},
      {R"("lsLevelType": [1, 2])", "lsLevelType"},
  };
  for (const auto& b : bad) {
    eng::LogCapture log;
    std::string text =
        std::string(R"({"name": "S", "components": [{"type": "GetTypeLevel", )") + b.components + "}]}";
    auto t = eng::ParseTemplate("Tools/Bad.prefab", text);
    ASSERT_NE(t, nullptr);
    auto* made = eng::Instantiate(t);
    ASSERT_NE(made, nullptr);
    auto* s = made->GetComponent<plv::GetTypeLevel>();
    EXPECT_TRUE(log.Contains("Tools/Bad.prefab")) << b.field;
    EXPECT_TRUE(log.Contains(std::string("\"") + b.field + "\"")) << b.field;
    EXPECT_TRUE(s->lsLevelType.eggLevel.empty()) << b.field;
    for (const auto& row : s->lsScanLevels) EXPECT_EQ(row.Egg, 0) << b.field;
  }
}

}  // namespace
