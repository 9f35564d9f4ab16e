// Every screen and pop-up at the screen shapes of phones and tablets: each label's text fits
// its box at its font size (a generous estimate of the default font's glyph widths, with word
// wrapping as the renderer does it), nothing lies off screen, no two buttons overlap and every
// button is at least kMinTouchTarget on its smaller side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "content/ui/Skin.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Core.h"
#include "game/core/Settings.h"
#include "game/modes/Success.h"
#include "game/shapes/Gameplay.h"
#include "game/ui/Dialogue.h"
#include "game/ui/PadPlace.h"
#include "game/ui/Pause.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/Shop.h"
#include "game/ui/WatchVideo.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

// One screen to lay out on. `pixels` goes to Canvas::screenSize and `name` starts the `where` text
// passed to Check, so a failure says which shape it happened on.
struct ScreenShape {
  const char* name;
  Vector2 pixels;
};
// All three are 1080 pixels high and differ only in width, with ratios of about 1.78, 2.17 and
// 1.33. A new row is picked up by each test that loops over the table.
const ScreenShape kShapes[] = {
    {"16:9", {1920, 1080}}, {"19.5:9", {2340, 1080}}, {"4:3", {1440, 1080}}};

// Widths in ems, on the wide side of the default font's (DejaVu Sans) glyphs.
float Ems(char c) {
  // The widest letters are tested before the general upper and lower case classes, which would
  // otherwise count W as 0.78 and m as 0.62 and let a label pass that is too long.
  if (c == 'm' || c == 'W') return 1.f;
  if (c == 'w' || c == 'M') return 0.86f;
  // The cast matters because the <cctype> functions are undefined for negative values, which a
  // plain char can hold for a non-ASCII byte.
  if (std::isupper(static_cast<unsigned char>(c))) return 0.78f;
  if (std::isdigit(static_cast<unsigned char>(c))) return 0.66f;
  if (c == ' ') return 0.33f;
  if (std::islower(static_cast<unsigned char>(c))) return 0.62f;
  // Punctuation ends up here. In the default C locale so does each byte of a UTF-8 character
  // outside ASCII, so a two-byte letter counts as one full em.
  return 0.5f;
}

// Adds up the ems and scales them by the font size, with a tenth more for bold. "Off" at size 20
// is 0.78 + 0.62 + 0.62 = 2.02 ems, so 40.4 units, or about 44.4 in bold.
float Width(const std::string& text, float size, bool bold) {
  float ems = 0;
  for (char c : text) ems += Ems(c);
  return ems * size * (bold ? 1.1f : 1.f);
}

// Lines the text takes in a box `width` wide, or -1 when a single word does not fit.
int Lines(const std::string& text, float width, float size, bool bold) {
  // Greedy wrapping: a line takes words until the next one would pass `width`. With size 10 and
  // width 30, "aaa" is 18.6 wide and "aaa bbb" is 40.5, so the answer is 2. An empty text gives 0.
  int lines = 0;
  std::stringstream paragraphs(text);
  std::string paragraph;
  // A blank paragraph still takes a line, so "a\n\nb" counts 3, but a newline at the very end adds
  // none because getline returns nothing after it.
  while (std::getline(paragraphs, paragraph, '\n')) {
    ++lines;
    std::stringstream words(paragraph);
    std::string word, line;
    while (words >> word) {
      // One word that is too wide settles the result for the whole text. It also guarantees that a
      // word moved to a fresh line below fits there.
      if (Width(word, size, bold) > width) return -1;
      const std::string longer = line.empty() ? word : line + " " + word;
      if (Width(longer, size, bold) > width) {
        ++lines;
        line = word;
      } else {
        line = longer;
      }
    }
  }
  return lines;
}

// True when `inner` lies within `outer`, edges included. The half unit of slack on each side keeps
// float rounding in the layout from failing a box that exactly fills the screen.
bool Inside(const Rect& inner, const Rect& outer) {
  const float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e &&
         inner.x + inner.width <= outer.x + outer.width + e &&
         inner.y + inner.height <= outer.y + outer.height + e;
}

