#include "platform/store.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/log.h"

namespace eng {

namespace {

// The type column of the kv table. The numbers are on players' disks: never renumber them.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

struct Value {
  ValueType type = ValueType::Int;
  int64_t integer = 0;
  double real = 0;
  std::string text;
};

// What both stores share: every read answers from the cache, every write lands there at once
// and is remembered as pending until Save().
class CachedStore : public KeyValueStore {
 public:
  int GetInt(const std::string& key, int defaultValue) override {
    std::lock_guard lock(mutex);
    const Value* v = Find(key, ValueType::Int);
    return v ? static_cast<int>(v->integer) : defaultValue;
  }
  float GetFloat(const std::string& key, float defaultValue) override {
    std::lock_guard lock(mutex);
    const Value* v = Find(key, ValueType::Float);
    return v ? static_cast<float>(v->real) : defaultValue;
  }
  std::string GetString(const std::string& key, const std::string& defaultValue) override {
    std::lock_guard lock(mutex);
    const Value* v = Find(key, ValueType::String);
    return v ? v->text : defaultValue;
  }
  void SetInt(const std::string& key, int value) override {
    Value v;
    v.type = ValueType::Int;
    v.integer = value;
    Put(key, std::move(v));
  }
  void SetFloat(const std::string& key, float value) override {
    Value v;
    v.type = ValueType::Float;
    v.real = value;
    Put(key, std::move(v));
  }
  void SetString(const std::string& key, const std::string& value) override {
    Value v;
    v.type = ValueType::String;
    v.text = value;
    Put(key, std::move(v));
  }
  bool HasKey(const std::string& key) override {
    std::lock_guard lock(mutex);
    return values.count(key) != 0;
  }
  void DeleteKey(const std::string& key) override {
    std::lock_guard lock(mutex);
    values.erase(key);
    pending[key] = std::nullopt;
  }
  void DeleteAll() override {
    std::lock_guard lock(mutex);
    values.clear();
    pending.clear();
    clearAll = true;
  }

 protected:
  const Value* Find(const std::string& key, ValueType type) const {
    auto it = values.find(key);
    // A value read as another type answers the caller's default, as the game expects.
    if (it == values.end() || it->second.type != type) return nullptr;
    return &it->second;
  }
  void Put(const std::string& key, Value v) {
    std::lock_guard lock(mutex);
    values[key] = v;
    pending[key] = std::move(v);
  }

  std::mutex mutex;
  std::unordered_map<std::string, Value> values;
  std::map<std::string, std::optional<Value>> pending;  // nullopt: deleted
  bool clearAll = false;                                // DeleteAll() since the last Save()
};

class MemoryStore final : public CachedStore {
 public:
  void Save() override {
    std::lock_guard lock(mutex);
    pending.clear();
    clearAll = false;
  }
};

// A profile that can be read but not written (a read-only data dir or file, a profile another
// program holds): the player keeps the progress in it and plays on, and nothing is written.
class ReadOnlyStore final : public CachedStore {
 public:
  explicit ReadOnlyStore(std::unordered_map<std::string, Value> loaded) { values = std::move(loaded); }
  void Save() override {
    std::lock_guard lock(mutex);
    pending.clear();
    clearAll = false;
  }
};

// ---------------------------------------------------------------------------------------------
// SQLite

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt); }
};

bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

enum class OpenOutcome { Ok, Corrupt, Failed };

struct OpenAttempt {
  OpenOutcome outcome = OpenOutcome::Failed;
  std::string reason;
};

class SqliteStore final : public CachedStore {
 public:
  explicit SqliteStore(std::string filePath) : path(std::move(filePath)) {}
  ~SqliteStore() override {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_finalize(removeAll);
    if (db) sqlite3_close_v2(db);
  }

  OpenAttempt Open();
  // Opens `uri` (a "file:" URI) and reads its values without creating the kv table; opened
  // read-only unless `readWrite` (a copy, whose journal may need replaying).
  OpenAttempt OpenForReading(const std::string& uri, bool readWrite = false);
  bool ReadOnly() const { return db && sqlite3_db_readonly(db, "main") == 1; }
  std::unordered_map<std::string, Value> TakeValues() { return std::move(values); }
  void Close() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_finalize(removeAll);
    upsert = remove = removeAll = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    values.clear();
  }

  void Save() override;

 private:
  std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
  // Runs a statement without results; answers the SQLite result code.
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  OpenAttempt Judge(int code, const std::string& what) {
    OpenAttempt attempt;
    attempt.outcome = IsCorruption(code) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    attempt.reason = what + ": " + Message();
    return attempt;
  }
  OpenAttempt CheckIntegrity();
  OpenAttempt CheckSchema(bool* hasKv = nullptr);
  OpenAttempt Load();
  bool Bind(const std::string& key, const Value& value);

  std::string path;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
};

