// General helpers, extension helpers and the timed routines.
#include "core/helper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "core/extension_methods.h"
#include "core_fixture.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "support/case_names.h"
#include "support/test_world.h"

namespace H = plv::Helper;
namespace X = plv::ExtensionMethods;

namespace {

// One line of the table: how many items to lay out, the limit given for a row, and the exact row
// sizes expected, in order.
struct RowCase {
  int count, maxRow;
  std::vector<int> rows;
};
// gtest finds this overload by argument-dependent lookup, so it has to stay in the same namespace
// as RowCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.count << " in rows of at most " << c.maxRow; }
class RowLayouts : public ::testing::TestWithParam<RowCase> {};
TEST_P(RowLayouts, SetPos) {
  const auto& c = GetParam();
  EXPECT_EQ(H::SetPos(c.count, c.maxRow), c.rows) << c.count << " / " << c.maxRow;
}
// For a positive count the rows add up to the count, and zero or a negative count gives no rows.
// Rows are not simply filled to the limit: 6 items with a limit of 5 become 1, 2, 2, 1, while 11
// items become 5, 5 and a remainder of 1.
INSTANTIATE_TEST_SUITE_P(Table, RowLayouts,
                         ::testing::Values(RowCase{0, 5, {}}, RowCase{-3, 5, {}}, RowCase{1, 5, {1}},
                                           RowCase{3, 9, {1, 2}}, RowCase{6, 5, {1, 2, 2, 1}},
                                           RowCase{7, 2, {1, 2, 2, 2}}, RowCase{7, 9, {1, 2, 2, 2}},
                                           RowCase{10, 5, {2, 3, 3, 2}}, RowCase{11, 5, {5, 5, 1}},
                                           RowCase{20, 5, {5, 5, 5, 5}}),
                         test::CaseName());

TEST(Helper, PosHandleExamplesAddUp) {
  EXPECT_EQ(H::PosHandle(16, 7), (std::vector<int>{5, 5, 6}));
  EXPECT_EQ(H::PosHandle(5, 5), (std::vector<int>{5}));
  EXPECT_EQ(H::PosHandle(24, 8), (std::vector<int>{5, 6, 6, 7}));
  // Only the total is checked here, so no item may be lost or added for 5 to 59 items. How the
  // items are shared out is pinned by the three examples above, such as 24 = 5 + 6 + 6 + 7.
  for (int n = 5; n < 60; ++n) {
    int sum = 0;
    for (int r : H::PosHandle(n, 6)) sum += r;
    EXPECT_EQ(sum, n) << n;
  }
}

// The hours field appears only past one full hour: 3600 is still written as 60 minutes, and 3601
// is the first case with three fields. Negative times are held at zero.
TEST(Helper, FormattedTimeFromSeconds) {
  struct {
    long long s;
    const char* text;
  } cases[] = {{0, "00:00"},    {59, "00:59"},      {61, "01:01"},
               {3600, "60:00"}, {3601, "01:00:01"}, {36000 + 62, "10:01:02"},
               {-5, "00:00"},   {-3700, "00:00"}};
  for (auto& c : cases) EXPECT_EQ(H::getFormattedTimeFromSeconds(c.s), c.text) << c.s;
}

TEST(Helper, NumbersAndAspects) {
  // The divisor reduces a size to its ratio: 1080 / 120 by 1920 / 120 is 9 by 16. The aspect
  // checks depend on the order of the arguments and accept the portrait one, so the swapped sizes
  // must fail.
  EXPECT_EQ(H::gcd(1080, 1920), 120);
  EXPECT_EQ(H::gcd(-12, 18), 6);
  EXPECT_TRUE(H::IsSixteenNineAspect(1080, 1920));
  EXPECT_FALSE(H::IsSixteenNineAspect(1920, 1080));
  EXPECT_TRUE(H::IsFourThreeAspect(1536, 2048));
  EXPECT_FALSE(H::IsFourThreeAspect(2048, 1536));
  // Extra digits are cut off towards zero, not rounded to nearest, which would give 2.57 and
  // -2.57.
  EXPECT_FLOAT_EQ(H::DecimalRounding(2.567f, 2), 2.56f);
  EXPECT_FLOAT_EQ(H::DecimalRounding(-2.567f, 2), -2.56f);
  // 350 and 10 are only 20 degrees apart across the wrap at 360, and swapping them must flip the
  // answer.
  EXPECT_TRUE(H::GetRotateDirection(350, 10));
  EXPECT_FALSE(H::GetRotateDirection(10, 350));
}

// The picks leave out what they must and reach everything else; the shuffle keeps the items
// and moves them: over many shuffles every item lands in every place.
TEST(Helper, RandomPicks) {
  // A fixed seed makes the draws repeatable, so the sets and counts below cannot vary from run to
  // run.
  eng::Random::Seed(3);
  // With nothing left to pick, the form that avoids one value gives that value back, and the form
  // that takes two lists gives 0.
  EXPECT_EQ(H::RandomUnduplicated(4, {4, 4}), 4);
  EXPECT_EQ(H::RandomUnduplicated({1, 2}, {1, 2}), 0);
  std::set<int> custom, unduplicated, fresh;
  for (int i = 0; i < 200; ++i) {
    custom.insert(H::RandomCustom(-3, 6, {0, 2, 4}));
    unduplicated.insert(H::RandomUnduplicated(2, {1, 2, 3}));
    fresh.insert(H::RandomUnduplicated({1, 2, 3, 4}, {2}));
  }
  // The lower end of -3 yields no negative numbers and the upper end of 6 is never drawn, so 0 to
  // 5 remain, less the excluded 0, 2 and 4.
  EXPECT_EQ(custom, (std::set<int>{1, 3, 5}));
  EXPECT_EQ(unduplicated, (std::set<int>{1, 3}));
  EXPECT_EQ(fresh, (std::set<int>{1, 3, 4}));
  int seen[6][6] = {};
  for (int round = 0; round < 600; ++round) {
    std::vector<int> items{0, 1, 2, 3, 4, 5};
    H::DisruptiveList(items);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    // This must stop the test before the counting below, because the items are used as indices
    // into the table and a wrong one would write outside it.
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (int place = 0; place < 6; ++place) ++seen[place][items[static_cast<size_t>(place)]];
  }
  // 600 shuffles over 6 places give 100 hits per pair on average with a standard deviation of
  // about 9, so a fair shuffle stays well above 50.
  for (int place = 0; place < 6; ++place)
    for (int item = 0; item < 6; ++item)
      EXPECT_GT(seen[place][item], 50) << "item " << item << " in place " << place << " (100 expected)";
}

TEST(Helper, SelectionSortTakesTheFirstOfEqualItems) {
  // The letters tell equal keys apart. The first slot must take 'b', the earlier of the two ones.
  // For the last slot only the key is checked, since a sort that swaps items may reorder equal
  // ones.
  std::vector<std::pair<int, char>> v{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}};
  H::SelectionSortList(v, [](const auto& a, const auto& b) { return a.first - b.first; });
  EXPECT_EQ(v[0], std::make_pair(1, 'b'));
  EXPECT_EQ(v[3].first, 2);
}

