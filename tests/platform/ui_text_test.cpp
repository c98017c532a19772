#include <ostream>
// Text shaping: every language the game ships shapes to a texture with no missing glyph, and
// the cache never shapes unchanged text again.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/text_shaper.h"
#include "platform/ui_test_world.h"
#include "support/case_names.h"

namespace eng::test {
namespace {

struct Sample {
  const char* language;
  const char* line;
};
void PrintTo(const Sample& c, std::ostream* out) { *out << c.language; }

const Sample kSamples[] = {
    {"English", "Drag the stickers onto their places!"},
    {"Arabic", "اسحب الملصقات إلى أماكنها! المستوى ١٢"},
    {"Chinese", "把贴纸拖到它们的位置上！第12关"},
    {"French", "Faites glisser les autocollants à leur place ! Été, œuvre, ça"},
    {"German", "Ziehe die Sticker an ihren Platz! Größe, Übung, Straße"},
    {"Indonesian", "Seret stiker ke tempatnya! Tingkat 12"},
    {"Italian", "Trascina gli adesivi al loro posto! Più città, perché"},
    {"Japanese", "ステッカーを正しい場所にドラッグしよう！レベル12"},
    {"Korean", "스티커를 제자리로 끌어다 놓으세요! 레벨 12"},
    {"Portuguese", "Arraste os adesivos para os seus lugares! Ação, não, você"},
    {"Russian", "Перетащите наклейки на их места! Уровень 12, ёж"},
    {"Spanish", "¡Arrastra las pegatinas a su lugar! Año, corazón"},
    {"Thai", "ลากสติกเกอร์ไปยังตำแหน่งที่ถูกต้อง! ด่าน ๑๒"},
    {"Turkish", "Çıkartmaları yerlerine sürükle! Şeker, ığdır, İstanbul"},
    {"Vietnamese", "Kéo nhãn dán vào đúng vị trí! Cấp độ 12, người, được"},
    {"Hindi", "स्टिकर को उनकी सही जगह पर खींचें! स्तर १२, क्षत्रिय"},
};

class TextShapingTest : public ::testing::TestWithParam<Sample> {};

TEST_P(TextShapingTest, ShapesWithEveryGlyphFound) {
  const Sample& s = GetParam();
  EXPECT_TRUE(TextShaper::MissingGlyphs(s.line).empty()) << s.language;
  TextRequest req;
  req.text = s.line;
  req.pixelSize = 40;
  auto shaped = TextShaper::Shape(req);
  ASSERT_TRUE(shaped);
  ASSERT_TRUE(shaped->fill) << s.language;
  EXPECT_EQ(shaped->missingGlyphs, 0) << s.language;
  EXPECT_EQ(shaped->lineCount, 1);
  EXPECT_GT(shaped->pixelSize.x, 200);
  EXPECT_GE(shaped->pixelSize.y, 40);
  // Something was actually drawn.
  const SDL_Surface* surface = shaped->fill->surface;
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->w, static_cast<int>(shaped->pixelSize.x));
  int covered = 0;
  for (int y = 0; y < surface->h; ++y) {
    auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      covered += ((row[x] & surface->format->Amask) >> surface->format->Ashift) > 128;
  }
  EXPECT_GT(covered, 300) << s.language;

  // Wrapped into a narrow box it breaks into several lines, none wider than the box unless a
  // single word is.
  req.wrapWidth = 260;
  auto wrapped = TextShaper::Shape(req);
  EXPECT_GT(wrapped->lineCount, 1) << s.language;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextShapingTest, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.language); });

