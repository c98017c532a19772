// The key-value settings store: one SQLite file in the data dir. Reads see writes at once;
// writes are pending until Save(), which commits all of them in one transaction, so a crash
// leaves the store exactly as the last completed Save() left it.
#pragma once
#include <memory>
#include <string>

namespace eng {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  virtual void Save() = 0;
};

// Opens (or creates) the store file. A file that is not a valid store is moved aside to
// "<path>.corrupt-<time>" with an error log line, and a fresh store starts.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path);
// In memory, for tests.
std::unique_ptr<KeyValueStore> CreateMemoryStore();

// The store the game uses (set at start-up; tests install a memory store). Get() before any
// Install answers a memory store (with one warning), so nothing crashes, but nothing is kept.
namespace Store {
KeyValueStore& Get();
void Install(std::unique_ptr<KeyValueStore> store);
// Makes SIGINT and SIGTERM request a quit. Saving inside a signal handler is not
// async-signal-safe (SQLite and malloc may be mid-call on the interrupted thread), so the handler
// only sets a flag: the main loop polls QuitRequested() once a frame, then quits the way it
// does at a normal exit, where its shutdown calls Store::Get().Save(). The handler is one-shot:
// a second Ctrl+C ends a stuck process at once. Saving on going to the background is the main
// loop's job too (Engine::AddPauseListener).
void InstallSignalSaves();
bool QuitRequested();
void ClearQuitRequest();  // tests
}  // namespace Store

}  // namespace eng