TEST(Helper, DirectionsFromSpecialAngles) {
  eng::Vec3 p{3, 4, 0}, start{1, 1, 0};
  EXPECT_EQ(H::GetDirectionFromAngle(p, 0, start), p);
  EXPECT_EQ(H::GetDirectionFromAngle(p, 180, start), (eng::Vec3{-3, -4, 0}));
  // The quarter turn is clockwise and the result has length 1: (3, 4) turns to (4, -3), and
  // dividing by 5 gives (0.8, -0.6). The results for 0 and 180 above keep the length of 5.
  eng::Vec3 d90 = H::GetDirectionFromAngle(p, 90, start);
  EXPECT_FLOAT_EQ(d90.x, 0.8f);
  EXPECT_FLOAT_EQ(d90.y, -0.6f);
  eng::Vec3 d360 = H::GetDirectionFromAngle(p, 360, start);
  EXPECT_FLOAT_EQ(d360.x, -0.8f);
  // A zero vector has no direction to turn, so it must come back as zero and not as the NaN that
  // dividing by its length would give.
  EXPECT_EQ(H::GetDirectionFromAngle(eng::Vec3{}, 90, start), eng::Vec3{});
  eng::Vec3 d45 = H::GetDirectionFromAngle(eng::Vec3{1, 0, 0}, 45, eng::Vec3{});
  EXPECT_NEAR(d45.x, 0.7071f, 1e-4);
  EXPECT_NEAR(d45.y, -0.7071f, 1e-4);
  // The direction's own length of 5 must not count: the point lies 2 units from the start along
  // it, so (1, 1) becomes (1, 3).
  eng::Vec3 p1 = H::GetPointDistanceFromObject_new(2, eng::Vec3{0, 5, 0}, start);
  EXPECT_EQ(p1, (eng::Vec3{1, 3, 0}));
}

