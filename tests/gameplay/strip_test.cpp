// Piece sizing and outline fit, lift recognition, the drop rule, the strip's
// re-indexing after a placement, MoveContentScr's three cases, the tweezers and the drag
// pipeline through real input.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "gameplay/gameplay_fixture.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace {

using namespace gptest;
using eng::Vec2;
using eng::Vec3;
using plv::HScrollController;
using plv::Piece;
using plv::StateGame;

// Each row of the table gives a sticker's size in world units, the slot it should get and the size
// of its picture in that slot. The longer side alone picks the slot: 1.49 still gets 130, while
// 1.5 gets 270 whether it is the width or the height.
TEST(GameplayStrip, PieceSizing) {
  struct Case {
    float w, h;
    float slot;
    Vec2 picture;
  };
  const Case cases[] = {
      {1.49f, 1.49f, 130, {130, 130}}, {1.5f, 1.0f, 270, {270, 180}}, {1.0f, 1.5f, 270, {180, 270}},
      {2.0f, 1.0f, 270, {270, 135}},   {1.0f, 2.0f, 270, {135, 270}}, {3.0f, 3.0f, 270, {270, 270}},
      {1.2f, 0.6f, 130, {130, 65}},
  };
  // The longer side fills the slot and the other keeps the proportion: 1.5 × 1 in 270 gives 270 by
  // 270 / 1.5 = 180, and 1.2 × 0.6 in 130 gives 130 by 65.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    EXPECT_EQ(Piece::SlotSize(c.w, c.h), c.slot);
    Vec2 p = Piece::PictureSize(c.w, c.h);
    EXPECT_NEAR(p.x, c.picture.x, 1e-3);
    EXPECT_NEAR(p.y, c.picture.y, 1e-3);
  }
  // Outline: a 2 × 1 sticker with a 2.2 × 1.2 outline in a 270 slot.
  Vec2 o = Piece::OutlineSize(2, 1, 2.2f, 1.2f, {270, 135});
  // The outline is 0.2 wider than the sticker, and a sticker unit is 270 / 2 = 135 pixels here, so
  // the width is 270 + 27 = 297. The height follows from the outline's own proportion: 1.2 × 297 /
  // 2.2 = 162.
  EXPECT_NEAR(o.x, 270 + 0.2f * 270 / 2, 1e-3);
  EXPECT_NEAR(o.y, 1.2f * o.x / 2.2f, 1e-3);
  // The same numbers turned on their side: for a tall sticker the height leads, at 297, and the
  // width follows at 162.
  Vec2 tall = Piece::OutlineSize(1, 2, 1.2f, 2.2f, {135, 270});
  EXPECT_NEAR(tall.y, 270 + 0.2f * 270 / 2, 1e-3);
  EXPECT_NEAR(tall.x, 1.2f * tall.y / 2.2f, 1e-3);
  // The offset is a share of the picture size, downwards: -9.5 × 135 / 100 = -12.825.
  EXPECT_NEAR(Piece::OutlineOffset(135, 1).y, -9.5f * 135 / 100, 1e-4);
}

// A drag lifts a piece only when its total offset is long enough and points within 70 degrees of
// straight up. The rows sit close on both sides of each limit, so a changed comparison or constant
// shows up as one failing row.
TEST(GameplayStrip, LiftRecognition) {
  struct Case {
    Vec2 d;
    bool lift;
  };
  // Builds an offset from an angle measured from straight up, not from the x axis, which is why
  // sine goes to x and cosine to y. A negative angle leans left.
  auto at = [](float degrees, float length) {
    float r = degrees * eng::Mathf::Deg2Rad;
    return Vec2{std::sin(r) * length, std::cos(r) * length};
  };
  const Case cases[] = {
      {{0, 0.7f}, false},     // |d|² = 0.49: too short
      {{0.5f, 0.5f}, false},  // |d|² = 0.5 exactly: not more
      {{0, 0.71f}, true},     // just over
      {at(69.9f, 50), true},   {at(-69.9f, 50), true},
      {at(70.05f, 50), false},                    // 70 degrees itself is not below 70 (within float rounding)
      {at(70.1f, 50), false},  {{50, 0}, false},  // sideways
      {{0, -50}, false},                          // down
      {{40, 120}, true},                          // sideways first, then well up: the total counts
  };
  // The last row, 40 across and 120 up, leans only about 18 degrees from upright, so it lifts
  // whatever path the finger took to get there.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.d.x) + "," + std::to_string(c.d.y));
    EXPECT_EQ(HScrollController::IsLiftGesture(c.d), c.lift);
  }
}

