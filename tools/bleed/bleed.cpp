// plivane-bleed: stores pictures with their sticker edges already bled, so the game can use
// them as they are. It decodes with the game's own loader and bleeds with the game's own
// function (platform/edge_bleed.h), so what it writes is exactly what the game used to compute
// at every load. The asset builders run it on each PNG before optipng.
//
//   plivane-bleed PATH...          bleed each PNG (a folder: every PNG under it) in place;
//                                  a file only changes when a pixel does; prints each file it
//                                  rewrote, one a line, so the caller can optimise those
//   plivane-bleed --check PATH...  change nothing; list each PNG that is not stored bled
//
// Exit status: 0 done (or all bled), 1 some PNG not bled (--check), 2 a file could not be
// read or written, or bad arguments.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/edge_bleed.h"
#include "platform/texture.h"

namespace fs = std::filesystem;

namespace {

bool IsPng(const fs::path& p) { return p.extension() == ".png"; }

// The PNGs a path names: the file itself, or every PNG under a folder in name order.
bool Collect(const fs::path& path, std::vector<fs::path>& out) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && IsPng(it->path())) found.push_back(it->path());
    if (ec) {
      std::fprintf(stderr, "plivane-bleed: cannot list %s: %s\n", path.c_str(), ec.message().c_str());
      return false;
    }
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
    return true;
  }
  if (!fs::is_regular_file(path, ec)) {
    std::fprintf(stderr, "plivane-bleed: no such file %s\n", path.c_str());
    return false;
  }
  out.push_back(path);
  return true;
}

// Writes next to the file and renames over it, so a failed write leaves the old picture.
bool Replace(SDL_Surface* surface, const fs::path& file) {
  fs::path tmp = file;
  tmp += ".bleed-tmp";
  if (IMG_SavePNG(surface, tmp.c_str()) != 0) {
    std::fprintf(stderr, "plivane-bleed: cannot write %s: %s\n", tmp.c_str(), IMG_GetError());
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return false;
  }
  std::error_code ec;
  fs::rename(tmp, file, ec);
  if (ec) {
    std::fprintf(stderr, "plivane-bleed: cannot replace %s: %s\n", file.c_str(), ec.message().c_str());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::vector<fs::path> files;
  bool ok = true;
  int paths = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--check")
      check = true;
    else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "plivane-bleed: unknown option %s\n", arg.c_str());
      return 2;
    } else {
      ok = Collect(arg, files) && ok;
      ++paths;
    }
  }
  if (paths == 0) {
    std::fprintf(stderr, "usage: plivane-bleed [--check] PATH...\n");
    return 2;
  }
  size_t unbled = 0;
  for (const auto& file : files) {
    auto texture = eng::Texture::LoadFile(file.string());  // logs why it cannot
    if (!texture) {
      ok = false;
      continue;
    }
    const size_t changed = eng::BleedIntoClearPixels(texture->surface);
    if (changed == 0) continue;
    if (check) {
      std::printf("not bled: %s (%zu clear pixels take another colour)\n", file.c_str(), changed);
      ++unbled;
    } else if (Replace(texture->surface, file)) {
      std::printf("%s\n", file.c_str());
    } else {
      ok = false;
    }
  }
  if (!ok) return 2;
  if (check && unbled > 0) {
    std::printf("plivane-bleed --check: %zu of %zu pictures are not bled\n", unbled, files.size());
    return 1;
  }
  return 0;
}
