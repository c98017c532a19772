/*
 * Checks how asset names turn into files below the root, and how loads and work from other threads
 * come back on the main thread. Resources answers in the call itself, while AssetStore and
 * MainThread hold their callbacks until a frame runs. Tests of those two therefore ask, check that
 * nothing has happened yet, step the world and check again. Path resolving and store failures are
 * tables in which each row runs as its own test on a fresh set of files.
 */
#include "platform/assets.h"

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

#include "platform/log.h"
#include "platform/object.h"
#include "support/case_names.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

namespace {

class AssetsTest : public ::testing::Test {
 protected:
  // The files are chosen to collide. PausePopUp exists with two extensions and different contents,
  // so the order of extensions shows, and PopUps and Popups differ only in the case of one letter.
  AssetsTest() {
    assets.Write("UI/PopUps/PausePopUp.prefab", R"({"name": "PausePopUp"})");
    assets.Write("UI/PopUps/PausePopUp.json", R"({"name": "NotThisOne"})");
    assets.Write("UI/Popups/ConfirmBox.prefab", R"({"name": "ConfirmBox"})");
    assets.Write("Levels/Level_3.prefab", R"({"name": "Level_3"})");
    assets.Write("Levels/Broken.prefab", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
    assets.Write("Levels/levels.csv", "id,name\n1,Cat\n");
    assets.Write("Text/notes.txt", "plain \xc3\xa9 bytes");
  }
  // The world is declared before the files, so it is built first and torn down last.
  test::TestWorld world{test::Quiet()};
  test::TempAssets assets;
};

struct ResolveCase {
  const char* path;
  const char* expected;  // relative to the root; "" when refused or missing
};

// GoogleTest finds this by argument lookup and uses it to print the row in its messages.
void PrintTo(const ResolveCase& c, std::ostream* out) { *out << c.path; }

class ResolveTest : public AssetsTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ResolveTest, ResolvesBelowTheRootTryingExtensionsInOrder) {
  const auto& c = GetParam();
  std::string full = eng::Resources::Resolve(c.path);
  if (std::string(c.expected).empty()) {
    EXPECT_EQ(full, "") << c.path;
  } else {
    EXPECT_EQ(full, assets.dir + "/" + c.expected) << c.path;
  }
}

// A bare name tries .prefab before .json, while a name with its extension is taken as written.
// POPUPS matches neither directory exactly and is still found in Popups. A directory is not an
// asset. In Levels/../../etc/passwd the first step up only returns to the root, and the second
// leaves it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveTest,
    ::testing::Values(ResolveCase{"UI/PopUps/PausePopUp", "UI/PopUps/PausePopUp.prefab"},
                      ResolveCase{"UI/PopUps/PausePopUp.json", "UI/PopUps/PausePopUp.json"},
                      ResolveCase{"Levels/Level_3.prefab", "Levels/Level_3.prefab"},
                      ResolveCase{"Levels/levels", "Levels/levels.csv"},
                      ResolveCase{"Text/notes", "Text/notes.txt"},
                      ResolveCase{"UI/Popups/ConfirmBox", "UI/Popups/ConfirmBox.prefab"},
                      ResolveCase{"UI/POPUPS/ConfirmBox", "UI/Popups/ConfirmBox.prefab"},
                      ResolveCase{"./Levels//Level_3.prefab", "Levels/Level_3.prefab"},
                      ResolveCase{"UI/PopUps", ""}, ResolveCase{"Levels/Level_4", ""},
                      ResolveCase{"../etc/passwd", ""}, ResolveCase{"Levels/../../etc/passwd", ""},
                      ResolveCase{"/etc/passwd", ""}, ResolveCase{"", ""}),
    test::CaseName());

TEST_F(AssetsTest, ClimbingOutOfTheRootIsRefusedWithALogLine) {
  eng::LogCapture capture;
  EXPECT_EQ(eng::Resources::Resolve("Levels/../../secret.txt"), "");
  EXPECT_TRUE(capture.Contains("climbs out"));
  // Loading goes through the same check as resolving, so the caller gets no text.
  EXPECT_FALSE(eng::Resources::LoadText("../secret.txt"));
}

TEST_F(AssetsTest, LoadTextGivesTheBytesAsTheyAre) {
  auto text = eng::Resources::LoadText("Text/notes.txt");
  ASSERT_TRUE(text);
  // The two escaped bytes are one UTF-8 letter and must come back unchanged. The space after them
  // matters in the source: a hex escape swallows any hex digits that follow, and b is one.
  EXPECT_EQ(*text, "plain \xc3\xa9 bytes");
  EXPECT_TRUE(eng::Resources::Exists("Levels/levels"));
  EXPECT_FALSE(eng::Resources::LoadText("Text/missing"));
}

TEST_F(AssetsTest, TheStoreAnswersOnALaterFrameNeverInsideTheCall) {
  bool answered = false;
  // The callback copies its result out here, so it can be checked after the frame.
  eng::AssetResult result;
  eng::AssetStore::LoadAsync("UI/PopUps/PausePopUp", [&](const eng::AssetResult& r) {
    answered = true;
    result = r;
  });
  EXPECT_FALSE(answered);
  world.StepFrames(1);
  ASSERT_TRUE(answered);
  EXPECT_TRUE(result.ok);
  ASSERT_TRUE(result.templ);
  EXPECT_EQ(result.templ->root["name"], "PausePopUp");
  EXPECT_EQ(result.templ, eng::Resources::LoadTemplate("UI/PopUps/PausePopUp")) << "one cache";
}

