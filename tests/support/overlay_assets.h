// The game's own assets seen through links in a throw-away folder, with a few files of the
// test's own in place of (or beside) the shipped ones: a level or a catalogue made for one
// test, with every other asset as shipped. The folder is removed afterwards.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace test {

class OverlayAssets {
 public:
  OverlayAssets() {
    char pattern[] = "/tmp/plivane-overlay-XXXXXX";
    const char* made = mkdtemp(pattern);
    dir = made ? made : "/tmp/plivane-overlay";
    LinkChildren(PLIVANE_SOURCE_ASSETS, dir);
  }
  ~OverlayAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);  // removes the links, never what they point to
  }
  OverlayAssets(const OverlayAssets&) = delete;
  OverlayAssets& operator=(const OverlayAssets&) = delete;

  // Writes `text` at `relativePath`; the linked folders on the way become real folders of
  // links, so the shipped files beside it stay visible and untouched.
  void Write(const std::string& relativePath, const std::string& text) {
    std::filesystem::path source = PLIVANE_SOURCE_ASSETS, here = dir;
    std::filesystem::path rel(relativePath);
    for (auto it = rel.begin(); std::next(it) != rel.end(); ++it) {
      source /= *it;
      here /= *it;
      if (std::filesystem::is_symlink(here)) {
        std::filesystem::remove(here);
        std::filesystem::create_directory(here);
        LinkChildren(source, here);
      } else if (!std::filesystem::exists(here)) {
        std::filesystem::create_directory(here);
      }
    }
    here /= rel.filename();
    std::error_code ec;
    std::filesystem::remove(here, ec);
    std::ofstream(here, std::ios::binary) << text;
  }

  std::string dir;

 private:
  static void LinkChildren(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (auto& entry : std::filesystem::directory_iterator(from))
      std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
  }
};

}  // namespace test
