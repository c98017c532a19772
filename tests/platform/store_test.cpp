/*
 * Checks the key-value stores through the KeyValueStore interface: value semantics on the memory
 * and SQLite stores alike, then what the SQLite file keeps across a close and reopen. Further
 * groups feed it files that are not a usable store, and folders or files it may not write, and
 * look at the log, the returned store and the bytes left on disk. The file tests build their input
 * in a temporary folder, open the store on it under a LogCapture, and close it before reopening,
 * because a second open proves persistence only when the first store is gone. The last group
 * covers the process-wide installed store and its quit flag, which its fixture resets after each
 * test.
 */
#include "platform/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/log.h"
#include "support/child_process.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X's in place, so pattern needs a writable buffer and holds the real
    // folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "plivane-store-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempDir() {
    // The error_code overload reports failure through its argument, so a folder that cannot be
    // removed does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string File(const std::string& name) const { return (fs::path(path) / name).string(); }
  // Lists the direct children, folders included, without descending. Directory iteration has no
  // defined order, so the names are sorted to let tests compare whole lists.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string path;
};

// Binary mode keeps the bytes as they are, which the byte-for-byte comparisons below rely on. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the bytes are there for the next open.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a file directly, as another program would.
void RawSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper alone; the calling test keeps running with the
  // failure recorded.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // sqlite3_exec allocates the message it hands back, so it must go through sqlite3_free, which
  // ignores the null left by a successful call.
  sqlite3_free(error);
  sqlite3_close(db);
}

// ---------------------------------------------------------------------------------------------
// Semantics shared by both stores.

struct StoreKind {
  // Becomes the last part of the test name, so it has to be letters, digits or underscores.
  const char* name;
  bool persistent;
};

// GoogleTest finds this overload by argument type and prints the name in place of a byte dump of
// the struct.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

// Runs each TEST_P of this suite once per store kind, so both implementations must give the same
// answers.
class StoreSemanticsTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  std::unique_ptr<KeyValueStore> Open() {
    return GetParam().persistent ? OpenSqliteStore(dir.File("profile.db")) : CreateMemoryStore();
  }
  // The fixture outlives the test body, so a store held in a local variable is closed before this
  // folder is deleted.
  TempDir dir;
};

enum class Kind { Int, Float, String };

// One value with its type. Only the member that matches kind carries meaning; the factories below
// fill the others with zero or an empty string.
struct TypedCase {
  const char* label;
  Kind kind;
  int i;
  float f;
  std::string s;
};

TypedCase IntCase(const char* label, int v) { return {label, Kind::Int, v, 0, ""}; }
TypedCase FloatCase(const char* label, float v) { return {label, Kind::Float, 0, v, ""}; }
TypedCase StringCase(const char* label, std::string v) { return {label, Kind::String, 0, 0, std::move(v)}; }