TEST_F(AssetsTest, TheStoreKeepsTheGamesOwnKeys) {
  int answers = 0;
  for (const char* key : {"Levels/Level_3.prefab", "UI/PopUps/PausePopUp", "UI/Popups/ConfirmBox"}) {
    // The key is captured by value because the callbacks run in StepFrames, after the loop
    // variable has gone.
    eng::AssetStore::LoadAsync(key, [&answers, key](const eng::AssetResult& r) {
      EXPECT_TRUE(r.ok) << key << ": " << r.error;
      ++answers;
    });
  }
  world.StepFrames(1);
  EXPECT_EQ(answers, 3);
}

struct StoreFailureCase {
  const char* what;
  const char* address;
  bool scripted;
  const char* expectedError;
};

void PrintTo(const StoreFailureCase& c, std::ostream* out) { *out << c.what; }

class StoreFailureTest : public AssetsTest, public ::testing::WithParamInterface<StoreFailureCase> {};

TEST_P(StoreFailureTest, FailuresAnswerWithAnErrorText) {
  const auto& c = GetParam();
  // The scripted row uses an address that does exist, so its error can only come from the script.
  if (c.scripted) eng::AssetStore::SetTestFailure(c.address, "offline");
  eng::LogCapture capture;
  bool answered = false;
  eng::AssetStore::LoadAsync(c.address, [&](const eng::AssetResult& r) {
    answered = true;
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.templ);
    EXPECT_NE(r.error.find(c.expectedError), std::string::npos) << r.error;
  });
  EXPECT_FALSE(answered);
  world.StepFrames(1);
  EXPECT_TRUE(answered) << c.what;
}

// The errors have to say what went wrong. For the broken template the text carries the address,
// the object's name and the unknown type.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreFailureTest,
    ::testing::Values(StoreFailureCase{"scripted", "Levels/Level_3.prefab", true, "offline"},
                      StoreFailureCase{"missing", "Levels/Level_99.prefab", false, "no asset at address"},
                      StoreFailureCase{"refused template", "Levels/Broken.prefab", false,
                                       "Levels/Broken.prefab: Broken: unknown component type \"Nope\""},
                      StoreFailureCase{"not a template", "Levels/levels.csv", false, "neither"}),
    test::CaseName());

TEST_F(AssetsTest, TheTestDelayHoldsAnswersForThatManyFrames) {
  eng::AssetStore::SetTestDelayFrames(3);
  int answeredAt = -1;
  int frame = 0;
  // The callback notes the frame counter at the moment it runs; -1 means no answer yet.
  eng::AssetStore::LoadAsync("Levels/Level_3", [&](const eng::AssetResult&) { answeredAt = frame; });
  // The loop gives up after 5 frames, so an answer that never comes fails the test instead of
  // hanging it.
  for (frame = 1; frame <= 5 && answeredAt < 0; ++frame) world.StepFrames(1);
  EXPECT_EQ(answeredAt, 3);
  // The delay belongs to the store as a whole and not to this one load, so it is cleared here.
  eng::AssetStore::ClearTestSettings();
}

TEST_F(AssetsTest, WorkFinishedOnAnotherThreadContinuesOnTheMainThread) {
  bool ranOnMain = false;
  // Starts as true, so the check below fails if the worker never set it.
  bool workerWasMain = true;
  std::thread worker([&] {
    workerWasMain = eng::MainThread::IsMainThread();
    eng::MainThread::Post([&] { ranOnMain = eng::MainThread::IsMainThread(); });
  });
  // Joining first makes the worker's writes visible here and makes sure the call is posted before
  // the frame runs.
  worker.join();
  EXPECT_FALSE(workerWasMain);
  EXPECT_FALSE(ranOnMain);
  world.StepFrames(1);
  EXPECT_TRUE(ranOnMain);
  EXPECT_TRUE(eng::MainThread::IsMainThread());
}

TEST_F(AssetsTest, WorkHandedBackForAnObjectThatHasGoneIsDropped) {
  auto* kept = eng::GameObject::Create("Kept");
  auto* gone = eng::GameObject::Create("Gone");
  // The two calls add 1 and 10, so the total tells which of them ran: 11 would mean both.
  int ran = 0;
  std::thread worker([&] {
    eng::MainThread::PostFor(kept, [&] { ran += 1; });
    eng::MainThread::PostFor(gone, [&] { ran += 10; });
  });
  worker.join();
  // The object goes after the call was posted and before the frame that would run it.
  eng::Destroy(gone);
  world.StepFrames(1);
  EXPECT_EQ(ran, 1);
}

TEST_F(AssetsTest, CallsPostedWhileRunningWaitForTheNextFrame) {
  std::vector<int> order;
  eng::MainThread::Post([&] {
    order.push_back(1);
    eng::MainThread::Post([&] { order.push_back(2); });
  });
  world.StepFrames(1);
  // If the queue also ran calls added while it was being worked through, this would already be 1
  // and 2, and a call that posts itself again would never let the frame end.
  EXPECT_EQ(order, (std::vector<int>{1}));
  world.StepFrames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