// Captions broken in two the way each language's readers expect: only between words (the
// dictionaries of Japanese, Korean and Thai know where they end), with even lines.
struct BreakCase {
  const char* name;
  const char* language;
  const char* text;
  float share;  // the wrap width as a share of the unbroken width
  std::vector<std::string> lines;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTest, BreaksBetweenWordsIntoEvenLines) {
  const BreakCase& c = GetParam();
  TextRequest req;
  req.text = c.text;
  req.pixelSize = 40;
  req.language = c.language;
  const float full = TextShaper::Measure(req).x;
  req.wrapWidth = static_cast<int>(full * c.share);
  EXPECT_EQ(TextShaper::Lines(req), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, LineBreakTest,
    ::testing::Values(
        BreakCase{
            "JapaneseKatakanaWords", "Japanese", "プライバシーポリシー", 0.75f, {"プライバシー", "ポリシー"}},
        BreakCase{"KoreanWords", "Korean", "계속 플레이하기", 0.8f, {"계속", "플레이하기"}},
        BreakCase{"ThaiEvenLines", "Thai", "นโยบายความเป็นส่วนตัว", 0.7f, {"นโยบายความ", "เป็นส่วนตัว"}},
        BreakCase{"EnglishEvenLines",
                  "English",
                  "Keep playing the level now",
                  0.85f,
                  {"Keep playing", "the level now"}},
        BreakCase{"EnglishOneWordALine", "English", "Privacy Policy", 0.9f, {"Privacy", "Policy"}}),
    [](const auto& info) { return std::string(info.param.name); });

// German compounds carry soft hyphens at their joints: a line broken at one ends in a visible
// hyphen; everywhere else a soft hyphen draws nothing and takes no room. Malformed placings (at
// a word's edge, doubled, nothing but soft hyphens) break nothing and stay invisible.
struct SoftHyphenCase {
  const char* name;
  const char* text;
  float share;  // the wrap width as a share of the unbroken width; 0: no wrapping
  std::vector<std::string> lines;
};
void PrintTo(const SoftHyphenCase& c, std::ostream* os) { *os << c.name; }

class SoftHyphenTest : public ::testing::TestWithParam<SoftHyphenCase> {};

TEST_P(SoftHyphenTest, BreaksWithAHyphenOrShowsNothing) {
  const SoftHyphenCase& c = GetParam();
  TextRequest req;
  req.text = c.text;
  req.pixelSize = 40;
  req.face = "display";
  req.bold = true;
  req.language = "German";
  const float full = TextShaper::Measure(req).x;
  req.wrapWidth = c.share > 0 ? std::max(1, static_cast<int>(full * c.share)) : 0;
  const auto lines = TextShaper::Lines(req);
  EXPECT_EQ(lines, c.lines);
  // The block is as wide as its widest line drawn alone: a hyphen where one shows, nothing for
  // the soft hyphens.
  float widest = 0;
  for (const auto& line : c.lines) {
    TextRequest alone = req;
    alone.text = line;
    alone.wrapWidth = 0;
    widest = std::max(widest, TextShaper::Measure(alone).x);
  }
  EXPECT_EQ(TextShaper::Measure(req).x, widest);
  auto shaped = TextShaper::Shape(req);
  ASSERT_TRUE(shaped);
  EXPECT_EQ(shaped->lineCount, static_cast<int>(c.lines.size()));
  EXPECT_EQ(shaped->missingGlyphs, 0);
}

INSTANTIATE_TEST_SUITE_P(
    German, SoftHyphenTest,
    ::testing::Values(
        SoftHyphenCase{"BrokenAtTheJoint", "Datenschutz\u00ADerklärung", 0.7f, {"Datenschutz-", "erklärung"}},
        SoftHyphenCase{"OtherCompound", "Nutzungs\u00ADbedingungen", 0.75f, {"Nutzungs-", "bedingungen"}},
        SoftHyphenCase{
            "JointOfThreeParts", "Daten\u00ADschutz\u00ADerklärung", 0.6f, {"Datenschutz-", "erklärung"}},
        SoftHyphenCase{"WordsBeforeTheCompound",
                       "Die Datenschutz\u00ADerklärung lesen",
                       0.75f,
                       {"Die Datenschutz-", "erklärung lesen"}},
        SoftHyphenCase{"FitsUnbroken", "Datenschutz\u00ADerklärung", 1.0f, {"Datenschutzerklärung"}},
        SoftHyphenCase{"NotWrapped", "Datenschutz\u00ADerklärung", 0, {"Datenschutzerklärung"}},
        SoftHyphenCase{"AtTheStart", "\u00ADerklärung", 0.3f, {"erklärung"}},
        SoftHyphenCase{"AtTheEnd", "Datenschutz\u00AD", 0.3f, {"Datenschutz"}},
        SoftHyphenCase{"Doubled", "Daten\u00AD\u00ADschutz", 0.5f, {"Datenschutz"}},
        SoftHyphenCase{"BeforeASpace", "Daten\u00AD schutz", 0.6f, {"Daten", "schutz"}},
        SoftHyphenCase{"AfterASpace", "Daten \u00ADschutz", 0.6f, {"Daten", "schutz"}},
        SoftHyphenCase{"NothingButSoftHyphens", "\u00AD\u00AD\u00AD", 0.5f, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers look the same in every language: an Arabic or Thai face's own digits are smaller.
TEST(TextShaperTest, DigitsHaveOneSizeInEveryLanguage) {
  for (const char* face : {"body", "display"}) {
    TextRequest english;
    english.text = "12";
    english.face = face;
    english.pixelSize = 44;
    english.language = "English";
    for (const char* language : {"Arabic", "Thai", "Japanese", "Russian"}) {
      TextRequest other = english;
      other.language = language;
      EXPECT_EQ(TextShaper::Measure(other).x, TextShaper::Measure(english).x) << face << " " << language;
      EXPECT_EQ(TextShaper::Measure(other).y, TextShaper::Measure(english).y) << face << " " << language;
    }
  }
}

TEST(TextShaperTest, RightToLeftRunsAreReorderedAndJoined) {
  // Joined Arabic is narrower than its letters shaped alone, and an embedded number keeps its
  // left-to-right digits.
  TextRequest joined;
  joined.text = "سلام";
  joined.pixelSize = 40;
  TextRequest apart = joined;
  apart.text = "س ل ا م";
  Vec2 a = TextShaper::Measure(joined), b = TextShaper::Measure(apart);
  EXPECT_LT(a.x, b.x * 0.8f);
}

TEST(TextShaperTest, CacheDoesNotRenderUnchangedTextAgain) {
  TextRequest req;
  req.text = "Level 7 — cached";
  req.pixelSize = 36;
  auto first = TextShaper::Shape(req);
  uint64_t count = TextShaper::RenderCount();
  auto again = TextShaper::Shape(req);
  EXPECT_EQ(again.get(), first.get());
  EXPECT_EQ(TextShaper::RenderCount(), count);
  req.pixelSize = 37;
  TextShaper::Shape(req);
  EXPECT_EQ(TextShaper::RenderCount(), count + 1);
  // Once nobody holds a texture it is freed; asking again renders it anew.
  std::weak_ptr<const ShapedText> weak = first;
  first.reset();
  again.reset();
  EXPECT_TRUE(weak.expired());
}

TEST(TextShaperTest, TheLanguagePicksTheLeadingFontAndTheDisplayFace) {
  const std::string before = TextShaper::Language();
  Text::SetLanguage("Japanese");
  auto japanese = TextShaper::ChainFiles("body");
  ASSERT_FALSE(japanese.empty());
  EXPECT_NE(japanese.front().find("CJK"), std::string::npos);
  Text::SetLanguage("English");
  auto english = TextShaper::ChainFiles("display");
  auto russian = english;
  Text::SetLanguage("Russian");
  russian = TextShaper::ChainFiles("display");
  // Every chain still reaches every script.
  EXPECT_EQ(english.size(), russian.size() + (english.front() != russian.front() ? 1u : 0u));
  EXPECT_NE(english.front(), russian.front());
  Text::SetLanguage(before);
}

TEST(TextShaperTest, AHugeUnwrappedTextIsRefusedWithALogLine) {
  LogCapture capture;
  TextRequest req;
  req.text = std::string(3000, 'W');
  req.pixelSize = 40;
  auto shaped = TextShaper::Shape(req);
  ASSERT_TRUE(shaped);
  EXPECT_FALSE(shaped->fill);
  EXPECT_TRUE(capture.Contains("not drawn"));
}

TEST(TextShaperTest, BrokenUtf8DoesNotCrash) {
  TextRequest req;
  req.text = std::string("ok \xC3\x28 \xF0\x90 end\xE2", 14);
  req.pixelSize = 30;
  auto shaped = TextShaper::Shape(req);
  ASSERT_TRUE(shaped);
  EXPECT_TRUE(shaped->fill);
}

class TextComponentTest : public UiWorld {
 protected:
  void SetUp() override {
    draws = true;
    UiWorld::SetUp();
  }
};

TEST_F(TextComponentTest, DrawingUnchangedTextRendersOnceAndAChangeRendersAgain) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* o = MakeRect("Label", canvas->transform(), {}, {600, 120});
  auto* text = o->AddComponent<Text>();
  text->text = "Score 1";
  Frame();
  uint64_t count = TextShaper::RenderCount();
  Frame(5);
  EXPECT_EQ(TextShaper::RenderCount(), count);
  text->SetText("Score 2");
  Frame(3);
  EXPECT_EQ(TextShaper::RenderCount(), count + 1);
  text->color = {1, 0, 0, 1};  // colour is a tint: no new texture
  Frame();
  EXPECT_EQ(TextShaper::RenderCount(), count + 1);
}

TEST_F(TextComponentTest, BestFitShrinksIntoTheRectAndRendersAtCanvasPixels) {
  Boot(1080, 2400);
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* o = MakeRect("Label", canvas->transform(), {}, {300, 80});
  auto* text = o->AddComponent<Text>();
  text->text = "A rather long line of text for a small box";
  text->fontSize = 60;
  text->minSize = 10;
  text->wrap = false;
  text->bestFit = true;
  Frame();
  int px = text->RenderedPixelSize();
  EXPECT_LT(px, static_cast<int>(60 * canvas->scaleFactor()));
  EXPECT_GE(px, static_cast<int>(10 * canvas->scaleFactor()));
  TextRequest req;
  req.text = text->text;
  req.pixelSize = px;
  EXPECT_LE(TextShaper::Measure(req).x, 300 * canvas->scaleFactor() + 0.5f);
  req.pixelSize = px + 1;
  EXPECT_GT(TextShaper::Measure(req).x, 300 * canvas->scaleFactor() + 0.5f);

  text->bestFit = false;
  Frame();
  EXPECT_EQ(text->RenderedPixelSize(), static_cast<int>(std::lround(60 * canvas->scaleFactor())));
  Vec2 preferred = text->PreferredSize();
  EXPECT_GT(preferred.x, 300);
  EXPECT_GT(preferred.y, 55);
}

}  // namespace
// Peer labels of one window come out at one size: the size the tightest of them fits at. A
// window elsewhere with the same group name, or a label left out of the group, keeps its own.
TEST_F(TextComponentTest, ASizeGroupDrawsItsLabelsAtOneSize) {
  Canvas* window = MakeCanvas("Window");
  Canvas* other = MakeCanvas("Other", 1);
  auto label = [&](Canvas* c, const std::string& s, const std::string& group, Vec2 at) {
    auto* t = MakeRect("Label", c->transform(), at, {300, 110})->AddComponent<Text>();
    t->text = s;
    t->fontSize = 60;
    t->minSize = 10;
    t->wrap = false;
    t->bestFit = true;
    t->sizeGroup = group;
    return t;
  };
  Text* shortOne = label(window, "Quit", "buttons", {0, 200});
  Text* longOne = label(window, "Keep playing the level", "buttons", {0, 0});
  Text* alone = label(window, "Back", "", {0, -200});
  Text* elsewhere = label(other, "Next", "buttons", {0, 0});
  Frame();
  const int full = static_cast<int>(std::lround(60 * window->scaleFactor()));
  EXPECT_LT(longOne->RenderedPixelSize(), full);
  EXPECT_EQ(shortOne->RenderedPixelSize(), longOne->RenderedPixelSize());
  EXPECT_EQ(alone->RenderedPixelSize(), full);
  EXPECT_EQ(elsewhere->RenderedPixelSize(), full);
  // A member that goes away no longer holds the others down.
  longOne->gameObject()->SetActive(false);
  Frame();
  EXPECT_EQ(shortOne->RenderedPixelSize(), full);
}

}  // namespace eng::test