TEST(Helper, FilesRoundTripAndFailQuietly) {
  std::string path = ::testing::TempDir() + "plv-helper-file.bin";
  // The zero byte and 255 would expose a file handled as text or as a terminated string.
  std::vector<uint8_t> data{0, 1, 2, 255};
  ASSERT_TRUE(H::WriteBytes(path, data));
  EXPECT_EQ(H::ReadFile(path), data);
  EXPECT_FALSE(H::ReadFile(path + ".missing").has_value());
  // Directories cannot be created under /proc, even by root, so this write fails whichever user
  // runs the tests.
  EXPECT_FALSE(H::WriteBytes("/proc/no/such/dir/file", data));
}

TEST(ExtensionMethods, ClampsAndWraps) {
  EXPECT_FLOAT_EQ(X::ClampAngle(350), -10);
  EXPECT_FLOAT_EQ(X::ClampAngle(200), 200);
  // -30 is the same angle as 330, and the nearest bound going up is 10 a full turn later, hence
  // 370 and not 10.
  EXPECT_FLOAT_EQ(X::ClampAngle(-30, 10, 20), 370);
  EXPECT_FLOAT_EQ(X::ClampAngle(30, 10, 20), 20);
  // The upper bound is exclusive: with 0 and 5 the value -1 wraps to 4, and with 2 and 5 the value
  // 5 wraps back to 2.
  EXPECT_EQ(X::WrapInt(0, 5, -1), 4);
  EXPECT_EQ(X::WrapInt(0, 5, 7), 2);
  EXPECT_EQ(X::WrapInt(2, 5, 5), 2);
  // The wrap is by 180, so 190 becomes 10. The wide bounds of 1000 leave that result unclamped.
  EXPECT_FLOAT_EQ(X::ModularClamp(190, -1000, 1000), 10);
  EXPECT_FLOAT_EQ(X::ModularClamp(-190, -1000, 1000), -10);
  std::vector<int> v{1, 2, 3};
  EXPECT_EQ(X::Swap(v, 0, 2), (std::vector<int>{3, 2, 1}));
}

TEST(StringMethod, TextInsideParentheses) {
  // Groups are joined without a separator, and nested brackets are dropped along with the outer
  // pair.
  EXPECT_EQ(plv::StringMethod::GetStringInChar("a(bc)d(ef)"), "bcef");
  EXPECT_EQ(plv::StringMethod::GetStringInChar("((x))"), "x");
  EXPECT_EQ(plv::StringMethod::GetStringInChar("no brackets"), "");
  EXPECT_EQ(plv::StringMethod::GetStringInChar("(a\nb)(c)"), "c");  // one line only
}

// gtest builds a new fixture for each test, so each one steps a world of its own. The tests
// advance game time through that world and never sleep.
class TimedRoutines : public ::testing::Test {
 protected:
  test::TestWorld world{test::Quiet()};
  eng::Component* Host() {
    auto* o = eng::GameObject::Create("RoutineHost");
    return o->AddComponent<eng::Component>();
  }
};

TEST_F(TimedRoutines, StartActionRunsOnceAndCanBeCancelled) {
  auto* host = Host();
  int ran = 0, cancelled = 0;
  host->StartRoutine(H::StartAction([&] { ++ran; }, 0.3f));
  auto handle = host->StartRoutine(H::StartAction([&] { ++cancelled; }, 0.3f));
  world.StepSeconds(0.1);
  // At 0.1 s both delays of 0.3 s are still pending, so stopping one handle must cancel that
  // action and leave its twin to run.
  host->StopRoutine(handle);
  world.StepSeconds(0.5);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(cancelled, 0);
}