// A drop counts up to and including 1.5 units from the target, measured in x and y alone. The
// second line has the two points 10 apart in depth and still accepts.
TEST(GameplayStrip, DropRule) {
  EXPECT_TRUE(Piece::WithinDrop({1.5f, 0, 0}, {0, 0, 0}));
  EXPECT_TRUE(Piece::WithinDrop({0, -1.5f, 7}, {0, 0, -3})) << "depth never matters";
  EXPECT_FALSE(Piece::WithinDrop({1.5001f, 0, 0}, {0, 0, 0}));
  EXPECT_TRUE(Piece::WithinDrop({0.9f, 1.2f, 0}, {0, 0, 0}));  // 1.5 on the diagonal
  // The flight time does not grow in step with its input: a sixteenth of the value, 0.25 against
  // 4, still takes a quarter of the time.
  EXPECT_NEAR(Piece::FlightSeconds(4), 1.0f, 1e-6);
  EXPECT_NEAR(Piece::FlightSeconds(0.25f), 0.25f, 1e-6);
}

// The case depends on r = x / V. Up to 1 the strip goes to its start; past W / V it goes to its
// end; between the two it goes to the piece. For x 1500, W 2000 and V 1080, r is 1.39 and W / V is
// 1.85, so it is the piece.
TEST(GameplayStrip, MoveContentScrCases) {
  struct Case {
    float x, W, V;
    HScrollController::Scroll scrollCase;
    float target;
  };
  // left 28, spacing 12.7 (truncated to 12), cell 270.
  const Case cases[] = {
      {500, 2000, 1080, HScrollController::Scroll::ToStart, 0},
      {1080, 2000, 1080, HScrollController::Scroll::ToStart, 0},  // r = 1 exactly
      {1500, 2000, 1080, HScrollController::Scroll::ToPiece, 12 + 28 - 1500 + 135},
      {1800, 1500, 1080, HScrollController::Scroll::ToEnd, -1500},  // r beyond W/V
      {1500, 0, 1080, HScrollController::Scroll::ToStart, 0},       // no width
  };
  // The target for the piece is 12 + 28 - 1500 + 135 = -1325, where 135 is half a cell. The
  // spacing loses its fraction first; keeping 12.7 would miss by 0.7, far over the tolerance. With
  // no width, r is also beyond W / V, so the start case has to win over the end case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    auto k = HScrollController::ScrollCase(c.x, c.W, c.V);
    EXPECT_EQ(k, c.scrollCase);
    EXPECT_NEAR(HScrollController::ScrollTarget(k, c.x, c.W, 28, 12.7f, 270), c.target, 1e-3);
  }
}

TEST(GameplayStrip, TweezersOffsets) {
  // The tips on the picture's upper-left quarter point, the picture centred in the piece.
  Vec2 ab = plv::TweezersController::Offsets({400, 120}, {270, 270});
  EXPECT_NEAR(ab.x, 100, 1e-4);
  EXPECT_NEAR(ab.y, 30, 1e-4);
}

// After the build, list order, firstIndex, sibling order and left-to-right position must all
// agree, whatever order the shuffle gave. Later tests lean on this when they use a list index as a
// place in the strip.
TEST(GameplayStrip, BuildShuffleAndCounter) {
  SceneOptions o;
  o.levelId = 3;
  GameplayWorld w(o);
  auto* strip = w.strip();
  ASSERT_TRUE(strip);
  int targets = w.level()->TargetCount();
  EXPECT_EQ(strip->totalPieceCount, targets);
  EXPECT_EQ(static_cast<int>(strip->currentPieces.size()), targets);
  EXPECT_EQ(strip->pieceCountInScrollText->text, "0/" + std::to_string(targets));
  // A set drops duplicates, so an id dealt twice would leave it smaller than the number of
  // targets.
  std::set<int> ids;
  for (int i = 0; i < static_cast<int>(strip->currentPieces.size()); ++i) {
    Piece* p = strip->currentPieces[i].get();
    ids.insert(p->id);
    EXPECT_EQ(p->firstIndex, i);
    EXPECT_EQ(p->transform()->GetSiblingIndex(), i);
    // Slots one cell apart, left to right.
    if (i > 0) {
      // The step is a cell of 270 plus the spacing cut to 12, so 282 from one slot to the next.
      EXPECT_NEAR(p->firstPos.x - strip->currentPieces[i - 1]->firstPos.x, 270 + 12, 1e-3);
    }
  }
  EXPECT_EQ(static_cast<int>(ids.size()), targets) << "a permutation of the targets";
  // Both layout components have to be off once the strip is built, because the pieces are then
  // moved by position and a live layout would set those positions itself.
  EXPECT_FALSE(strip->horizontalLayoutGroup->enabled());
  EXPECT_FALSE(strip->contentSizeFitter->enabled());
}