OpenAttempt SqliteStore::Open() {
  std::error_code ignored;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);

  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Judge(rc, "cannot open");
  sqlite3_extended_result_codes(db, 1);
  // A second copy of the game on the same profile waits a little rather than failing at once.
  sqlite3_busy_timeout(db, 2000);

  // Before anything writes to the file: a file that is not ours must reach the corrupt path
  // untouched. A stranger's file reads as SQLITE_NOTADB here.
  OpenAttempt integrity = CheckIntegrity();
  if (integrity.outcome != OpenOutcome::Ok) return integrity;

  OpenAttempt schema = CheckSchema();
  if (schema.outcome != OpenOutcome::Ok) return schema;

  // WAL with synchronous=FULL: a commit is on disk when COMMIT returns, and a process killed at
  // any moment leaves the last committed Save(). Where WAL is impossible the rollback journal
  // gives the same guarantee, only slower.
  Exec("PRAGMA journal_mode=WAL");
  rc = Exec("PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return Judge(rc, "cannot configure");
  rc = Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
  if (rc != SQLITE_OK) return Judge(rc, "cannot create the kv table");

  OpenAttempt loaded = Load();
  if (loaded.outcome != OpenOutcome::Ok) return loaded;

  // Keys and values are always bound as parameters, never spliced into the SQL.
  const char* sqlUpsert = "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)";
  const char* sqlRemove = "DELETE FROM kv WHERE key = ?1";
  const char* sqlRemoveAll = "DELETE FROM kv";
  if ((rc = sqlite3_prepare_v2(db, sqlUpsert, -1, &upsert, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v2(db, sqlRemove, -1, &remove, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v2(db, sqlRemoveAll, -1, &removeAll, nullptr)) != SQLITE_OK) {
    return Judge(rc, "cannot prepare");
  }
  return {OpenOutcome::Ok, ""};
}

OpenAttempt SqliteStore::OpenForReading(const std::string& uri, bool readWrite) {
  int flags = (readWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI;
  int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) return Judge(rc, "cannot open");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  OpenAttempt integrity = CheckIntegrity();
  if (integrity.outcome != OpenOutcome::Ok) return integrity;
  bool hasKv = false;
  OpenAttempt schema = CheckSchema(&hasKv);
  if (schema.outcome != OpenOutcome::Ok || !hasKv) return schema;  // an empty file holds no progress
  return Load();
}

OpenAttempt SqliteStore::CheckIntegrity() {
  Statement check;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check.stmt, nullptr);
  if (rc != SQLITE_OK) return Judge(rc, "cannot read");
  rc = sqlite3_step(check.stmt);
  if (rc != SQLITE_ROW) return Judge(rc, "cannot read");
  const unsigned char* first = sqlite3_column_text(check.stmt, 0);
  const std::string verdict = first ? reinterpret_cast<const char*>(first) : "";
  if (verdict != "ok") return {OpenOutcome::Corrupt, "integrity check failed: " + verdict};
  return {OpenOutcome::Ok, ""};
}

// An empty file is a new store. A file with our kv table is ours. Anything else (another
// program's database, a kv table of another shape) is not a valid store.
OpenAttempt SqliteStore::CheckSchema(bool* hasKvOut) {
  Statement tables;
  int rc = sqlite3_prepare_v2(
      db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
      -1, &tables.stmt, nullptr);
  if (rc != SQLITE_OK) return Judge(rc, "cannot read the schema");
  std::vector<std::string> names;
  while ((rc = sqlite3_step(tables.stmt)) == SQLITE_ROW) {
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(tables.stmt, 0)));
  }
  if (rc != SQLITE_DONE) return Judge(rc, "cannot read the schema");

  bool hasKv = false;
  std::string others;
  for (const std::string& name : names) {
    if (name == "kv") {
      hasKv = true;
    } else {
      others += (others.empty() ? "" : ", ") + name;
    }
  }
  if (hasKvOut) *hasKvOut = hasKv;
  if (!hasKv) {
    if (names.empty()) return {OpenOutcome::Ok, ""};
    return {OpenOutcome::Corrupt, "no kv table (has tables " + others + ")"};
  }

  Statement columns;
  rc = sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &columns.stmt, nullptr);
  if (rc != SQLITE_OK) return Judge(rc, "cannot read the kv table");
  std::string shape;
  while ((rc = sqlite3_step(columns.stmt)) == SQLITE_ROW) {
    shape += (shape.empty() ? "" : ",");
    shape += reinterpret_cast<const char*>(sqlite3_column_text(columns.stmt, 1));
    if (sqlite3_column_int(columns.stmt, 5) != 0) shape += "*";  // part of the primary key
  }
  if (rc != SQLITE_DONE) return Judge(rc, "cannot read the kv table");
  if (shape != "key*,type,value") {
    return {OpenOutcome::Corrupt, "the kv table has columns (" + shape + "), not (key, type, value)"};
  }
  return {OpenOutcome::Ok, ""};
}

