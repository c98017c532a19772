// The edge bleed that the asset builders store pictures with, the loader that takes pictures
// as they are stored, the shipped pictures, and the builders' tool.
#include "platform/edge_bleed.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/texture.h"
#include "support/case_names.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

// Pixels as 0xRRGGBBAA, rows from the top.
using Grid = std::vector<uint32_t>;

// Builds a surface from w * h grid values; the caller frees it with SDL_FreeSurface. Channels are
// written byte by byte, so memory holds red, green, blue, alpha on a machine of either byte order,
// which is what SDL_PIXELFORMAT_RGBA32 means: 0x204060ff becomes 20 40 60 ff.
SDL_Surface* MakeSurface(int w, int h, const Grid& grid) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = grid[static_cast<size_t>(y * w + x)];
      // Rows are pitch bytes apart, which may be more than w * 4.
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = static_cast<uint8_t>(v >> 24);
      p[1] = static_cast<uint8_t>(v >> 16);
      p[2] = static_cast<uint8_t>(v >> 8);
      p[3] = static_cast<uint8_t>(v);
    }
  return s;
}

// The inverse of MakeSurface. It assumes four bytes per pixel in the order red, green, blue, alpha
// and does not look at the surface's format.
Grid ReadSurface(const SDL_Surface* s) {
  Grid out;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      // Widened to unsigned before the shift: a byte of 0x80 or more shifted left by 24 would not
      // fit a signed int.
      out.push_back(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
    }
  return out;
}

// Turns a grid into text, one line per row of w pixels, so that a failed comparison prints both
// pictures as readable tables. The width must not be 0.
std::string Hex(const Grid& g, int w) {
  std::ostringstream os;
  for (size_t i = 0; i < g.size(); ++i) {
    char buf[12];
    // Padded to eight digits so that columns line up and a zero red channel stays visible; the
    // buffer has room for them and the terminator.
    std::snprintf(buf, sizeof buf, "%08x", g[i]);
    os << (i % static_cast<size_t>(w) == 0 ? "\n  " : " ") << buf;
  }
  return os.str();
}

struct BleedCase {
  const char* what;
  int w, h;
  Grid in, out;
  // What the bleed must return: the number of pixels whose stored value it altered, not the number
  // of clear pixels it looked at.
  size_t changed;
};
void PrintTo(const BleedCase& c, std::ostream* os) { *os << c.what; }

// Fully transparent black. A pixel with alpha 0 still stores a colour, and that hidden colour is
// what these tests look at.
constexpr uint32_t kClear = 0x00000000;

class EdgeBleed : public ::testing::TestWithParam<BleedCase> {};

// Compares both the returned count and the pixels, since a wrong count with the right picture
// would mislead callers that use it to tell whether a picture was already bled.
TEST_P(EdgeBleed, GivesClearPixelsTheirVisibleNeighboursColour) {
  const BleedCase& c = GetParam();
  SDL_Surface* s = MakeSurface(c.w, c.h, c.in);
  EXPECT_EQ(BleedIntoClearPixels(s), c.changed);
  EXPECT_EQ(Hex(ReadSurface(s), c.w), Hex(c.out, c.w));
  // Bled pixels are never read, so a second pass finds nothing to do.
  EXPECT_EQ(BleedIntoClearPixels(s), 0u);
  EXPECT_EQ(Hex(ReadSurface(s), c.w), Hex(c.out, c.w));
  SDL_FreeSurface(s);
}

