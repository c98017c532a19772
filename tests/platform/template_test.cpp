/*
 * Tests how JSON templates become object trees. Text is parsed into a template, Instantiate builds
 * the objects, fills component fields and resolves references, and the lifecycle hooks run last. A
 * holder component exposes the fields that were read, and a recorder component writes hook calls
 * into the fixture's log, which shows both what ran and in which order. The refusal tests check
 * the opposite path: a faulty template yields null, leaves the scene and the hook log unchanged,
 * and names the file, the object path and the reason.
 */
#include "platform/template.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/assets.h"
#include "platform/lifecycle_recorder.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "support/case_names.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

namespace {

using eng::GameObject;
using eng::Ref;
using eng::TemplatePtr;

// Reads one field of every kind.
struct TemplateTestHolder : eng::Component {
  // The initial values matter: a field that cannot be read keeps them, as the wrong-type test
  // below checks.
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  eng::Vec2 size;
  eng::Vec3 offset;
  eng::Color tint;
  // References to an object, to a component and to a transform. The field's type decides what a
  // path yields, so the same "ref" text can fill any of them.
  Ref<GameObject> target;
  Ref<TemplateTestHolder> peer;
  Ref<eng::Transform> rootTransform;
  std::vector<Ref<eng::Transform>> stops;
  TemplatePtr nested;
  void Deserialize(const eng::Json& j, eng::TemplateReader& r) override {
    r.Read(j, "count", count);
    r.Read(j, "speed", speed);
    r.Read(j, "flag", flag);
    r.Read(j, "label", label);
    r.Read(j, "size", size);
    r.Read(j, "offset", offset);
    r.Read(j, "tint", tint);
    r.Read(j, "nested", nested);
    // References are read apart from plain values because they name other objects in the tree,
    // which may come later in the JSON than the component that points to them.
    r.ReadRef(j, "target", target);
    r.ReadRef(j, "peer", peer);
    // The JSON key is "root" while the member is rootTransform; templates must use the key.
    r.ReadRef(j, "root", rootTransform);
    r.ReadRefList(j, "stops", stops);
  }
};
// Makes the type available to templates under this name, the string used as "type" in the JSON
// below.
REGISTER_COMPONENT(TemplateTestHolder);

// Adds nothing to the shared recorder; it gives this test file a type that can be registered under
// its own name.
struct TemplateTestRecorder : test::Recorder {};
REGISTER_COMPONENT(TemplateTestRecorder);

class TemplateTest : public ::testing::Test {
 protected:
  // The recorders reach the log through a global pointer, so it is set before a test builds
  // anything.
  TemplateTest() { test::TemplateRecorderLog() = &log; }
  // This body runs before the members are destroyed, so the pointer is already null while world is
  // torn down and does not outlive the log it named.
  ~TemplateTest() override { test::TemplateRecorderLog() = nullptr; }
  std::vector<std::string> log;
  test::TestWorld world{test::Quiet()};
  test::TempAssets assets;
};

// One template that uses a field of each kind. Reference paths start below the root, so
// "Pieces/Second" leaves out "Board", and an empty path means the root itself. "Second" is
// inactive and the recorder on "Panel" is disabled, which the hook-order test depends on.
const char* kBoard = R"({
  "name": "Board", "tag": "Level",
  "transform": {"position": [1, 2, 3], "rotation": 45, "scale": [2, 3]},
  "components": [
    {"type": "TemplateTestHolder", "count": 4, "speed": 1.5, "flag": true, "label": "cat",
     "size": [3, 4], "offset": [1, 2, 3], "tint": "#FF000080",
     "target": {"ref": "Pieces/Second"},
     "peer": {"ref": "Pieces/First", "component": "TemplateTestHolder"},
     "root": {"ref": ""},
     "stops": [{"ref": "Pieces/First"}, {"ref": "Pieces/Second"}]},
    {"type": "TemplateTestRecorder"}
  ],
  "children": [
    {"name": "Pieces", "components": [{"type": "TemplateTestRecorder"}], "children": [
      {"name": "First", "components": [{"type": "TemplateTestHolder"}, {"type": "TemplateTestRecorder"}]},
      {"name": "Second", "active": false, "components": [{"type": "TemplateTestRecorder"}]}
    ]},
    {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "size": [-10, -20],
                               "position": [5, 6]},
     "components": [{"type": "TemplateTestRecorder", "enabled": false}]}
  ]
})";