// Labels double as store keys, so they must differ: with a repeated label the later value would
// replace the earlier one and the checks after Save() would fail. The values sit at the edges of
// their types, such as INT_MIN and a float of 3.0e38, not far below the largest finite one. The
// string with a nul is built with its length, 3, because from a bare literal it would end after
// "a".
const TypedCase kTypedCases[] = {
    IntCase("zero int", 0),
    IntCase("negative int", -7),
    IntCase("int max", INT_MAX),
    IntCase("int min", INT_MIN),
    FloatCase("float quarter", 0.25f),
    FloatCase("float negative", -1234.5678f),
    FloatCase("float tiny", 1e-30f),
    FloatCase("float huge", 3.0e38f),
    StringCase("empty string", ""),
    StringCase("ascii string", "Level_3"),
    StringCase("utf-8 string", "Привет, 世界, مرحبا"),
    StringCase("string with nul", std::string("a\0b", 3)),
    StringCase("json string", R"({"stars":[1,2,3],"name":"O'Neil"})"),
};

// Picks the setter from the case's kind, so one loop can write the mixed table.
void SetCase(KeyValueStore& store, const std::string& key, const TypedCase& c) {
  switch (c.kind) {
    case Kind::Int: store.SetInt(key, c.i); break;
    case Kind::Float: store.SetFloat(key, c.f); break;
    case Kind::String: store.SetString(key, c.s); break;
  }
}

// Reads the key as each type: its own type answers the value, the others their defaults.
void ExpectCase(KeyValueStore& store, const std::string& key, const TypedCase& c) {
  // Adds the label to any failure below, since the callers run this in a loop over the table.
  SCOPED_TRACE(c.label);
  ASSERT_TRUE(store.HasKey(key));
  // The defaults 11, 2.5 and "default" equal no value in the table, so a default cannot pass for a
  // stored value. For "negative int" the three reads give -7, 2.5 and "default". Floats are
  // compared exactly, so a store that rounded them on the way would fail.
  EXPECT_EQ(store.GetInt(key, 11), c.kind == Kind::Int ? c.i : 11);
  EXPECT_EQ(store.GetFloat(key, 2.5f), c.kind == Kind::Float ? c.f : 2.5f);
  EXPECT_EQ(store.GetString(key, "default"), c.kind == Kind::String ? c.s : "default");
}

TEST_P(StoreSemanticsTest, EachTypeReadsBackAndOtherTypesAnswerTheDefault) {
  auto store = Open();
  for (const TypedCase& c : kTypedCases) {
    SetCase(*store, c.label, c);
    ExpectCase(*store, c.label, c);  // before Save: reads see writes at once
  }
  // The second round of reads shows that Save() leaves the values readable in the same open store.
  store->Save();
  for (const TypedCase& c : kTypedCases) ExpectCase(*store, c.label, c);
}

// Without a second argument the getters answer 0, 0.0 and an empty string; with one they answer
// that argument. Asking must work on keys that were never set.
TEST_P(StoreSemanticsTest, MissingKeysAnswerTheCallersDefault) {
  auto store = Open();
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_EQ(store->GetInt("Coins"), 0);
  EXPECT_EQ(store->GetInt("Coins", 250), 250);
  EXPECT_EQ(store->GetFloat("Volume"), 0.f);
  EXPECT_EQ(store->GetFloat("Volume", 0.8f), 0.8f);
  EXPECT_EQ(store->GetString("Language"), "");
  EXPECT_EQ(store->GetString("Language", "English"), "English");
}

TEST_P(StoreSemanticsTest, SettingAnotherTypeReplacesTheValue) {
  auto store = Open();
  store->SetInt("Level", 3);
  store->SetString("Level", "three");
  // A key holds one value of one type. The int 3 is gone once the string is set, so the int read
  // gives the caller's -1 and not the old number.
  EXPECT_EQ(store->GetInt("Level", -1), -1);
  EXPECT_EQ(store->GetString("Level"), "three");
}

TEST_P(StoreSemanticsTest, DeleteKeyAndDeleteAll) {
  auto store = Open();
  store->SetInt("a", 1);
  store->SetFloat("b", 2);
  store->SetString("c", "3");
  store->DeleteKey("a");
  // Deleting a key that does not exist must be harmless and leave "b" and "c" alone.
  store->DeleteKey("never-set");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", 9), 9);
  EXPECT_TRUE(store->HasKey("b"));
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  // A write after DeleteAll() must survive the Save() that follows, while the keys cleared before
  // it must not come back.
  store->SetInt("after", 5);
  store->Save();
  EXPECT_EQ(store->GetInt("after"), 5);
  EXPECT_FALSE(store->HasKey("c"));
}

// The last argument names the runs, giving tests that end in /Memory and /Sqlite instead of /0 and
// /1.
INSTANTIATE_TEST_SUITE_P(Stores, StoreSemanticsTest,
                         ::testing::Values(StoreKind{"Memory", false}, StoreKind{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The file store across reopening.

class SqliteStoreTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir.File("profile.db"); }
  TempDir dir;
};

TEST_F(SqliteStoreTest, ReopenAfterSaveSeesEveryValue) {
  {
    // The inner scope closes this store before the next open, so the values checked below have to
    // come from the file.
    auto store = OpenSqliteStore(Path());
    for (const TypedCase& c : kTypedCases) SetCase(*store, c.label, c);
    store->Save();
  }
  auto store = OpenSqliteStore(Path());
  for (const TypedCase& c : kTypedCases) ExpectCase(*store, c.label, c);
}

TEST_F(SqliteStoreTest, WritesAfterTheLastSaveAreLostOnReopen) {
  {
    auto store = OpenSqliteStore(Path());
    store->SetInt("Coins", 100);
    store->SetString("Name", "saved");
    store->Save();
    // Three kinds of unsaved change: an overwrite, a delete and a new key. None may reach the file
    // when the store closes, so closing must not act as a save.
    store->SetInt("Coins", 999);
    store->DeleteKey("Name");
    store->SetInt("Unsaved", 1);
  }
  auto store = OpenSqliteStore(Path());
  EXPECT_EQ(store->GetInt("Coins"), 100);
  EXPECT_EQ(store->GetString("Name"), "saved");
  EXPECT_FALSE(store->HasKey("Unsaved"));
}

TEST_F(SqliteStoreTest, DeletesAreKeptBySave) {
  {
    auto store = OpenSqliteStore(Path());
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    store->Save();
    // This second save carries nothing but a delete, so a store that wrote out only set values
    // would bring "a" back on reopening.
    store->DeleteKey("a");
    store->Save();
  }
  {
    auto store = OpenSqliteStore(Path());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    // DeleteAll() and a new value share one save, and their order matters: if the clearing were
    // applied last, "d" would be lost too.
    store->DeleteAll();
    store->SetInt("d", 4);
    store->Save();
  }
  auto store = OpenSqliteStore(Path());
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetInt("d"), 4);
}

TEST_F(SqliteStoreTest, KeysWithSqlCharactersAreStoredVerbatim) {
  // Keys that would change the meaning of a statement if they were pasted into it, plus LIKE
  // wildcards, parameter markers, a line break, non-ASCII text and the empty key. The second one
  // would empty the table if it were run as SQL, and Canary would go with it.
  const std::vector<std::string> keys = {
      "'; DROP TABLE kv; --",
      "Robert'); DELETE FROM kv WHERE ('1'='1",
      "double \"quotes\"",
      "%_ wildcards _%",
      "back\\slash",
      "",
      "line\nbreak",
      "?1 :name @p $v",
      "Ключ",
  };
  {
    auto store = OpenSqliteStore(Path());
    store->SetInt("Canary", 42);
    for (size_t i = 0; i < keys.size(); ++i) store->SetString(keys[i], "value " + std::to_string(i));
    store->Save();
    store->DeleteKey(keys[0]);  // a delete binds its key too
    store->Save();
  }
  auto store = OpenSqliteStore(Path());
  EXPECT_EQ(store->GetInt("Canary"), 42);
  EXPECT_FALSE(store->HasKey(keys[0]));
  // Starts at 1 because keys[0] was deleted above. Each value carries its index, so two keys that
  // got mixed up would show.
  for (size_t i = 1; i < keys.size(); ++i) {
    EXPECT_EQ(store->GetString(keys[i]), "value " + std::to_string(i)) << keys[i];
  }
  // Would be found if a key had been cut short after its opening quote.
  EXPECT_FALSE(store->HasKey("'"));
}

TEST_F(SqliteStoreTest, MissingFoldersAreCreated) {
  // Neither "a" nor "a/b" exists yet, so more than one level has to be created.
  const std::string path = dir.File("a/b/profile.db");
  {
    auto store = OpenSqliteStore(path);
    store->SetInt("x", 1);
    store->Save();
  }
  // The unnamed store lives until the end of this statement, long enough for the read.
  EXPECT_EQ(OpenSqliteStore(path)->GetInt("x"), 1);
}

TEST_F(SqliteStoreTest, RowsThatDoNotHoldTheirTypeReadAsDefaults) {
  {
    auto store = OpenSqliteStore(Path());
    store->SetInt("Good", 7);
    store->Save();
  }
  // These rows satisfy the table but not the reader: text under an int's tag, a number above
  // INT_MAX (2147483647), a blob where GetString looks for text, and a type tag of 9. The valid
  // row "Good" must still read as 7.
  RawSql(Path(),
         "INSERT INTO kv VALUES('TextAsInt', 1, 'seven');"
         "INSERT INTO kv VALUES('HugeInt', 1, 99999999999);"
         "INSERT INTO kv VALUES('BlobAsString', 3, x'00ff');"
         "INSERT INTO kv VALUES('UnknownType', 9, 1);");
  // Capturing starts after the first store is closed, so the lines checked below come from the
  // reopening.
  LogCapture log;
  auto store = OpenSqliteStore(Path());
  EXPECT_EQ(store->GetInt("Good"), 7);
  EXPECT_EQ(store->GetInt("TextAsInt", -1), -1);
  EXPECT_EQ(store->GetInt("HugeInt", -1), -1);
  EXPECT_EQ(store->GetString("BlobAsString", "d"), "d");
  EXPECT_FALSE(store->HasKey("UnknownType"));
  EXPECT_TRUE(log.Contains("[warning]"));
  // One per row inserted above; "Good" is not counted.
  EXPECT_TRUE(log.Contains("4 unreadable"));
  // Bad rows are skipped one by one. They must not get the whole file moved aside, as the unusable
  // files further down are.
  for (const std::string& name : dir.Names()) EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
}

// ---------------------------------------------------------------------------------------------
// Files that are not a valid store.

struct BadFileCase {
  // Used as the test name suffix, hence no spaces.
  const char* name;
  // Writes the bad file at the given path, and must leave it closed because the test reads and
  // opens it next.
  std::function<void(const std::string& path)> make;
  const char* reason;  // a fragment of the log line
};

// The store closes on return, so the caller can then cut or overwrite the file. With 400 keys of
// 200 characters there are at least 80,000 bytes of values, enough to spread over many pages.
void MakeValidStore(const std::string& path, int keys) {
  auto store = OpenSqliteStore(path);
  for (int i = 0; i < keys; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'x'));
  store->Save();
}