TEST(GameplayStrip, PlacementReindexesTheStrip) {
  SceneOptions o;
  o.levelId = 3;
  GameplayWorld w(o);
  auto* strip = w.strip();
  // The piece is fetched before the placement, and the test counts on CompleteOnePiece choosing
  // this same one.
  Piece* lowest = strip->GetOnePieceNotDone();
  ASSERT_TRUE(lowest);
  int index = lowest->firstIndex;
  // The slot positions are copied first because the placement rewrites firstPos on the pieces that
  // move up.
  std::vector<Vec2> slots;
  for (auto& p : strip->currentPieces) slots.push_back(p->firstPos);
  strip->CompleteOnePiece();
  EXPECT_FALSE(lowest->gameObject()->activeSelf()) << "the debug placement hides the piece at once";
  ASSERT_EQ(strip->currentPieces.size(), slots.size() - 1);
  // Slot i must be filled by whichever piece is now i-th. If the piece at 2 is placed, the old
  // number 3 becomes 2 and takes slots[2], while 0 and 1 keep their own.
  for (int i = 0; i < static_cast<int>(strip->currentPieces.size()); ++i) {
    Piece* p = strip->currentPieces[i].get();
    EXPECT_EQ(p->firstIndex, i);
    // Those after the placed one moved one slot left.
    EXPECT_NEAR(p->firstPos.x, slots[i].x, 1e-3) << i << " (placed at " << index << ")";
  }
  // The list is right at once, but the counter text is read only after 1.1 seconds.
  w.StepSeconds(1.1);
  EXPECT_EQ(strip->pieceCountInScrollText->text, "1/" + std::to_string(strip->totalPieceCount));
}

// Follows one piece through real input from the strip to its sticker. The piece and the list
// change on release, while the target, the level's count and the hiding of the piece are checked
// after 2 seconds have run.
TEST(GameplayStrip, DragToTheTargetPlacesIt) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  auto* strip = w.strip();
  // Takes the leftmost piece whose target is on a visible layer. A piece with a hidden target
  // would go back to the strip even when dropped exactly on it.
  Piece* piece = nullptr;
  for (auto& p : strip->currentPieces)
    if (p->objectTarget->gameObject()->activeInHierarchy() && (!piece || p->firstIndex < piece->firstIndex))
      piece = p.get();
  ASSERT_TRUE(piece);
  Vec3 target = piece->objectTarget->transform()->position();
  ASSERT_TRUE(w.DragPieceTo(piece, target));
  EXPECT_TRUE(piece->isDone);
  EXPECT_EQ(strip->currentPieces.size(), static_cast<size_t>(w.level()->TargetCount() - 1));
  w.StepSeconds(2);
  EXPECT_TRUE(piece->objectTarget->isDone);
  EXPECT_FALSE(piece->gameObject()->activeSelf());
  EXPECT_EQ(w.level()->totalPieceDone, 1);
  // Scrolling has to be on again once the piece has left the finger.
  EXPECT_TRUE(strip->scroll->enabled());
}

TEST(GameplayStrip, AMissReturnsThePieceWithTheWrongMark) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  auto* strip = w.strip();
  Piece* piece = strip->currentPieces[0].get();
  Vec3 target = piece->objectTarget->transform()->position();
  // 3 units off the target, over the picture.
  Vec3 wrong{target.x + (target.x > 0 ? -3.f : 3.f), target.y + 0.5f, 0};
  // A true result means the drag was carried out, not that the piece was placed; the next line
  // checks that it was not.
  ASSERT_TRUE(w.DragPieceTo(piece, wrong));
  EXPECT_FALSE(piece->isDone);
  EXPECT_FALSE(piece->isDragging);
  // The piece must hang under the strip's content again, or the local position compared below
  // would be measured from another parent.
  EXPECT_EQ(piece->transform()->parent(), strip->parentElement.get());
  EXPECT_TRUE(eng::GameObject::Find("WrongImage") || eng::GameObject::Find("WrongImage(Clone)"));
  // One second covers both the life of the mark and the flight back to the slot.
  w.StepSeconds(1.0);
  EXPECT_FALSE(eng::GameObject::Find("WrongImage")) << "the mark is gone after 0.8 s";
  Vec3 local = piece->transform()->localPosition();
  EXPECT_NEAR(local.x, piece->firstPos.x, 0.5);
  EXPECT_NEAR(local.y, piece->firstPos.y, 0.5);
  EXPECT_EQ(strip->currentPieces.size(), static_cast<size_t>(w.level()->TargetCount()));
}