TEST_F(TemplateTest, InstantiateBuildsTheTreeWithFieldsAndReferences) {
  auto tmpl = eng::ParseTemplate("Levels/Board.prefab", kBoard);
  ASSERT_TRUE(tmpl);
  auto* board = eng::Instantiate(tmpl);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->name, "Board");
  EXPECT_EQ(board->tag, "Level");
  EXPECT_EQ(board->scene(), eng::SceneManager::ActiveScene());
  auto* t = board->transform();
  EXPECT_EQ(t->localPosition(), (eng::Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(t->localRotation(), 45);
  // The template gives two scale values, [2, 3]; the missing z becomes 1, not 0.
  EXPECT_EQ(t->localScale(), (eng::Vec3{2, 3, 1}));
  auto* holder = board->GetComponent<TemplateTestHolder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->count, 4);
  EXPECT_FLOAT_EQ(holder->speed, 1.5f);
  EXPECT_TRUE(holder->flag);
  EXPECT_EQ(holder->label, "cat");
  EXPECT_EQ(holder->size, (eng::Vec2{3, 4}));
  EXPECT_EQ(holder->offset, (eng::Vec3{1, 2, 3}));
  // The last pair of digits in "#FF000080" is the alpha: 0x80 is 128, and 128/255 is about 0.502.
  EXPECT_NEAR(holder->tint.a, 128 / 255.f, 1e-3);
  auto* second = t->Find("Pieces/Second");
  auto* first = t->Find("Pieces/First");
  ASSERT_TRUE(first && second);
  // "Pieces/Second" serves twice: target gets the game object, while stops[1] gets the transform
  // of that same object.
  EXPECT_EQ(holder->target.get(), second->gameObject());
  EXPECT_EQ(holder->peer.get(), first->gameObject()->GetComponent<TemplateTestHolder>());
  EXPECT_EQ(holder->rootTransform.get(), t);
  ASSERT_EQ(holder->stops.size(), 2u);
  EXPECT_EQ(holder->stops[1].get(), second);
  // Being inactive does not hide an object from Find() or from references; both reached "Second"
  // above.
  EXPECT_FALSE(second->gameObject()->activeSelf());
  // "Panel" is described by "rect" in place of "transform", and that is what gives it a rect
  // transform.
  auto* panel = t->Find("Panel")->gameObject()->rectTransform();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->anchorMax, (eng::Vec2{1, 1}));
  EXPECT_EQ(panel->pivot, (eng::Vec2{0, 1}));
  EXPECT_EQ(panel->sizeDelta, (eng::Vec2{-10, -20}));
  EXPECT_EQ(panel->anchoredPosition, (eng::Vec2{5, 6}));
  EXPECT_FALSE(panel->gameObject()->GetComponent<TemplateTestRecorder>()->enabled());
}

TEST_F(TemplateTest, AnActiveTemplateWakesInTreeOrderAfterItsReferencesResolve) {
  auto tmpl = eng::ParseTemplate("Levels/Board.prefab", kBoard);
  auto* board = eng::Instantiate(tmpl);
  ASSERT_NE(board, nullptr);
  // Awake and OnEnable ran before Instantiate returned, parents first, skipping the inactive
  // "Second" and the disabled recorder of "Panel" (which wakes but is not enabled).
  EXPECT_EQ(log, (std::vector<std::string>{"Board.Awake", "Board.OnEnable", "Pieces.Awake", "Pieces.OnEnable",
                                           "First.Awake", "First.OnEnable", "Panel.Awake"}));
  auto* holder = board->GetComponent<TemplateTestHolder>();
  EXPECT_TRUE(holder->target) << "references are set before any hook";
  // Drops the waking hooks so that the next entry comes from the frame. Start is not part of
  // Instantiate; it waits for the first frame, beginning with the root.
  log.clear();
  world.StepFrames(1);
  EXPECT_EQ(log.front(), "Board.Start");
}

TEST_F(TemplateTest, AnInactiveTemplateStaysAsleep) {
  auto tmpl = eng::ParseTemplate("UI/Popup.prefab", R"({"name": "Popup", "active": false,
    "components": [{"type": "TemplateTestRecorder"}],
    "children": [{"name": "Body", "components": [{"type": "TemplateTestRecorder"}]}]})");
  auto* popup = eng::Instantiate(tmpl);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_TRUE(log.empty());
  // Frames alone must not wake an inactive tree, and no Start may slip in either.
  world.StepFrames(2);
  EXPECT_TRUE(log.empty());
  // Activating the root wakes the whole tree before SetActive returns. "Body" was active itself
  // and was held back only by its parent, so its hooks follow the parent's.
  popup->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"Popup.Awake", "Popup.OnEnable", "Body.Awake", "Body.OnEnable"}));
}

