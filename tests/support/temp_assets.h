// A throw-away assets folder for tests: write files into it, point the resources root at it,
// and have it all removed (and the root restored) afterwards.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets.h"

namespace test {

class TempAssets {
 public:
  TempAssets() {
    char pattern[] = "/tmp/plivane-assets-XXXXXX";
    const char* made = mkdtemp(pattern);
    dir = made ? made : "/tmp/plivane-assets";
    previousRoot = eng::Resources::Root();
    eng::Resources::SetRoot(dir);
    eng::Resources::ClearCache();
  }
  ~TempAssets() {
    eng::Resources::SetRoot(previousRoot);
    eng::Resources::ClearCache();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Writes `text` to `relativePath` (folders made as needed); answers the full path.
  std::string Write(const std::string& relativePath, const std::string& text) {
    std::filesystem::path full = std::filesystem::path(dir) / relativePath;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
    return full.string();
  }
  // Points the resources root here again (Engine::Init resets it).
  void Use() const { eng::Resources::SetRoot(dir); }

  std::string dir;

 private:
  std::string previousRoot;
};

}  // namespace test
