// The starter's pictures: the avatar read once and kept, the flag read afresh each time, the
// player's own flag before the default, and a missing picture answered with nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/render.h"
#include "services/game_services.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;

// Loads the starter's avatar and flag from a temporary resource folder that begins empty and is
// filled during the test. The pictures sit behind static caches and the resource root is global,
// so setup and teardown reset both. Whether a picture was kept or read again is judged by
// comparing the returned pointers.
class StarterPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<test::TestWorld>(test::Quiet());
    oldRoot = eng::Resources::Root();
    // The source picture is located under the real root, so this has to come before SetRoot
    // changes it.
    picture = fs::path(oldRoot) / "Levels/Level_22/flag_in_hole.png";
    dir = fs::temp_directory_path() /
          ("plv_pictures_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    eng::Resources::SetRoot(dir.string());
    plv::GameServices::_defaultAvatar.reset();
    plv::GameServices::_myflag.reset();
  }
  // The root goes back to its old value before the temporary folder is removed.
  void TearDown() override {
    plv::GameServices::_defaultAvatar.reset();
    plv::GameServices::_myflag.reset();
    eng::Resources::SetRoot(oldRoot);
    fs::remove_all(dir);
    world.reset();
  }
  void Place(const std::string& name) {
    fs::copy_file(picture, dir / (name + ".png"), fs::copy_options::overwrite_existing);
  }

  std::unique_ptr<test::TestWorld> world;
  std::string oldRoot;
  fs::path picture, dir;
};

TEST_F(StarterPictures, AvatarIsKeptFlagIsReadEachTime) {
  {
    eng::LogCapture log;
    // These misses must not be remembered: the same getter has to find the avatar once the file is
    // placed.
    EXPECT_EQ(plv::GameServices::defaultAvatar(), nullptr);
    EXPECT_EQ(plv::GameServices::MyFlag(), nullptr);
    EXPECT_TRUE(log.Contains("GameServices: no picture \"avatar\""));
    EXPECT_TRUE(log.Contains("GameServices: no picture \"flag\""));
  }
  Place("avatar");
  Place("flag");
  auto avatar = plv::GameServices::defaultAvatar();
  ASSERT_NE(avatar, nullptr);
  EXPECT_GT(avatar->width, 0);
  EXPECT_EQ(plv::GameServices::defaultAvatar(), avatar) << "the avatar is read once";
  auto flag = plv::GameServices::defaultFlag();
  ASSERT_NE(flag, nullptr);
  EXPECT_NE(plv::GameServices::defaultFlag(), flag) << "the flag is read on every use";
  auto own = std::make_shared<eng::Texture>();
  // With a flag of the player's own set, MyFlag returns that very object although flag.png also
  // exists.
  plv::GameServices::_myflag = own;
  EXPECT_EQ(plv::GameServices::MyFlag(), own);
  EXPECT_FALSE(plv::GameServices::MyAvatar().Last().has_value());
}

}  // namespace