// Reads every row into the cache. Rows are outside input: one that does not hold what its
// type says is left out (the key reads as the caller's default) instead of failing the profile.
OpenAttempt SqliteStore::Load() {
  Statement rows;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &rows.stmt, nullptr);
  if (rc != SQLITE_OK) return Judge(rc, "cannot read the kv table");
  int skipped = 0;
  std::string firstSkipped;
  while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(rows.stmt, 0)));
    const int storage = sqlite3_column_type(rows.stmt, 2);
    Value v;
    bool good = true;
    switch (sqlite3_column_int(rows.stmt, 1)) {
      case static_cast<int>(ValueType::Int): {
        v.type = ValueType::Int;
        v.integer = sqlite3_column_int64(rows.stmt, 2);
        good = storage == SQLITE_INTEGER && v.integer >= INT_MIN && v.integer <= INT_MAX;
        break;
      }
      case static_cast<int>(ValueType::Float):
        v.type = ValueType::Float;
        v.real = sqlite3_column_double(rows.stmt, 2);
        good = storage == SQLITE_FLOAT || storage == SQLITE_INTEGER;
        break;
      case static_cast<int>(ValueType::String): {
        v.type = ValueType::String;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 2));
        good = storage == SQLITE_TEXT;
        if (good) v.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(rows.stmt, 2)));
        break;
      }
      default: good = false;
    }
    if (!good) {
      if (skipped++ == 0) firstSkipped = key;
      continue;
    }
    values[std::move(key)] = std::move(v);
  }
  if (rc != SQLITE_DONE) return Judge(rc, "cannot read the kv table");
  if (skipped > 0) {
    Log::Warning("Store: '" + path + "' has " + std::to_string(skipped) +
                 " unreadable value(s) (first key '" + firstSkipped + "'); they read as defaults");
  }
  return {OpenOutcome::Ok, ""};
}

bool SqliteStore::Bind(const std::string& key, const Value& value) {
  sqlite3_reset(upsert);
  sqlite3_clear_bindings(upsert);
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert, 2, static_cast<int>(value.type));
  switch (value.type) {
    case ValueType::Int: sqlite3_bind_int64(upsert, 3, value.integer); break;
    case ValueType::Float: sqlite3_bind_double(upsert, 3, value.real); break;
    case ValueType::String:
      sqlite3_bind_text(upsert, 3, value.text.data(), static_cast<int>(value.text.size()), SQLITE_STATIC);
      break;
  }
  return sqlite3_step(upsert) == SQLITE_DONE;
}

void SqliteStore::Save() {
  std::lock_guard lock(mutex);
  if (!db || (pending.empty() && !clearAll)) return;

  int rc = Exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) {
    // Pending writes stay: the next Save() tries again.
    Log::Error("Store: cannot save '" + path + "': " + Message());
    return;
  }
  bool ok = true;
  if (clearAll) {
    sqlite3_reset(removeAll);
    ok = sqlite3_step(removeAll) == SQLITE_DONE;
  }
  for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
    if (it->second) {
      ok = Bind(it->first, *it->second);
    } else {
      sqlite3_reset(remove);
      sqlite3_bind_text(remove, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
      ok = sqlite3_step(remove) == SQLITE_DONE;
    }
  }
  if (ok) ok = Exec("COMMIT") == SQLITE_OK;
  if (!ok) {
    const std::string reason = Message();
    Exec("ROLLBACK");
    Log::Error("Store: cannot save '" + path + "': " + reason);
  }
  sqlite3_reset(upsert);
  sqlite3_reset(remove);
  sqlite3_reset(removeAll);
  if (!ok) return;
  pending.clear();
  clearAll = false;
}

// "file:" URI of a path with `query`; every byte with a meaning in a URI is escaped.
std::string FileUri(const std::string& path, const std::string& query) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return query.empty() ? uri : uri + "?" + query;
}

bool NonEmptyFile(const std::string& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  return !ec && size > 0;
}

struct ReadOnlyRead {
  OpenAttempt attempt;
  std::unordered_map<std::string, Value> values;
};