TEST_F(TemplateTest, InstantiateAtAPositionUnderAParent) {
  auto tmpl = eng::ParseTemplate("Effects/Spark.prefab", R"({"name": "Spark"})");
  auto* parent = GameObject::Create("Layer");
  parent->transform()->SetLocalPosition({10, 0, 0});
  // The given position is in world space even with a parent. The layer stands at x = 10, so a
  // world x of 12 becomes a local x of 2, while y stays 5.
  auto* spark = eng::Instantiate(tmpl, eng::Vec3{12, 5, 0}, parent->transform());
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->transform()->parent(), parent->transform());
  EXPECT_EQ(spark->transform()->position(), (eng::Vec3{12, 5, 0}));
  EXPECT_EQ(spark->transform()->localPosition(), (eng::Vec3{2, 5, 0}));
  auto* second = eng::Instantiate(tmpl);
  EXPECT_NE(second, spark) << "every copy is its own";
}

// One faulty template, the stage at which it must be refused, and a fragment of the message
// expected.
struct RefusalCase {
  const char* what;
  const char* text;
  bool refusedAtParse;  // else: parses, refused by Instantiate
  const char* expectedLine;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.what; }

// TemplateTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RefusalTest : public TemplateTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ARefusedTemplateBuildsNothingAndNamesFilePathAndReason) {
  const auto& c = GetParam();
  eng::LogCapture capture;
  // Counted before parsing, so a half-built root left behind in the scene would show up in the
  // comparison at the end.
  size_t rootsBefore = eng::SceneManager::ActiveScene()->RootObjects().size();
  auto tmpl = eng::ParseTemplate("Levels/Level_9.prefab", c.text);
  if (c.refusedAtParse) {
    EXPECT_FALSE(tmpl) << c.what;
  } else {
    ASSERT_TRUE(tmpl) << c.what;
    EXPECT_EQ(eng::Instantiate(tmpl), nullptr) << c.what;
    // Validating the same template again must give the reason that Instantiate logged.
    std::string reason = eng::ValidateTemplate(tmpl);
    EXPECT_NE(reason.find(c.expectedLine), std::string::npos) << reason;
  }
  // Applies to both stages, since a refusal while parsing has to be logged as well.
  EXPECT_TRUE(capture.Contains(c.expectedLine))
      << c.what << ": the log holds no line with \"" << c.expectedLine << "\"";
  EXPECT_EQ(eng::SceneManager::ActiveScene()->RootObjects().size(), rootsBefore);
  // Several cases put a recorder on an object that is itself valid, so this would fail if the good
  // part of a template woke before the fault was found.
  EXPECT_TRUE(log.empty()) << "no hook of a refused template runs";
}

// The expected lines have the form file, object path, reason. Where the text fails before any
// object is known, the path part is empty, hence the ": :" in the first two. Faults in structure
// and unknown types are caught while parsing; references are checked later, against the whole
// tree.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    ::testing::Values(
        RefusalCase{"bad JSON", R"({"name": "Level_9", "children": [})", true,
                    "Levels/Level_9.prefab: : invalid JSON"},
        RefusalCase{"not an object", R"([1, 2])", true,
                    "Levels/Level_9.prefab: : a template should be a JSON object"},
        RefusalCase{"unknown component", R"({"name": "Level_9", "children": [{"name": "Layer",
           "components": [{"type": "TemplateTestRecorder"}, {"type": "Wobbler"}]}]})",
                    true, "Levels/Level_9.prefab: Level_9/Layer: unknown component type \"Wobbler\""},
        RefusalCase{"missing reference",
                    R"({"name": "Level_9", "components": [{"type": "TemplateTestRecorder"}],
           "children": [{"name": "Target", "components": [{"type": "TemplateTestHolder",
           "target": {"ref": "Sticker"}}]}]})",
                    false, "Levels/Level_9.prefab: Level_9/Target: reference \"Sticker\" does not resolve"},
        RefusalCase{
            "reference to a missing component", R"({"name": "Level_9", "children": [
           {"name": "Sticker"},
           {"name": "Target", "components": [{"type": "TemplateTestHolder",
             "peer": {"ref": "Sticker", "component": "TemplateTestHolder"}}]}]})",
            false,
            "Levels/Level_9.prefab: Level_9/Target: reference \"Sticker\" does not resolve: the object "
            "has no TemplateTestHolder"},
        RefusalCase{"a reference that is not one", R"({"name": "Level_9", "components": [{"type":
           "TemplateTestHolder", "target": 12}]})",
                    false, "Levels/Level_9.prefab: Level_9: reference 12 should be"},
        RefusalCase{"components not a list",
                    R"({"name": "Level_9", "components": {"type": "TemplateTestHolder"}})", true,
                    "Levels/Level_9.prefab: Level_9: \"components\" should be a list"}),
    test::CaseName());