// One action per 0.02 s step while the step count is short of timeToStop - 1 seconds: 50
// steps for 2 s, 100 for 3 s (the summed steps fall just short at the last of them), then
// the stop once.
TEST_F(TimedRoutines, StartThreadStopsOneSecondEarly) {
  struct Case {
    float timeToStop;
    int actions;
  } cases[] = {{2.0f, 50}, {3.0f, 100}, {1.0f, 0}};
  for (auto& c : cases) {
    auto* host = Host();
    int actions = 0, stops = 0, actionsAfterStop = 0;
    host->StartRoutine(H::StartThread(
        [&] {
          // The stop count is 0 until the stop callback has run, so this sum stays 0 unless an
          // action comes after it.
          actionsAfterStop += stops;
          ++actions;
        },
        c.timeToStop, [&] { ++stops; }));
    // The 3 extra seconds leave room for a late action or a second stop to show up.
    world.StepSeconds(c.timeToStop + 3);
    EXPECT_EQ(stops, 1) << c.timeToStop;
    EXPECT_EQ(actions, c.actions) << c.timeToStop;
    EXPECT_EQ(actionsAfterStop, 0) << c.timeToStop;
  }
}

// A cached wait is made once per duration and waits its own duration each time it is awaited,
// in game time.
TEST_F(TimedRoutines, WaitCacheWaitsItsDurationEveryTime) {
  auto* host = Host();
  std::vector<double> resumed;
  const eng::WaitSeconds& half = plv::WaitCache::Get(0.5f);
  EXPECT_EQ(&plv::WaitCache::Get(0.5f), &half);
  EXPECT_NE(&plv::WaitCache::Get(0.25f), &half);
  double start = eng::Time::time();
  // The lambda captures nothing on purpose: its temporary closure is gone after this statement
  // while the coroutine is still suspended. Parameters are copied into the coroutine frame, so the
  // pointer and the start time stay valid.
  host->StartRoutine([](std::vector<double>* out, double t0) -> eng::Routine {
    co_await plv::WaitCache::Get(0.5f);
    out->push_back(eng::Time::time() - t0);
    co_await plv::WaitCache::Get(0.5f);
    out->push_back(eng::Time::time() - t0);
    co_await plv::WaitCache::Get(0.25f);
    out->push_back(eng::Time::time() - t0);
    co_await plv::WaitCache::OneSecond();
    out->push_back(eng::Time::time() - t0);
  }(&resumed, start));
  world.StepSeconds(3);
  ASSERT_EQ(resumed.size(), 4u);
  // Running totals of the four waits: 0.5, another 0.5, 0.25 and 1. A wait can only end on a
  // frame, so the tolerance allows two and a half frames at 60 per second.
  const double expected[] = {0.5, 1.0, 1.25, 2.25};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(resumed[i], expected[i], 2.5 / 60) << i;
}

TEST_F(TimedRoutines, StartThreadWithConditionTestsBeforeEachCall) {
  auto* host = Host();
  int actions = 0, stops = 0;
  // After three calls the condition holds, so the stop callback runs in place of a fourth call.
  // One second would leave room for several more at this interval.
  host->StartRoutine(
      H::StartThread([&] { ++actions; }, [&] { return actions >= 3; }, [&] { ++stops; }, 0.1f));
  world.StepSeconds(1);
  EXPECT_EQ(actions, 3);
  EXPECT_EQ(stops, 1);
}

TEST_F(TimedRoutines, RepeatingTweenRestartsWithoutReachingTheEnd) {
  struct Probe : plv::RepeatingTweenBehaviour {
    std::vector<float> values;
    void Change(float v) override { values.push_back(v); }
  };
  auto* o = eng::GameObject::Create("Shine");
  auto* probe = o->AddComponent<Probe>();
  // The break is half the tween's length, so a run is cut off around its middle and the recorded
  // values stay clear of the end.
  probe->_timeBreak = 0.5f;
  probe->_time = 1.0f;
  world.StepSeconds(2.2);
  // This has to come first, as the maximum of an empty list could not be dereferenced.
  ASSERT_FALSE(probe->values.empty());
  EXPECT_LT(*std::max_element(probe->values.begin(), probe->values.end()), 0.75f);
  // The object goes away while its effect is still repeating. The frames that follow would bring
  // out a callback that outlives its owner.
  eng::Destroy(o);
  world.StepFrames(2);
}