// Reads a profile that cannot be opened for writing, without writing to its folder:
// 1. read-only, which works wherever SQLite finds or needs no shared-memory index beside it;
// 2. as an immutable file, when no write-ahead log or rollback journal beside it holds anything
//    (the main file then holds every commit);
// 3. from a copy of the file with its log or journal in a temporary folder, where the last
//    commits are replayed as they would be in place.
ReadOnlyRead ReadWithoutWriting(const std::string& path) {
  ReadOnlyRead read;
  {
    SqliteStore store(path);
    read.attempt = store.OpenForReading(FileUri(path, "mode=ro"));
    if (read.attempt.outcome == OpenOutcome::Ok) {
      read.values = store.TakeValues();
      return read;
    }
  }
  if (!NonEmptyFile(path + "-wal") && !NonEmptyFile(path + "-journal")) {
    SqliteStore store(path);
    read.attempt = store.OpenForReading(FileUri(path, "mode=ro&immutable=1"));
    if (read.attempt.outcome == OpenOutcome::Ok) read.values = store.TakeValues();
    return read;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "plivane-profile-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) {
    read.attempt = {OpenOutcome::Failed, "no temporary folder to read a copy in"};
    return read;
  }
  const std::string copy = (fs::path(pattern) / "profile.db").string();
  bool copied = fs::copy_file(path, copy, ec);
  for (const char* suffix : {"-wal", "-journal"}) {
    std::error_code sideError;
    if (copied && fs::exists(path + suffix, sideError))
      copied = fs::copy_file(path + suffix, copy + suffix, sideError);
  }
  if (copied) {
    SqliteStore store(copy);
    read.attempt = store.OpenForReading(FileUri(copy, ""), true);
    if (read.attempt.outcome == OpenOutcome::Ok) read.values = store.TakeValues();
  } else {
    read.attempt = {OpenOutcome::Failed, "cannot copy it to read it"};
  }
  fs::remove_all(pattern, ec);
  return read;
}

// Moves a bad store file (and its WAL and journal, which belong to it) out of the way under a
// name that exists nowhere yet; answers the new name, or empty when the move failed.
std::string MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string stem = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string target = stem;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
    target = stem + "-" + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) return "";
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code sideError;
    if (fs::exists(path + suffix, sideError)) fs::rename(path + suffix, target + suffix, sideError);
  }
  return target;
}

std::unique_ptr<KeyValueStore>& Installed() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
std::atomic<bool> quitRequested{false};

void OnQuitSignal(int) { quitRequested.store(true); }

}  // namespace

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path) {
  auto store = std::make_unique<SqliteStore>(path);
  OpenAttempt attempt = store->Open();
  auto readOnly = [&path](std::unordered_map<std::string, Value> values, const std::string& why) {
    Log::Error("Store: '" + path + "' cannot be written (" + why +
               "); playing on with the progress it holds, but progress will not be saved");
    return std::make_unique<ReadOnlyStore>(std::move(values));
  };
  if (attempt.outcome == OpenOutcome::Ok && store->ReadOnly()) {
    auto values = store->TakeValues();
    store->Close();
    return readOnly(std::move(values), "the file is read-only");
  }
  if (attempt.outcome == OpenOutcome::Corrupt) {
    store->Close();
    const std::string movedTo = MoveAside(path);
    if (movedTo.empty()) {
      Log::Error("Store: '" + path + "' is not a valid store (" + attempt.reason +
                 ") and cannot be moved aside; playing on a memory store, progress will not be kept");
      return CreateMemoryStore();
    }
    Log::Error("Store: '" + path + "' is not a valid store (" + attempt.reason + "); moved it to '" +
               movedTo + "' and started a fresh profile");
    store = std::make_unique<SqliteStore>(path);
    attempt = store->Open();
  }
  if (attempt.outcome != OpenOutcome::Ok) {
    // Not the file's fault (permissions, a read-only folder, a locked file, a full disk): the
    // file stays as it is, and the progress in it is read where it can be.
    store->Close();
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      ReadOnlyRead read = ReadWithoutWriting(path);
      if (read.attempt.outcome == OpenOutcome::Ok) return readOnly(std::move(read.values), attempt.reason);
      attempt.reason += "; reading it: " + read.attempt.reason;
    }
    Log::Error("Store: cannot use '" + path + "' (" + attempt.reason +
               "); playing on a memory store, progress will not be kept");
    return CreateMemoryStore();
  }
  return store;
}

std::unique_ptr<KeyValueStore> CreateMemoryStore() { return std::make_unique<MemoryStore>(); }

namespace Store {

KeyValueStore& Get() {
  std::unique_ptr<KeyValueStore>& store = Installed();
  if (!store) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      Log::Warning("Store: used before a store was installed; a memory store answers, nothing is kept");
    }
    store = CreateMemoryStore();
  }
  return *store;
}

void Install(std::unique_ptr<KeyValueStore> store) { Installed() = std::move(store); }

void InstallSignalSaves() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // One-shot: the second Ctrl+C gets the default action, so a stuck game can still be stopped.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool QuitRequested() { return quitRequested.load(); }

void ClearQuitRequest() { quitRequested.store(false); }

}  // namespace Store

}  // namespace eng
