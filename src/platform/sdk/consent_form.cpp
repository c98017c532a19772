/*
 * Builds the full-screen privacy form in code and hands the player's accept or decline to a single
 * callback. Open creates the canvas, attaches the form component and wires both buttons to Choose,
 * which destroys the form and then reports the choice. A file-wide reference tracks the open form,
 * so that callers can check for one before opening another.
 */
#include "platform/sdk/consent_form.h"

#include "platform/sdk/overlay_ui.h"
#include "platform/ui.h"

namespace eng::sdk {

namespace {
Ref<ConsentForm> g_current;
const Color kBrown{0.36f, 0.23f, 0.16f, 1};
const float kWindowBorder[4] = {88, 84, 88, 96};
const float kInnerBorder[4] = {48, 48, 48, 48};
const float kRibbonBorder[4] = {170, 40, 170, 66};
const float kButtonBorder[4] = {76, 68, 76, 76};
}  // namespace

GameObject* ConsentForm::Open(std::function<void(bool)> choice) {
  auto* root = ui::MakeOverlayCanvas("ConsentForm", 31000);
  auto* form = root->AddComponent<ConsentForm>();
  form->choice = std::move(choice);
  // Open does not look for an earlier form itself; SimulatedConsentSdk::ShowForm checks Current
  // first.
  g_current.Reset(form);

  auto* backdrop = ui::MakeChild(root, "Backdrop", {0, 0});
  ui::Stretch(backdrop);
  ui::AddImage(backdrop, "", {0.08f, 0.06f, 0.12f, 0.72f});

  auto* window = ui::MakeChild(root, "Window", {940, 1260}, {0, -20});
  ui::AddImage(window, "UI/Common/panel_window.png", {1, 1, 1, 1}, kWindowBorder);

  auto* ribbon = ui::MakeChild(window, "Ribbon", {860, 190}, {0, 640});
  ui::AddImage(ribbon, "UI/Common/ribbon_header.png", {1, 1, 1, 1}, kRibbonBorder);
  ui::AddText(ui::MakeChild(ribbon, "Title", {600, 110}, {0, 12}),
              ui::Localized("s_consent_title", "Your privacy"), 64, {1, 1, 1, 1}, true);

  auto* icon = ui::MakeChild(window, "Icon", {220, 220}, {0, 390});
  ui::AddImage(icon, "UI/Common/button_round_secondary.png");
  ui::AddImage(ui::MakeChild(icon, "Glyph", {170, 170}, {0, 4}), "UI/Icons/policy.png");

  auto* inner = ui::MakeChild(window, "Body", {800, 560}, {0, -30});
  ui::AddImage(inner, "UI/Common/panel_inner.png", {1, 1, 1, 1}, kInnerBorder);
  auto* text =
      ui::AddText(ui::MakeChild(inner, "Text", {720, 500}),
                  ui::Localized("s_consent_body",
                                "We show ads so that every picture stays free. With your consent, our "
                                "partners may use a device identifier to show ads that suit you and to "
                                "measure them. You can decline: you will still see ads, only less "
                                "personal ones."),
                  46, kBrown);
  text->wrap = true;
  text->minSize = 26;

  // The two buttons are 400 wide and their positions lie 410 apart (-205 and 205), which leaves a
  // gap of 10 between them.
  auto* accept = ui::MakeChild(window, "AcceptButton", {400, 150}, {-205, -450});
  ui::AddImage(accept, "UI/Common/button_primary.png", {1, 1, 1, 1}, kButtonBorder);
  ui::AddButton(accept, eng::Bind(form, [](ConsentForm& f) { f.Choose(true); }));
  ui::AddText(ui::MakeChild(accept, "Label", {340, 91}, {0, 2.5f}),
              ui::Localized("s_consent_accept", "Accept"), 56, {1, 1, 1, 1}, true);

  auto* decline = ui::MakeChild(window, "DeclineButton", {400, 150}, {205, -450});
  ui::AddImage(decline, "UI/Common/button_secondary.png", {1, 1, 1, 1}, kButtonBorder);
  ui::AddButton(decline, eng::Bind(form, [](ConsentForm& f) { f.Choose(false); }));
  ui::AddText(ui::MakeChild(decline, "Label", {340, 91}, {0, 2.5f}),
              ui::Localized("s_consent_decline", "Decline"), 56, {1, 1, 1, 1}, true);
  return root;
}

// Null while no form is open.
ConsentForm* ConsentForm::Current() { return g_current.get(); }

void ConsentForm::Choose(bool accepted) {
  // Only the first choice counts: further clicks, on either button, are ignored.
  if (chosen) return;
  chosen = true;
  // Moved to a local before Destroy, so the callback does not depend on the form's lifetime when
  // it is called below.
  auto done = std::move(choice);
  Destroy(gameObject());
  if (done) done(accepted);
}

void ConsentForm::OnDestroy() {
  // Clears the reference only if it still points here, so an old form going away cannot wipe out a
  // newer one.
  if (g_current.get() == this) g_current.Reset();
}

}  // namespace eng::sdk