TEST_F(TimedRoutines, ShineSweepsItsDefaultProperty) {
  auto* o = eng::GameObject::Create("Button", nullptr, true);
  o->AddComponent<eng::Image>();
  auto* shine = o->AddComponent<plv::UIButtonShineEffectUpdate>();
  EXPECT_EQ(shine->_nameProperty, std::vector<std::string>{"_ShineLocation"});
  ASSERT_TRUE(shine->_material);
  world.StepSeconds(0.5);
  float mid = shine->_material->GetFloat("_ShineLocation");
  EXPECT_GT(mid, 0.2f);
  EXPECT_LT(mid, 0.8f);
  auto* bare = eng::GameObject::Create("NoGraphic")->AddComponent<plv::MaterialPropertyTweener>();
  EXPECT_FALSE(bare->_material);
  bare->Change(0.5f);  // ignored, no crash
}

// Keeps the texture coordinates an image hands the renderer, drawing nothing.
struct UvRecorder : eng::Renderer {
  std::vector<std::vector<Vertex>> draws;
  eng::Vec2 OutputSize() const override { return {540, 960}; }
  void Clear(eng::Color) override {}
  void DrawGeometry(eng::Texture*, const Vertex* v, int n, const int*, int) override {
    // The vertices are copied because the pointer belongs to the caller and need not stay valid
    // after the call.
    draws.emplace_back(v, v + n);
  }
  void SetClip(const eng::Rect*) override {}
  void Present() override {}
  bool SaveScreenshot(const std::string&) override { return false; }
};

TEST_F(TimedRoutines, ScrollTextureMovesWhatTheImageDrawsAndLeavesItsNeighboursAlone) {
  auto texture =
      eng::Texture::FromSurface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32), "t");
  auto sprite = eng::Sprite::FromTexture(texture);
  auto* canvas = eng::GameObject::Create("Canvas", nullptr, true);
  canvas->AddComponent<eng::Canvas>();
  auto makeImage = [&](const char* name) {
    auto* o = eng::GameObject::Create(name, canvas->transform(), true);
    o->rectTransform()->sizeDelta = {64, 64};
    auto* image = o->AddComponent<eng::Image>();
    image->sprite = sprite;
    return image;
  };
  eng::Image* scrolled = makeImage("Scrolled");
  eng::Image* still = makeImage("Still");
  auto shared = std::make_shared<plv::Material>();
  // The scroller must end up with a material of its own. If it moved the shared one, the second
  // image would shift too.
  scrolled->material = still->material = shared;  // one material asset on both
  auto* scroll = scrolled->gameObject()->AddComponent<plv::ScrollTextureUI>();
  // A quarter of the texture width per second, so one second of stepping gives an offset of 0.25.
  scroll->speed = {0.25f, 0};
  world.StepSeconds(1);
  // A quarter of the picture along: the left edge samples u = 0.25, and the picture wraps.
  UvRecorder drawn;
  scrolled->DrawUI(drawn, 1);
  ASSERT_EQ(drawn.draws.size(), 1u);
  const auto& v = drawn.draws[0];
  auto leftmost =
      std::min_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.position.x < b.position.x; });
  EXPECT_NEAR(leftmost->uv.x, 0.25f, 0.02f);
  // Two quads of four vertices: one samples u from 0.25 to 1, the other the remaining 0 to 0.25.
  EXPECT_EQ(v.size(), 8u) << "split where the picture wraps";
  UvRecorder plain;
  still->DrawUI(plain, 1);
  ASSERT_EQ(plain.draws.size(), 1u);
  EXPECT_EQ(plain.draws[0].size(), 4u) << "the other image keeps the unscrolled material";
}

}  // namespace