// The rule behind the table: a pixel with alpha 0 takes, channel by channel, the plain average of
// the visible ones among its eight neighbours, and its alpha stays 0. In the averaging case red is
// (10 + 11) / 2 = 10, green (255 + 0) / 2 = 127 and blue (1 + 2) / 2 = 1, hence 0x0a7f0100. In the
// diagonal case only the middle pixel touches both corners, so it alone gets a mix, 0x40608000.
INSTANTIATE_TEST_SUITE_P(
    Table, EdgeBleed,
    ::testing::Values(BleedCase{"next to a sticker: its colour, still clear; farther ones stay black",
                                4,
                                1,
                                {0xff0000ff, kClear, kClear, kClear},
                                {0xff0000ff, 0xff000000, kClear, kClear},
                                1},
                      BleedCase{"the average of the visible neighbours, rounded down",
                                3,
                                1,
                                {0x0aff01ff, kClear, 0x0b0002ff},
                                {0x0aff01ff, 0x0a7f0100, 0x0b0002ff},
                                1},
                      BleedCase{"diagonal neighbours count",
                                3,
                                3,
                                {0x204060ff, kClear, kClear,  //
                                 kClear, kClear, kClear,      //
                                 kClear, kClear, 0x6080a0ff},
                                {0x204060ff, 0x20406000, kClear,      //
                                 0x20406000, 0x40608000, 0x6080a000,  //
                                 kClear, 0x6080a000, 0x6080a0ff},
                                5},
                      BleedCase{"a barely visible neighbour counts fully, not by its alpha",
                                2,
                                1,
                                {0xc8641e01, kClear},
                                {0xc8641e01, 0xc8641e00},
                                1},
                      BleedCase{"visible pixels keep their colour beside other visible ones",
                                3,
                                1,
                                {0xff0000ff, 0x0000ffff, kClear},
                                {0xff0000ff, 0x0000ffff, 0x0000ff00},
                                1},
                      BleedCase{"visible pixels and far clear ones keep their colour",
                                4,
                                1,
                                {0x10203080, kClear, 0x11223300, 0x44556600},
                                {0x10203080, 0x10203000, 0x11223300, 0x44556600},
                                1},
                      BleedCase{"one pass: a bled pixel does not spread further down",
                                1,
                                4,
                                {0x00ff00ff, kClear, kClear, kClear},
                                {0x00ff00ff, 0x00ff0000, kClear, kClear},
                                1},
                      BleedCase{"one pass: nor further up",
                                1,
                                3,
                                {kClear, kClear, 0x0000ffff},
                                {kClear, 0x0000ff00, 0x0000ffff},
                                1},
                      BleedCase{"a pixel that has the colour already is not counted",
                                2,
                                1,
                                {0x336699ff, 0x33669900},
                                {0x336699ff, 0x33669900},
                                0},
                      BleedCase{"all clear: nothing changes",
                                2,
                                2,
                                {kClear, 0x12345600, kClear, kClear},
                                {kClear, 0x12345600, kClear, kClear},
                                0}),
    test::CaseName());

// The clear pixel sits beside an opaque one, so it would change if this format were handled. A
// null surface counts as nothing to do and gives 0.
TEST(EdgeBleedSurface, LeavesOtherFormatsAlone) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  // This format is defined on whole 32-bit values, so pixels are written as words here, not as
  // bytes. Both lie in the first row, so the pitch does not matter.
  auto* p = static_cast<uint32_t*>(s->pixels);
  p[0] = 0xffff0000;  // opaque red
  p[1] = 0;
  EXPECT_EQ(BleedIntoClearPixels(s), 0u);
  EXPECT_EQ(p[1], 0u);
  SDL_FreeSurface(s);
  EXPECT_EQ(BleedIntoClearPixels(nullptr), 0u);
}