// The first cases are refused by their content or their tables. The last two start from a real
// store and damage it, so the beginning of the file still looks right and the fault has to be
// found further in.
const BadFileCase kBadFiles[] = {
    {"Text", [](const std::string& p) { WriteFile(p, "coins=100\nstars=3\n"); }, "not a database"},
    {"RandomBytes",
     [](const std::string& p) {
       std::string bytes(8192, '\0');
       // A fixed formula instead of a random source, so the same bytes come out on every run: 13,
       // 252, 235 and so on. They do not start with the text that opens a SQLite file.
       for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) & 0xff);
       WriteFile(p, bytes);
     },
     "not a database"},
    {"OtherProgramsDatabase",
     [](const std::string& p) { RawSql(p, "CREATE TABLE players(id INTEGER, name TEXT)"); },
     "no kv table (has tables players)"},
    {"KvOfAnotherShape", [](const std::string& p) { RawSql(p, "CREATE TABLE kv(k TEXT, v TEXT)"); },
     "the kv table has columns"},
    {"Truncated",
     [](const std::string& p) {
       MakeValidStore(p, 400);
       // Keeps the first half, so the header survives and describes a longer file than the one
       // that is left.
       fs::resize_file(p, fs::file_size(p) / 2);
     },
     "not a valid store"},
    {"DamagedPages",
     [](const std::string& p) {
       MakeValidStore(p, 400);
       std::string bytes = ReadFile(p);
       // Overwrites 64 bytes at offsets 4196, 8292, 12388 and so on, in steps of 4096. The first
       // 4096 bytes stay intact, so the file still opens as a database and the damage lies in what
       // follows.
       for (size_t i = 4096 + 100; i < bytes.size(); i += 4096) {
         for (size_t j = 0; j < 64 && i + j < bytes.size(); ++j) bytes[i + j] = '\x5a';
       }
       WriteFile(p, bytes);
     },
     "not a valid store"},
};