// The rectangles must cross on both axes by more than half a unit, so neighbours that share an
// edge pass. If a ends at x = 100, b starting at 99.6 is still clear of it, while b starting at 99
// overlaps.
bool Overlap(const Rect& a, const Rect& b) {
  const float e = 0.5f;
  return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
         b.y + e < a.y + a.height;
}

// The walk starts at b's parent, so an object is not its own ancestor; Check tests for the same
// object separately.
bool IsAncestor(const GameObject* a, const GameObject* b) {
  for (const Transform* t = b->transform()->parent(); t; t = t->parent())
    if (t->gameObject() == a) return true;
  return false;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         " x " + std::to_string(r.height) + ")";
}

// The tests set a screen shape, bring up a screen and hand its root objects to Check, which
// measures the labels first and then the controls. Nothing here changes the layout, so what is
// open at the time of the call is what gets judged.
class ScreenLayoutTest : public test::UiFixture {
 protected:
  // Checks what is shown under `roots` (each root with its active descendants).
  static void Check(const std::vector<GameObject*>& roots, const std::string& where) {
    SCOPED_TRACE(where);
    // Collected over all the roots of one call, so a panel's buttons are also compared with those
    // of the info bar passed beside it.
    std::vector<Selectable*> buttons;
    for (GameObject* root : roots) {
      // An ASSERT leaves only Check and not the test that called it, so the remaining screens are
      // still measured after a missing root.
      ASSERT_NE(root, nullptr);
      Canvas* canvas = Canvas::RootCanvasOf(root);
      ASSERT_NE(canvas, nullptr) << root->name() << " is not on a canvas";
      // The limits and the boxes are both in canvas units, so they can be compared directly
      // whatever the pixel size of the screen.
      const Rect screen = RectTransform::CanvasRectOf(canvas->gameObject());
      for (Text* t : root->GetComponentsInChildren<Text>()) {
        if (!t->enabled()) continue;
        auto* rich = dynamic_cast<RichText*>(t);
        const std::string text = rich ? rich->plainText() : t->text();
        const Rect box = t->GetComponent<RectTransform>()->canvasRect();
        const std::string label = t->gameObject()->name() + " '" + text + "' in " + Describe(box);
        EXPECT_TRUE(Inside(box, screen)) << label << " is off the screen " << Describe(screen);
        // Lines returns 0 for an empty text, which the check below would report as a word that is
        // too wide. The position of the empty label's box has already been checked.
        if (text.empty()) continue;
        const float size = static_cast<float>(t->fontSize());
        const int lines = Lines(text, box.width, size, t->bold());
        EXPECT_GT(lines, 0) << label << ": a word is wider than the box";
        // A line is taken to be 1.17 times the font size high: two lines at size 30 need 70.2
        // units, so a box of 69.7 is the smallest that passes. With -1 lines the product is
        // negative, so only the check above fails.
        EXPECT_LE(lines * size * 1.17f, box.height + 0.5f)
            << label << ": " << lines << " lines do not fit";
      }
      for (Selectable* s : root->GetComponentsInChildren<Selectable>()) {
        if (!s->enabled()) continue;
        const Rect r = s->GetComponent<RectTransform>()->canvasRect();
        EXPECT_TRUE(Inside(r, screen)) << s->gameObject()->name() << " is off the screen";
        // A greyed button turns pressable later; a bar shown as a non-interactable slider
        // is a gauge, not a control.
        const bool pressable =
            dynamic_cast<Button*>(s) || dynamic_cast<Toggle*>(s) || s->interactable();
        // Only the size rule is limited to pressable controls. A gauge must still be on screen,
        // and it still joins the list for the overlap check.
        if (pressable)
          EXPECT_GE(std::min(r.width, r.height), content::skin::kMinTouchTarget - 0.5f)
              << s->gameObject()->name() << " is smaller than a finger: " << Describe(r);
        buttons.push_back(s);
      }
    }
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        GameObject* a = buttons[i]->gameObject();
        GameObject* b = buttons[j]->gameObject();
        // Two selectables on one object, or one nested in another, cover each other by
        // construction and are not counted as a clash.
        if (a == b || IsAncestor(a, b) || IsAncestor(b, a)) continue;
        EXPECT_FALSE(Overlap(a->GetComponent<RectTransform>()->canvasRect(),
                             b->GetComponent<RectTransform>()->canvasRect()))
            << a->name() << " overlaps " << b->name();
      }
  }
};