// Time ran out while the piece was held: letting it go over the picture still shows the mark.
TEST(GameplayStrip, ALetGoAfterTheTimeRanOutStillShowsTheWrongMark) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  Piece* piece = w.strip()->currentPieces[0].get();
  Vec3 target = piece->objectTarget->transform()->position();
  // The state changes while the piece is held, so the lift happens in normal play and only the
  // release sees Lose. The drop point is the target itself, so distance cannot be what refuses it.
  ASSERT_TRUE(DragPieceTo(w, piece, target, 0, [&] { w.gc()->gameState = StateGame::Lose; }));
  EXPECT_FALSE(piece->isDone) << "nothing is placed once the time is up";
  EXPECT_FALSE(piece->isDragging);
  EXPECT_TRUE(eng::GameObject::Find("WrongImage") || eng::GameObject::Find("WrongImage(Clone)"));
}

TEST(GameplayStrip, ATapLiftsNothingAndASidewaysDragScrolls) {
  SceneOptions o;
  o.levelId = 12;
  GameplayWorld w(o);
  auto* strip = w.strip();
  Piece* piece = strip->currentPieces[1].get();
  Vec2 at = piece->transform()->position().xy();
  w.Tap(at);
  EXPECT_FALSE(piece->isDragging);
  float before = strip->parentElement->anchoredPosition.x;
  // 300 across and 20 up leans about 86 degrees from upright, beyond the 70 of the lift rule, so
  // the strip takes the drag as a scroll.
  w.Drag(at, at + Vec2{-300, 20}, 10);
  EXPECT_FALSE(piece->isDragging);
  // The content has to follow the finger to the left. The limit of 100 is well under the 300
  // dragged, so the exact scroll distance is left open.
  EXPECT_LT(strip->parentElement->anchoredPosition.x, before - 100);
}

TEST(GameplayStrip, ADropOnAHiddenLayerReturnsThePiece) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  Piece* later = nullptr;
  for (auto& p : w.strip()->currentPieces)
    if (!p->objectTarget->gameObject()->activeInHierarchy()) later = p.get();
  ASSERT_TRUE(later) << "level 2 has a second layer";
  // Dropped exactly on the target, so the distance is zero and only the inactive layer can turn
  // the piece away.
  ASSERT_TRUE(w.DragPieceTo(later, later->objectTarget->transform()->position()));
  EXPECT_FALSE(later->isDone);
}

TEST(GameplayStrip, HeldPieceKeepsTheStickersSizeWhilePinching) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  Piece* piece = w.strip()->currentPieces[0].get();
  Vec2 start = piece->transform()->position().xy();
  // Input is fed by hand here instead of through DragPieceTo, because the test needs two fingers
  // down at the same time.
  eng::Input::FeedDown(0, start);
  w.StepFrames(1);
  // The finger climbs 15 pixels a frame to 120, straight up, which is a lift. Stepping after each
  // feed gives each position a frame of its own.
  for (int i = 1; i <= 8; ++i) {
    eng::Input::FeedMove(0, start + Vec2{0, 15.f * i});
    w.StepFrames(1);
  }
  ASSERT_TRUE(piece->isDragging);
  // The size is compared after 0.3 seconds, so that the piece has had time to reach its held size.
  w.StepSeconds(0.3);
  Vec3 t = piece->GetTrueSize();
  EXPECT_NEAR(piece->pieceImg->rectTransform()->sizeDelta.x, t.x, 0.5);
  // A second finger with the holding one makes a pinch: the camera zooms in and the held piece
  // follows the sticker's new size on screen.
  float sizeBefore = w.camera()->_camera->orthographicSize;
  Vec2 second{900, 1300};
  eng::Input::FeedDown(1, second);
  w.StepFrames(1);
  // The second finger moves 300 pixels up in 12 steps. The first stays where it was, so the change
  // in the distance between them is what drives the zoom.
  for (int i = 1; i <= 12; ++i) {
    eng::Input::FeedMove(1, second + Vec2{0, 25.f * i});
    w.StepFrames(1);
  }
  // A smaller orthographic size shows less of the world, so this is zooming in.
  EXPECT_LT(w.camera()->_camera->orthographicSize, sizeBefore - 0.5f);
  EXPECT_TRUE(piece->isDragging) << "the piece is held while any finger is down";
  Vec3 t2 = piece->GetTrueSize();
  EXPECT_GT(t2.x, t.x);
  EXPECT_NEAR(piece->pieceImg->rectTransform()->sizeDelta.x, t2.x, 0.5);
  // Lifting the second finger ends the pinch but not the hold; the piece is let go only when
  // finger 0 comes up as well.
  eng::Input::FeedUp(1, second + Vec2{0, 300});
  w.StepFrames(2);
  EXPECT_TRUE(piece->isDragging);
  eng::Input::FeedUp(0, start);
  w.StepFrames(2);
  EXPECT_FALSE(piece->isDragging);
}

}  // namespace

