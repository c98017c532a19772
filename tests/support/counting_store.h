// A memory store that counts saves, so tests see which writes reach the disk at once.
//
//   auto& store = test::InstallCountingStore();
//   UseProfile::SetHintItem(3);
//   EXPECT_EQ(store.saves, 1);
#pragma once
#include <memory>
#include <string>

#include "platform/store.h"

namespace test {

class CountingStore : public eng::KeyValueStore {
 public:
  CountingStore() : inner(eng::CreateMemoryStore()) {}
  int saves = 0;
  int GetInt(const std::string& k, int d) override { return inner->GetInt(k, d); }
  float GetFloat(const std::string& k, float d) override { return inner->GetFloat(k, d); }
  std::string GetString(const std::string& k, const std::string& d) override {
    return inner->GetString(k, d);
  }
  void SetInt(const std::string& k, int v) override { inner->SetInt(k, v); }
  void SetFloat(const std::string& k, float v) override { inner->SetFloat(k, v); }
  void SetString(const std::string& k, const std::string& v) override { inner->SetString(k, v); }
  bool HasKey(const std::string& k) override { return inner->HasKey(k); }
  void DeleteKey(const std::string& k) override { inner->DeleteKey(k); }
  void DeleteAll() override { inner->DeleteAll(); }
  void Save() override { ++saves; }

 private:
  std::unique_ptr<eng::KeyValueStore> inner;
};

// Installs a fresh counting store and answers it (owned by the store slot).
inline CountingStore& InstallCountingStore() {
  auto store = std::make_unique<CountingStore>();
  CountingStore* raw = store.get();
  eng::Store::Install(std::move(store));
  return *raw;
}

}  // namespace test