void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

class BadStoreFileTest : public ::testing::TestWithParam<BadFileCase> {
 protected:
  TempDir dir;
};

TEST_P(BadStoreFileTest, IsMovedAsideReportedAndAFreshStoreStarts) {
  const std::string path = dir.File("profile.db");
  GetParam().make(path);
  // Read before the open, which is expected to move the file away from this path.
  const std::string original = ReadFile(path);

  LogCapture log;
  auto store = OpenSqliteStore(path);
  ASSERT_TRUE(store);

  // One error line that names the file, the reason and where it went.
  ASSERT_TRUE(log.Contains("[error]")) << ::testing::PrintToString(log.Lines());
  // The quote right after the path makes this match the original name itself; the longer name with
  // ".corrupt-" has no quote at that point.
  EXPECT_TRUE(log.Contains(path + "'")) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.Contains(GetParam().reason)) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.Contains(".corrupt-")) << ::testing::PrintToString(log.Lines());

  // The bad file is kept byte for byte beside the new one.
  std::string moved;
  for (const std::string& name : dir.Names()) {
    // rfind with position 0 tests for a prefix. The -wal and -shm files that may lie beside a
    // moved database are passed over, leaving the main file.
    if (name.rfind("profile.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      moved = name;
    }
  }
  ASSERT_FALSE(moved.empty()) << ::testing::PrintToString(dir.Names());
  EXPECT_EQ(ReadFile(dir.File(moved)), original);

  // The fresh store is empty and keeps what it saves.
  EXPECT_FALSE(store->HasKey("key0"));
  store->SetInt("Coins", 5);
  store->Save();
  // Closes the fresh store before it is reopened; the log is then cleared so that the error from
  // the first open does not count against the second.
  store.reset();
  log.Clear();
  EXPECT_EQ(OpenSqliteStore(path)->GetInt("Coins"), 5);
  EXPECT_FALSE(log.Contains("[error]"));
}