namespace {

// Lifting a piece out of the strip slides every later piece one slot left into its gap while
// the piece is held; the pieces before it stay.
TEST(GameplayStrip, LiftingAPieceClosesItsGap) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  auto* strip = w.strip();
  ASSERT_GE(strip->currentPieces.size(), 3u);
  Piece* lifted = strip->currentPieces[1].get();
  // Pieces and slots are copied before the drag, so the indices below keep meaning the order
  // before the lift.
  std::vector<Piece*> pieces;
  std::vector<Vec2> slots;
  for (auto& p : strip->currentPieces) {
    pieces.push_back(p.get());
    slots.push_back(p->firstPos);
  }
  Vec3 target = lifted->objectTarget->transform()->position();
  Vec3 wrong{target.x + (target.x > 0 ? -3.f : 3.f), target.y + 0.5f, 0};
  // Proves that the callback ran. Without it, a drag that never reached the callback would skip
  // all the checks inside and still pass.
  bool checked = false;
  ASSERT_TRUE(DragPieceTo(w, lifted, wrong, 0, [&] {
    checked = true;
    // A failed ASSERT inside the lambda leaves only the lambda, not the test.
    ASSERT_TRUE(lifted->isDragging);
    Vec3 first = pieces[0]->transform()->localPosition();
    EXPECT_NEAR(first.x, slots[0].x, 0.5) << "the piece before the gap stays";
    // Starts at 2 because 1 is the lifted piece: piece 2 should stand in slot 1, piece 3 in slot
    // 2, and so on to the end.
    for (size_t j = 2; j < pieces.size(); ++j) {
      Vec3 at = pieces[j]->transform()->localPosition();
      EXPECT_NEAR(at.x, slots[j - 1].x, 0.5) << "piece " << j << " takes the slot before it";
      EXPECT_NEAR(at.y, slots[j - 1].y, 0.5) << "piece " << j;
    }
  }));
  EXPECT_TRUE(checked);
  // Dropped off its target: the later pieces go back to their own slots.
  w.StepSeconds(1);
  for (size_t j = 2; j < pieces.size(); ++j)
    EXPECT_NEAR(pieces[j]->transform()->localPosition().x, slots[j].x, 0.5) << j;
}

// An accepted drop hides the idle prompt and starts its 15 s over: it shows again 15 s after
// the drop, not 15 s after it last showed.
TEST(GameplayStrip, AnAcceptedDropHidesTheIdlePromptAndRestartsItsCount) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  auto* prompt = w.gc()->tutHintController->hintObject.get();
  ASSERT_TRUE(prompt);
  w.StepSeconds(16);
  ASSERT_TRUE(prompt->activeSelf()) << "15 s without a placement shows the prompt";
  // 24 seconds have passed, 9 of them since the prompt appeared. A count that was not restarted
  // would reach 15 only 6 seconds later, so the check 14 seconds after the drop would catch it.
  w.StepSeconds(8);  // the prompt's count is 9 s on
  Piece* piece = nullptr;
  // Any piece with a visible target will do; the loop simply keeps the last one.
  for (auto& p : w.strip()->currentPieces)
    if (p->objectTarget->gameObject()->activeInHierarchy()) piece = p.get();
  ASSERT_TRUE(piece);
  ASSERT_TRUE(w.DragPieceTo(piece, piece->objectTarget->transform()->position()));
  ASSERT_TRUE(piece->isDone);
  EXPECT_FALSE(prompt->activeSelf()) << "the drop hides the prompt";
  w.StepSeconds(14);
  EXPECT_FALSE(prompt->activeSelf()) << "14 s after the drop: not yet";
  // Brings the time since the drop to 15.5 seconds, half a second past the limit.
  w.StepSeconds(1.5);
  EXPECT_TRUE(prompt->activeSelf()) << "15 s after the drop";
}

}  // namespace
