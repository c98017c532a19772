// The real game on a data dir it cannot write: a returning player's progress is played on (the
// home screen, not level 1 as for a new player), the log says once that progress will not be
// saved, and the folder is left exactly as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::map<std::string, std::string> Contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ReadOnlyDataDir, AReturningPlayerGoesHomeAndNothingIsWritten) {
  std::string pattern = (fs::temp_directory_path() / "plivane-readonly-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  const fs::path dir = pattern;
  const std::string game = std::string(PLIVANE_BINARY) + " --headless --seed 1 --data-dir " + dir.string();
  // The first start: a new player, straight into level 1; the profile now says otherwise.
  EXPECT_NE(RunCommand(game + " --frames 400").find("stopped in scene GameplayScene"), std::string::npos);

  test::MakeReadable(dir);
  fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const auto before = Contents(dir);
  std::string why;
  auto out = test::RunUnprivileged([&] { return RunCommand(game + " --frames 400"); }, why);
  fs::permissions(dir, fs::perms::all);
  const auto after = Contents(dir);
  fs::remove_all(dir);
  if (!out) GTEST_SKIP() << why;

  EXPECT_NE(out->find("stopped in scene HomeScene"), std::string::npos) << *out;
  EXPECT_EQ(Count(*out, "progress will not be saved"), 1) << *out;
  EXPECT_EQ(after, before);
}

}  // namespace