TEST_F(TemplateTest, ValidateReportsWithoutLogging) {
  auto tmpl = eng::ParseTemplate("Levels/Level_9.prefab", R"({"name": "Root", "components": [
    {"type": "TemplateTestHolder", "target": {"ref": "Nowhere"}}]})");
  ASSERT_TRUE(tmpl);
  eng::LogCapture capture;
  // Gives the reason back to the caller and writes nothing, so a template can be checked without
  // filling the log. An empty string means that it is valid.
  std::string reason = eng::ValidateTemplate(tmpl);
  EXPECT_EQ(
      reason,
      "Levels/Level_9.prefab: Root: reference \"Nowhere\" does not resolve: no such object in the template");
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(eng::ValidateTemplate(eng::ParseTemplate("ok", R"({"name": "Fine"})")), "");
}

TEST_F(TemplateTest, AFieldOfTheWrongTypeIsLoggedAndKeepsItsDefault) {
  eng::LogCapture capture;
  auto tmpl = eng::ParseTemplate("UI/Counter.prefab", R"({"name": "Counter", "components": [
    {"type": "TemplateTestHolder", "count": "four", "speed": 2.5, "size": [1]}]})");
  // Unlike an unknown type or a broken reference, a wrong field value does not refuse the
  // template. The object is built, the bad fields "count" and "size" are logged, and "speed" is
  // still read although it comes after a bad one.
  auto* o = eng::Instantiate(tmpl);
  ASSERT_NE(o, nullptr);
  auto* holder = o->GetComponent<TemplateTestHolder>();
  EXPECT_EQ(holder->count, 0);
  EXPECT_FLOAT_EQ(holder->speed, 2.5f);
  EXPECT_TRUE(capture.Contains("UI/Counter.prefab: Counter: field \"count\" should be an integer"));
  EXPECT_TRUE(capture.Contains("field \"size\""));
}

TEST_F(TemplateTest, LoadTemplateIsCachedByPathAndReadsNestedTemplates) {
  assets.Write("Effects/Star.prefab", R"({"name": "Star"})");
  assets.Write("Effects/Burst.prefab", R"({"name": "Burst", "components": [
    {"type": "TemplateTestHolder", "nested": "Effects/Star.prefab"}]})");
  // The two spellings must lead to the same cached template: the extension is added when it is
  // missing, and path holds the full form.
  auto a = eng::LoadTemplate("Effects/Burst");
  auto b = eng::LoadTemplate("Effects/Burst.prefab");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->path, "Effects/Burst.prefab");
  auto* burst = eng::Instantiate(a);
  ASSERT_NE(burst, nullptr);
  auto nested = burst->GetComponent<TemplateTestHolder>()->nested;
  ASSERT_TRUE(nested);
  // Nested templates go through the same cache, so the field and a direct load give the same
  // template.
  EXPECT_EQ(nested, eng::LoadTemplate("Effects/Star.prefab"));
  // Capturing starts here so that the line found below comes from the failed load.
  eng::LogCapture capture;
  EXPECT_FALSE(eng::LoadTemplate("Effects/Nothing"));
  EXPECT_TRUE(capture.Contains("Effects/Nothing"));
  // A failed load gives null, and passing that straight on must give null again instead of
  // crashing.
  EXPECT_EQ(eng::Instantiate(nullptr), nullptr);
}

TEST_F(TemplateTest, AMissingNestedTemplateRefusesTheTemplate) {
  eng::LogCapture capture;
  // The capture is opened before parsing, so the message counts whichever step logs it. The
  // message also matters because Instantiate returns null for a null template too; it ties this
  // null to the nested file that does not exist.
  auto tmpl = eng::ParseTemplate("Effects/Burst.prefab", R"({"name": "Burst", "components": [
    {"type": "TemplateTestHolder", "nested": "Effects/Gone.prefab"}]})");
  EXPECT_EQ(eng::Instantiate(tmpl), nullptr);
  EXPECT_TRUE(capture.Contains("Effects/Burst.prefab: Burst: template \"Effects/Gone.prefab\""));
}

TEST_F(TemplateTest, RegistryKnowsRegisteredTypes) {
  EXPECT_TRUE(eng::ComponentRegistry::Has("TemplateTestHolder"));
  EXPECT_FALSE(eng::ComponentRegistry::Has("Wobbler"));
  auto* o = GameObject::Create("Host");
  // An unknown name gives null, so callers have to check the result before using it.
  EXPECT_EQ(eng::ComponentRegistry::Create("Wobbler", *o), nullptr);
  auto* c = eng::ComponentRegistry::Create("TemplateTestHolder", *o);
  // The created component is already attached to the host, where GetComponent finds the same
  // object.
  EXPECT_EQ(c, o->GetComponent<TemplateTestHolder>());
}

}  // namespace