TEST_F(ScreenLayoutTest, MainMenuScreensAndPopUpsFitEveryScreenShape) {
  EnterWithPopUps("MainMenu");
  Core::Coins(9999999);  // the widest balance the bar is laid out for
  GameObject* bar = GameObject::Find("InfoBar");
  for (const ScreenShape& shape : kShapes) {
    Canvas::screenSize(shape.pixels);
    for (Panel::ID id : {Panel::ID::Home, Panel::ID::ModeSelection, Panel::ID::PlayerAssembly,
                         Panel::ID::PlayerUpgrade, Panel::ID::PackSelection, Panel::ID::Shop,
                         Panel::ID::CarSelection}) {
      Panel* p = Panel::Open(id, "");
      ASSERT_NE(p, nullptr);
      // The bar goes in with each panel so that overlaps between the two are found. Pop-ups below
      // are checked alone, so the screen beneath them does not count against them.
      Check({p->gameObject(), bar}, std::string(shape.name) + " " + detail::EnumToName(id));
    }
    // The loop above ended on another panel, so pack selection has to be opened again before its
    // right arrow can be used.
    Panel::Open(Panel::ID::PackSelection, "");
    GameObject::Find("btn_PackRight")->GetComponent<Button>()->onClick.Invoke();
    Check({Panel::active()->gameObject(), bar}, std::string(shape.name) + " the second pack");
    for (int tab = 1; tab < 3; ++tab) {
      Shop::Show(tab, Panel::active());
      Check({Panel::active()->gameObject(), bar}, std::string(shape.name) + " shop tab");
    }
    for (PopUp::ID id : {PopUp::ID::Message, PopUp::ID::Dialogue, PopUp::ID::WatchVideo,
                         PopUp::ID::RateUs, PopUp::ID::Unlock, PopUp::ID::Exit}) {
      PopUp* p = PopUp::Open(id);
      ASSERT_NE(p, nullptr);
      Check({p->gameObject()}, std::string(shape.name) + " " + detail::EnumToName(id));
    }
    // The longest texts the game writes into the message and dialogue pop-ups.
    Dialogue::Show(
        "OOPS!", "You don't have sufficient diamonds to unlock this pack\nBuy more from the shop?",
        {});
    Check({PopUp::active()->gameObject()}, std::string(shape.name) + " shortage question");
    // The same pop-up stays open from here to the end of the pass; the loops below only rewrite
    // its title and text and measure it again.
    PopUp* message = PopUp::Open(PopUp::ID::Message);
    message->Title->text("Freeplay for VIP");
    message->Desc->text("Congratulations!\n You have unlocked the Freeplay mode!");
    Check({message->gameObject()}, std::string(shape.name) + " Freeplay message");
    // The texts come from the shop's own functions, so a change of wording there is measured here
    // without touching the test.
    for (PurchaseOutcome outcome :
         {PurchaseOutcome::Purchased, PurchaseOutcome::Failed, PurchaseOutcome::Cancelled}) {
      PurchaseResult result;
      result.outcome = outcome;
      result.message = "the payment was declined";
      message->Title->text(Shop::OutcomeTitle(result));
      message->Desc->text(Shop::OutcomeText(result, 100000, 3500));
      Check({message->gameObject()},
            std::string(shape.name) + " shop message " + detail::EnumToName(outcome));
    }
    for (auto [title, text] : {std::pair{WatchVideo::kNoVideoTitle, WatchVideo::kNoVideoText},
                               std::pair{WatchVideo::kNoRewardTitle, WatchVideo::kNoRewardText}}) {
      message->Title->text(title);
      message->Desc->text(text);
      Check({message->gameObject()}, std::string(shape.name) + " " + title);
    }
    // Closes the last pop-up before the next shape opens its panels.
    PopUp::Open(PopUp::ID::None);
  }
}

