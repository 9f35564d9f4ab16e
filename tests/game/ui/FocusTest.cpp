// Keyboard and gamepad focus on the game's own menus and pop-ups: every button a finger can
// press is in the focus set, and the arrows reach each of them from the one focused first, at
// the screen shapes of phones and tablets.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

// The name only labels failures; w and h are in pixels.
struct Shape {
  const char* name;
  int w, h;
};
// The height stays at 720 and the width sets the ratio: 1560 / 720 = 2.17 = 19.5 / 9, and 960 /
// 720 = 1.33 = 4 / 3.
constexpr Shape kShapes[] = {{"16:9", 1280, 720}, {"19.5:9", 1560, 720}, {"4:3", 960, 720}};

// Compares two sets for whatever is on screen: the controls a tap would press, and the controls a
// walk with the arrow keys arrives at. The second has to contain the first, so a button added to a
// menu is covered without being listed here.
class FocusTest : public test::UiFixture {
 protected:
  // The resolution is static and outlives a test, so the last shape tried would otherwise leak
  // into the next one.
  void TearDown() override {
    Screen::SetResolution(1280, 720);
    UiFixture::TearDown();
  }
  // Screen and canvas each hold a size and both must be told. The caller lets a frame pass before
  // it looks at positions.
  static void Resize(const Shape& s) {
    Screen::SetResolution(s.w, s.h);
    Canvas::screenSize(Vector2{static_cast<float>(s.w), static_cast<float>(s.h)});
  }

  // The buttons and toggles under `roots` that a tap at their centre presses.
  static std::set<Selectable*> Tappable(const std::vector<GameObject*>& roots) {
    std::set<Selectable*> out;
    for (GameObject* root : roots)
      for (Selectable* s : root->GetComponentsInChildren<Selectable>()) {
        if (!dynamic_cast<Button*>(s) && !dynamic_cast<Toggle*>(s)) continue;
        if (!s->enabled() || !s->IsInteractable()) continue;
        // Asking what a press at the centre would hit leaves out controls that are covered by
        // something else, which a finger could not use either.
        const Vector2 centre = s->GetComponent<RectTransform>()->screenRect().center();
        if (EventSystem::PressTargetAt(centre) == s->gameObject()) out.insert(s);
      }
    return out;
  }

  // Every selectable the arrows reach from the first focus.
  static std::set<Selectable*> Reached() {
    // A breadth-first walk: each control taken from the queue is tried in all four directions, and
    // any new one found is queued. It ends because a control is expanded only once.
    std::set<Selectable*> seen;
    std::vector<Selectable*> all = Navigation::Candidates();
    if (all.empty()) return seen;
    Navigation::Select(nullptr, false);
    Navigation::Move(MoveDirection::Down);  // shows the ring on the default button
    std::deque<Selectable*> todo;
    if (Selectable* first = Navigation::focused()) todo.push_back(first);
    while (!todo.empty()) {
      Selectable* s = todo.front();
      todo.pop_front();
      // A control can be queued by several neighbours before its turn comes; the later copies are
      // dropped here.
      if (!seen.insert(s).second) continue;
      for (MoveDirection d :
           {MoveDirection::Left, MoveDirection::Right, MoveDirection::Up, MoveDirection::Down}) {
        // The previous move may have carried the focus away, so every direction starts from s
        // again.
        Navigation::Select(s, true);
        Navigation::Move(d);
        // If the move leads nowhere and the focus stays on s, s is already in seen and is not
        // queued again.
        if (Selectable* next = Navigation::focused(); next && !seen.count(next))
          todo.push_back(next);
      }
    }
    return seen;
  }

  static void Check(const std::vector<GameObject*>& roots, const std::string& where) {
    SCOPED_TRACE(where);
    // Taken before the walk starts to move the focus about.
    const std::vector<Selectable*> candidates = Navigation::Candidates();
    const std::set<Selectable*> focusable(candidates.begin(), candidates.end());
    const std::set<Selectable*> reached = Reached();
    for (Selectable* s : Tappable(roots)) {
      EXPECT_TRUE(focusable.count(s)) << s->gameObject()->name() << " cannot take the focus";
      EXPECT_TRUE(reached.count(s)) << s->gameObject()->name() << " is never reached by arrows";
    }
    // Without this a screen with no usable button would pass, as the loop above would have nothing
    // to check.
    EXPECT_FALSE(reached.empty()) << "nothing to focus";
  }
};

TEST_F(FocusTest, ArrowsReachEveryButtonOfTheMenusAndPopUpsAtEveryShape) {
  EnterWithPopUps("MainMenu");
  // The bar is passed along with every panel, since its buttons are on screen together with the
  // panel's.
  GameObject* bar = GameObject::Find("InfoBar");
  for (const Shape& shape : kShapes) {
    Resize(shape);
    Frames(1);
    for (Panel::ID id : {Panel::ID::Home, Panel::ID::ModeSelection, Panel::ID::PlayerAssembly,
                         Panel::ID::PlayerUpgrade, Panel::ID::PackSelection, Panel::ID::Shop,
                         Panel::ID::CarSelection}) {
      Panel* p = Panel::Open(id, "");
      ASSERT_NE(p, nullptr);
      Frames(1);
      Check({p->gameObject(), bar}, std::string(shape.name) + " " + detail::EnumToName(id));
    }
    Panel::Open(Panel::ID::PackSelection, "");
    Frames(1);
    // Moves on to another pack, whose page is checked as a state of its own.
    Tap("btn_PackRight");
    Check({Panel::active()->gameObject(), bar}, std::string(shape.name) + " a pack to buy");
    for (PopUp::ID id : {PopUp::ID::Message, PopUp::ID::Dialogue, PopUp::ID::WatchVideo,
                         PopUp::ID::RateUs, PopUp::ID::Unlock, PopUp::ID::Exit}) {
      PopUp* p = PopUp::Open(id);
      ASSERT_NE(p, nullptr);
      Frames(1);
      Check({p->gameObject()}, std::string(shape.name) + " " + detail::EnumToName(id));
      // Nothing behind a pop-up takes the focus.
      for (Selectable* s : Navigation::Candidates())
        EXPECT_TRUE(s->transform()->IsChildOf(*p->transform()))
            << s->gameObject()->name() << " behind the " << detail::EnumToName(id);
    }
    // Closes the last pop-up, which would otherwise keep the focus to itself while the next
    // shape's panels are checked.
    PopUp::Open(PopUp::ID::None);
    Frames(1);
  }
}

TEST_F(FocusTest, SubmitPressesTheFocusedPackButtonAsATapWould) {
  EnterWithPopUps("MainMenu");
  Panel::Open(Panel::ID::PackSelection, "");
  Frames(1);
  auto* right = GameObject::Find("btn_PackRight")->GetComponent<Selectable>();
  int clicks = 0;
  // Counts on the button's own onClick, the event a tap raises, so exactly one click shows that
  // Submit neither misses nor doubles it.
  dynamic_cast<Button*>(right)->onClick.AddListener([&clicks] { ++clicks; });
  Navigation::Select(right, true);
  EXPECT_TRUE(Navigation::Submit());
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace sc