// Makes an empty directory that the calling test removes when it is done. The process id keeps
// test runs going on at the same time apart, and removing the directory first clears what an
// earlier process with the same id may have left.
fs::path TempDir(const std::string& name) {
  fs::path dir =
      fs::temp_directory_path() / ("plivane_edge_bleed_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// An ASSERT can only be used in a function returning void, and it leaves just this helper: the
// calling test is marked failed but carries on.
void SavePng(int w, int h, const Grid& grid, const fs::path& path) {
  SDL_Surface* s = MakeSurface(w, h, grid);
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// A sticker edge as picture tools save it: red, then clear black.
const Grid kUnbled = {0xff0000ff, kClear, kClear};
// What one pass makes of kUnbled: the middle pixel takes the red and stays clear, while the last
// one has no visible neighbour and stays black.
const Grid kBled = {0xff0000ff, 0xff000000, kClear};

// The middle pixel has to come back as clear black. Red there would mean that the loader bled the
// picture itself, which would also hide unbled files from the shipped pictures test below.
TEST(PictureLoading, TakesPicturesAsTheyAreStored) {
  fs::path dir = TempDir("load");
  SavePng(3, 1, kUnbled, dir / "edge.png");
  auto t = Texture::LoadFile((dir / "edge.png").string());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Hex(ReadSurface(t->surface), 3), Hex(kUnbled, 3));
  fs::remove_all(dir);
}

// Every PNG the game ships (and the pictures the drawing tests load) is stored bled: the old
// load-time bleed over what the game now loads changes nothing.
TEST(ShippedPictures, AreStoredWithTheirEdgesBled) {
  std::vector<fs::path> files;
  for (const fs::path& root :
       {fs::path(PLIVANE_SOURCE_ASSETS), fs::path(PLIVANE_SOURCE_ASSETS) / "../tests/golden"})
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file() && e.path().extension() == ".png") files.push_back(e.path());
  // Without this a wrong asset path that held few or no pictures would pass, as there would be
  // nothing to find fault with.
  ASSERT_GT(files.size(), 1000u);  // the levels' pictures are there
  std::vector<std::string> unbled;
  for (const auto& f : files) {
    auto t = Texture::LoadFile(f.string());
    if (!t) {
      // A picture that cannot be loaded counts as a failure too, so it is not passed over
      // silently.
      unbled.push_back(f.string() + " (unreadable)");
      continue;
    }
    // The bleed serves as the check: any pixel it still changes shows that the file was stored
    // without it. Only the loaded surface is altered, not the file.
    if (size_t n = BleedIntoClearPixels(t->surface))
      unbled.push_back(f.string() + " (" + std::to_string(n) + " pixels)");
  }
  std::string list;
  // At most 20 names are listed to keep the message readable; the total is printed beside them.
  for (size_t i = 0; i < unbled.size() && i < 20; ++i) list += "\n  " + unbled[i];
  EXPECT_TRUE(unbled.empty()) << unbled.size() << " of " << files.size()
                              << " pictures are not stored bled (build/plivane-bleed FILE, then optipng):"
                              << list;
}

// Opened as binary to get the exact bytes. A file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the builders' tool; answers its exit status and what it printed.
int RunTool(const std::string& args, std::string& out) {
  // The shell splits args at spaces, so one string can carry an option and a path. Errors are sent
  // to the same pipe as normal output, so out holds both.
  const std::string cmd = std::string(PLIVANE_BLEED_TOOL) + " " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return -1;
  out.clear();
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  // The loop above reads to the end of the output first, so the tool is not cut off while still
  // writing. pclose then waits for it and returns a wait status, from which the exit code has to
  // be unpacked; a tool ended by a signal has none and gives -1.
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Three runs on the same directory, and their order matters: a check that finds one unbled
// picture, a run that rewrites it, and a check that then finds none.
TEST(BleedTool, ChecksAndRewritesOnlyPicturesThatAreNotBled) {
  fs::path dir = TempDir("tool");
  fs::create_directories(dir / "sub");
  SavePng(3, 1, kUnbled, dir / "sub" / "edge.png");
  SavePng(3, 1, kBled, dir / "done.png");
  // Taken before the first run. Bytes are compared later, not pixels, because saving a picture
  // again can change the file without changing a single pixel.
  const std::string bledBytes = ReadBytes(dir / "done.png");
  std::string out;

  // Status 1 means that unbled pictures were found. The unbled one lies in a subdirectory, so the
  // tool has to walk the whole tree, and the bled one must not be mentioned.
  EXPECT_EQ(RunTool("--check " + dir.string(), out), 1) << out;
  EXPECT_NE(out.find("not bled: " + (dir / "sub" / "edge.png").string()), std::string::npos) << out;
  EXPECT_EQ(out.find("done.png"), std::string::npos) << out;
  EXPECT_EQ(Hex(ReadSurface(Texture::LoadFile((dir / "sub" / "edge.png").string())->surface), 3),
            Hex(kUnbled, 3));  // a check changes nothing

  EXPECT_EQ(RunTool(dir.string(), out), 0) << out;
  EXPECT_EQ(out, (dir / "sub" / "edge.png").string() + "\n");  // the rewritten files, for optipng
  EXPECT_EQ(Hex(ReadSurface(Texture::LoadFile((dir / "sub" / "edge.png").string())->surface), 3),
            Hex(kBled, 3));
  EXPECT_EQ(ReadBytes(dir / "done.png"), bledBytes);  // a bled picture is left as it is

  EXPECT_EQ(RunTool("--check " + dir.string(), out), 0) << out;
  // The rewrite must not leave its temporary file beside the picture.
  EXPECT_FALSE(fs::exists(dir / "sub" / "edge.png.bleed-tmp"));
  fs::remove_all(dir);
}

// Status 2 stands for trouble, kept apart from the 1 that a check gives for unbled pictures. It
// covers a file that is not a picture, a path that does not exist and a call without any path.
TEST(BleedTool, ReportsFilesItCannotRead) {
  fs::path dir = TempDir("bad");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the tool opens it.
  std::ofstream(dir / "broken.png") << "not a picture";
  std::string out;
  EXPECT_EQ(RunTool((dir / "broken.png").string(), out), 2) << out;
  EXPECT_NE(out.find("broken.png"), std::string::npos) << out;
  // A file that cannot be decoded must be left as it was, not emptied or replaced.
  EXPECT_EQ(ReadBytes(dir / "broken.png"), "not a picture");
  EXPECT_EQ(RunTool((dir / "missing.png").string(), out), 2) << out;
  EXPECT_NE(out.find("no such file"), std::string::npos) << out;
  EXPECT_EQ(RunTool("--check", out), 2) << out;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace eng::testing