TEST_F(ScreenLayoutTest, PlayingAndOpeningScreensFitEveryScreenShape) {
  EnterWithPopUps("Gameplay");
  for (const ScreenShape& shape : kShapes) {
    Canvas::screenSize(shape.pixels);
    for (Panel::ID id : {Panel::ID::Pause, Panel::ID::Success, Panel::ID::Fail}) {
      Panel* p = Panel::Open(id, "");
      ASSERT_NE(p, nullptr);
      // Show has to come after the panel is opened and before Check, so that the labels are
      // measured with these figures in them.
      if (id == Panel::ID::Success) Success::Show(9999999, 4);
      Check({p->gameObject()}, std::string(shape.name) + " " + detail::EnumToName(id));
    }
  }
  Panel::Open(Panel::ID::None, "");
  for (const char* scene : {"Desert", "Splash"}) {
    Enter(scene);
    for (const ScreenShape& shape : kShapes) {
      Canvas::screenSize(shape.pixels);
      // No panel is opened in these two scenes; everything active under the menu's canvas is
      // measured as one screen.
      Check({Menu::Inst()->transform()->Find("Canvas")->gameObject()},
            std::string(shape.name) + " " + scene);
    }
  }
}

TEST_F(ScreenLayoutTest, SettingsScreenAndLayoutEditorFitEveryScreenShape) {
  for (const char* scene : {"MainMenu", "Gameplay"}) {
    EnterWithPopUps(scene);
    // In the playing scene the settings are opened over the pause screen, while in the main menu
    // they open directly.
    if (std::string(scene) == "Gameplay") Pause::Show(false);
    ASSERT_TRUE(SettingsMenu::Open());
    SettingsMenu* menu = SettingsMenu::Inst();
    for (const ScreenShape& shape : kShapes) {
      Canvas::screenSize(shape.pixels);
      // Check sees active objects only, so the editor is off while the screen is measured and on
      // for its own turn. The next shape switches it off again.
      menu->layoutEditor->SetActive(false);
      Check({menu->screen.get()}, std::string(shape.name) + " settings in " + scene);
      menu->layoutEditor->SetActive(true);
      Check({menu->layoutEditor.get()}, std::string(shape.name) + " layout editor in " + scene);
    }
    Canvas::screenSize(Vector2{1280, 720});
    // The editor is still showing after the loop, so the first Back closes it and the second
    // closes the settings.
    SettingsMenu::Back();
    SettingsMenu::Back();
  }
}

// Every control a finger presses on the settings screen, the layout editor and the pads is at
// least kMinTouchTarget on both sides at the reference screen (9 mm on a 6-inch phone), at the
// smallest control size the player can choose.
TEST_F(ScreenLayoutTest, SettingsAndPadControlsAreComfortableTouchTargets) {
  EnterWithPopUps("Gameplay");
  Pause::Show(false);
  ASSERT_TRUE(SettingsMenu::Open());
  SettingsMenu* menu = SettingsMenu::Inst();
  // Stricter than Check: each active selectable must reach the minimum size, including disabled
  // ones and those Check would let through as gauges.
  auto checkAll = [](GameObject* root, const std::string& where) {
    for (Selectable* s : root->GetComponentsInChildren<Selectable>()) {
      const Rect r = s->GetComponent<RectTransform>()->canvasRect();
      EXPECT_GE(std::min(r.width, r.height), content::skin::kMinTouchTarget - 0.5f)
          << where << ": " << s->gameObject()->name() << " is " << Describe(r);
    }
  };
  checkAll(menu->screen.get(), "settings");
  menu->layoutEditor->SetActive(true);
  checkAll(menu->layoutEditor.get(), "layout editor");
  SettingsMenu::Back();
  SettingsMenu::Back();
  Tap("btn_Resume");
  Settings::ControlSize(Settings::kControlSize.min);
  // The pads take up a new control size when a frame runs, so measuring without this one would see
  // the old size.
  Frames(1);
  // The `true` includes inactive objects, so a pad that is not on show at the moment is measured
  // too. Places without a Selectable are not pressed and may be smaller.
  for (PadPlace* place : Gameplay::Inst()->GetComponentsInChildren<PadPlace>(true)) {
    if (!place->GetComponent<Selectable>()) continue;
    const Vector2 size = place->GetComponent<RectTransform>()->sizeDelta();
    EXPECT_GE(std::min(size.x, size.y), content::skin::kMinTouchTarget)
        << place->pad << "/" << place->button;
  }
  Settings::ControlSize(1.f);
}

}  // namespace
}  // namespace sc