INSTANTIATE_TEST_SUITE_P(Files, BadStoreFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, ASecondBadFileInTheSameSecondDoesNotOverwriteTheFirst) {
  LogCapture log;
  WriteFile(Path(), "first bad file");
  OpenSqliteStore(Path()).reset();
  std::error_code ignored;
  // The first open left a new store at this path. It goes, together with its side files, so that
  // the second bad file stands alone under the same name.
  fs::remove(Path(), ignored);
  fs::remove(Path() + "-wal", ignored);
  fs::remove(Path() + "-shm", ignored);
  WriteFile(Path(), "second bad file");
  OpenSqliteStore(Path()).reset();

  // Both opens follow closely, so names that depended on the time alone could collide. Contents
  // are compared instead of names, and sorted since the order of the names is not fixed. Two
  // entries prove that neither file replaced the other.
  std::vector<std::string> contents;
  for (const std::string& name : dir.Names()) {
    if (name.find(".corrupt-") != std::string::npos) contents.push_back(ReadFile(dir.File(name)));
  }
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
}

TEST_F(SqliteStoreTest, AnUnopenablePathFallsBackToMemoryAndTouchesNothing) {
  fs::create_directories(Path());  // a folder where the file should be
  LogCapture log;
  auto store = OpenSqliteStore(Path());
  ASSERT_TRUE(store);
  EXPECT_TRUE(log.Contains("[error]"));
  EXPECT_TRUE(log.Contains("memory store"));
  // The fallback must still work as a store for the session, and Save() must return normally
  // though it has no file to write.
  store->SetInt("Coins", 3);
  store->Save();
  EXPECT_EQ(store->GetInt("Coins"), 3);
  EXPECT_TRUE(fs::is_directory(Path()));
  // The folder keeps its name and gains no neighbour, so it was neither moved aside as corrupt nor
  // given side files.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"profile.db"});
}

