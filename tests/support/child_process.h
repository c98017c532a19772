// Runs a piece of a test in a forked child set up as the test needs:
// - RunUnprivileged: where folder and file modes hold. Root writes into a read-only folder as if
//   it were not, so the child first drops to the unprivileged "nobody" ids when root.
// - RunWithoutNetwork: in a network namespace of its own, where only a downed loopback exists
//   (as `unshare -n`); it needs the right to make one (root, or user namespaces).
//
//   std::string why;
//   auto out = test::RunUnprivileged([&] { return std::to_string(OpenSqliteStore(p)->GetInt("x")); }, why);
//   if (!out) GTEST_SKIP() << why;
//   EXPECT_EQ(*out, "7");
//
// The body runs in the child only: what it finds comes back as the text it answers (failed
// expectations inside it would be lost, so answer what to compare and compare in the parent).
// The folders it reads must be readable by everyone (MakeReadable).
#pragma once
#include <grp.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace test {

// Runs `body` in a forked child after `prepare` (which answers false when the child cannot be
// set up; `why` then says so and nothing is answered).
inline std::optional<std::string> RunInChild(const std::function<bool()>& prepare,
                                             const std::function<std::string()>& body, std::string& why,
                                             const std::string& whyNot) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    why = "no pipe";
    return std::nullopt;
  }
  const pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    why = "cannot fork";
    return std::nullopt;
  }
  if (child == 0) {
    close(pipeFds[0]);
    if (!prepare()) _exit(3);
    std::string out = body();
    for (size_t done = 0; done < out.size();) {
      ssize_t n = write(pipeFds[1], out.data() + done, out.size() - done);
      if (n <= 0) _exit(4);
      done += static_cast<size_t>(n);
    }
    close(pipeFds[1]);
    _exit(0);
  }
  close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
    why = whyNot;
    return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child failed (status " + std::to_string(status) + ")\n" + out;
  return out;
}

inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body,
                                                  std::string& why) {
  return RunInChild(
      [] {
        if (geteuid() != 0) return true;
        const gid_t nobody = 65534;
        return setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 &&
               setresuid(nobody, nobody, nobody) == 0;
      },
      body, why, "this machine does not let the tests drop root's privileges");
}

inline std::optional<std::string> RunWithoutNetwork(const std::function<std::string()>& body,
                                                    std::string& why) {
  return RunInChild([] { return unshare(CLONE_NEWNET) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0; },
                    body, why, "this machine does not let the tests make a network namespace");
}

// Lets everyone read (and enter) `dir` and what is in it, so the unprivileged child can.
inline void MakeReadable(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::permissions(dir,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  ec);
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec))
      fs::permissions(
          entry.path(),
          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
          ec);
}

}  // namespace test