// ---------------------------------------------------------------------------------------------
// A profile that can be read but not written: its progress is played on, it is said once that
// progress will not be saved, and nothing in the data dir is moved, overwritten or added.

enum class Unwritable { Folder, File };
// What lies in the folder beside the profile: nothing; the write-ahead log and its index of a
// game killed before its last commits reached the main file; that log without its index; or no
// valid profile at all.
enum class Beside { Nothing, LogAndIndex, LogOnly, NotAProfile, NoProfile };
struct UnwritableCase {
  const char* name;
  Unwritable what;
  Beside beside;
  const char* found;  // what the game reads: the hints and level 3's status
};
void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

class UnwritableProfile : public ::testing::TestWithParam<UnwritableCase> {
 protected:
  // Maps each file name to its bytes, so comparing two snapshots catches files added, removed,
  // renamed or changed.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : dir.Names()) files[name] = ReadFile(dir.File(name));
    return files;
  }
  // The profile is made in source, which stays writable; dir receives the copy whose permissions
  // are taken away.
  TempDir source, dir;
};

TEST_P(UnwritableProfile, KeepsTheProgressSaysSoOnceAndTouchesNothing) {
  const UnwritableCase& c = GetParam();
  const std::string path = dir.File("profile.db");
  {
    auto store = OpenSqliteStore(source.File("profile.db"));
    store->SetInt("HINT_ITEM", 7);
    store->SetInt("LEVEL_UNLOCK_STATUS3", 2);
    store->Save();
  }
  if (c.beside == Beside::LogAndIndex || c.beside == Beside::LogOnly) {
    // The last commit is only in the log: copy the folder while its writer still holds it.
    sqlite3* db = nullptr;
    // A second connection whose commit must stay in the log: automatic checkpoints are off, and
    // the copy is made before the close, since closing the last connection would fold the log into
    // the main file. The copied main file still says 7 and its log says 9, so "hints 9" is reached
    // only by reading the log.
    ASSERT_EQ(sqlite3_open(source.File("profile.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; INSERT OR REPLACE INTO kv VALUES('HINT_ITEM', 1, 9)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    for (const char* suffix : {"", "-wal", "-shm"})
      fs::copy_file(source.File("profile.db") + suffix, path + suffix);
    sqlite3_close(db);
    if (c.beside == Beside::LogOnly) fs::remove(path + "-shm");
    // Guards the setup: with an empty log the case would pass or fail for the wrong reason.
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
  } else if (c.beside == Beside::NotAProfile) {
    WriteFile(path, "this is not a profile");
  } else if (c.beside == Beside::Nothing) {
    fs::copy_file(source.File("profile.db"), path);
  }
  test::MakeReadable(dir.path);
  // Permissions are changed after the files are in place, as the copying above needs a writable
  // folder.
  if (c.what == Unwritable::Folder) {
    fs::permissions(dir.path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  } else {
    fs::permissions(dir.path, fs::perms::all);
    // This overload throws if the file is missing, so the File variant has to be paired with a
    // profile that exists.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
  }
  const auto before = Contents();

  std::string why;
  // Permission bits do not hold root back, so a run as root would prove nothing. The findings come
  // back as one string, with an empty result meaning that the run was not possible and why holding
  // the reason.
  auto out = test::RunUnprivileged(
      [&] {
        LogCapture log;
        auto store = OpenSqliteStore(path);
        std::string found = "hints " + std::to_string(store->GetInt("HINT_ITEM")) + ", level 3 " +
                            std::to_string(store->GetInt("LEVEL_UNLOCK_STATUS3"));
        // Play on: a hint spent and two saves, which must not complain again.
        store->SetInt("HINT_ITEM", 6);
        store->Save();
        store->Save();
        int notices = 0;
        // Counts the notice separately from all captured lines. Both must be 1, so the two saves
        // add neither a repeat nor another message.
        for (const auto& line : log.Lines())
          if (line.find("progress will not be") != std::string::npos) ++notices;
        return found + "; then " + std::to_string(store->GetInt("HINT_ITEM")) + "; notices " +
               std::to_string(notices) + "; errors " + std::to_string(log.Lines().size());
      },
      why);
  // Restored before any exit from the test, or TempDir could not delete the files inside and would
  // say nothing about it.
  fs::permissions(dir.path, fs::perms::all);
  if (!out) GTEST_SKIP() << why;
  // For the case after a kill the whole string is "hints 9, level 3 2; then 6; notices 1; errors
  // 1". The 6 shows that play goes on with the new value although it is not saved.
  EXPECT_EQ(*out, std::string(c.found) + "; then 6; notices 1; errors 1");
  // Not const because operator[] may insert; a profile that vanished would then read as empty and
  // fail the comparison.
  auto after = Contents();
  if (c.what == Unwritable::File) {
    // The folder can be written: SQLite may keep its index beside the file; the file is intact.
    EXPECT_EQ(after["profile.db"], before.at("profile.db"));
  } else {
    EXPECT_EQ(after, before);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableProfile,
                         ::testing::Values(UnwritableCase{"ReadOnlyFolder", Unwritable::Folder,
                                                          Beside::Nothing, "hints 7, level 3 2"},
                                           UnwritableCase{"ReadOnlyFolderAfterAKill", Unwritable::Folder,
                                                          Beside::LogAndIndex, "hints 9, level 3 2"},
                                           UnwritableCase{"ReadOnlyFolderLogWithoutIndex", Unwritable::Folder,
                                                          Beside::LogOnly, "hints 9, level 3 2"},
                                           UnwritableCase{"ReadOnlyFolderNotAProfile", Unwritable::Folder,
                                                          Beside::NotAProfile, "hints 0, level 3 0"},
                                           UnwritableCase{"ReadOnlyFolderNoProfile", Unwritable::Folder,
                                                          Beside::NoProfile, "hints 0, level 3 0"},
                                           UnwritableCase{"ReadOnlyFile", Unwritable::File, Beside::Nothing,
                                                          "hints 7, level 3 2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The installed store and quitting on signals.

class InstalledStoreTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The installed store and the quit flag belong to the process, so both are reset here to keep
    // one test from affecting the next.
    Store::Install(nullptr);
    Store::ClearQuitRequest();
  }
};

TEST_F(InstalledStoreTest, GetAnswersWhatWasInstalled) {
  auto store = CreateMemoryStore();
  // Moving the unique_ptr hands over ownership but not the object, so this address stays valid for
  // the comparison while the store is installed.
  KeyValueStore* raw = store.get();
  Store::Install(std::move(store));
  EXPECT_EQ(&Store::Get(), raw);
  Store::Get().SetInt("x", 1);
  EXPECT_EQ(raw->GetInt("x"), 1);
}

TEST_F(InstalledStoreTest, GetBeforeInstallWarnsOnceAndStillWorks) {
  Store::Install(nullptr);
  LogCapture log;
  // The value is written and read through two separate Get() calls, so both must reach the same
  // fallback store.
  Store::Get().SetInt("x", 2);
  EXPECT_EQ(Store::Get().GetInt("x"), 2);
  // The warning is once per process, and another test in this process may have had it.
  EXPECT_LE(log.Lines().size(), 1u);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.rfind("[warning] Store:", 0), 0u) << line;
}

TEST_F(InstalledStoreTest, TermAndIntOnlyRequestAQuit) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    Store::ClearQuitRequest();
    // Installed anew in each round, because the handler is gone once it has run. Without it,
    // raise() would end the test process by the default action.
    Store::InstallSignalSaves();
    EXPECT_FALSE(Store::QuitRequested());
    ASSERT_EQ(raise(signal), 0);  // with the handler in place the process lives on
    EXPECT_TRUE(Store::QuitRequested());
  }
  // One-shot: the handler is gone after it ran, so the default action is back.
  struct sigaction current {};
  // With a null new action, sigaction only reports the current one and changes nothing.
  sigaction(SIGINT, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace eng
