/*
 * Checks focus movement among selectables, first as plain geometry and then on live UI. The
 * NavigationChooseTest cases hand rectangles to Navigation::Choose and compare the position it
 * returns. The fixture tests build buttons, call Move and Submit, and read back the focused
 * object's name and the names of the buttons clicked. While no ring is visible, the first Move or
 * Submit only shows it, so many tests spend one call on that before the call that counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace sc {
namespace {

using D = MoveDirection;

// A 3 x 3 grid of 180 x 80 boxes on a 200 x 100 pitch, and one wide box under it:
//
//   0 1 2
//   3 4 5
//   6 7 8
//   9 9 9
Rect Cell(int index) {
  // The width is two pitches plus one box, 2 * 200 + 180 = 580, so the wide box ends level with
  // the third column.
  if (index == 9) return Rect(0, -100, 580, 80);
  // Rows count downwards while y grows upwards. Index 5 is column 2, row 1, which gives x = 400
  // and y = 200 - 100 = 100.
  return Rect(200.f * (index % 3), 200.f - 100.f * (index / 3), 180, 80);  // y up
}

TEST(NavigationChooseTest, EachDirectionPicksTheNearestBoxThatWay) {
  struct Case {
    int from;
    D direction;
    int expected;  // -1: nothing lies that way
  } cases[] = {
      {4, D::Up, 1},     {4, D::Down, 7}, {4, D::Left, 3},  {4, D::Right, 5},  {0, D::Right, 1},
      {0, D::Down, 3},   {0, D::Up, -1},  {0, D::Left, -1}, {2, D::Right, -1}, {3, D::Up, 0},
      {5, D::Left, 4},   {8, D::Up, 5},   {6, D::Down, 9},  {7, D::Down, 9},   {8, D::Down, 9},
      {9, D::Down, -1},  {9, D::Up, 7},  // from the wide box, straight up lands on the middle
                                         // column
      {9, D::Right, -1},
  };
  for (const Case& c : cases) {
    std::vector<Rect> others;
    std::vector<int> indices;
    for (int i = 0; i < 10; ++i) {
      // The starting box is left out, which shifts the later positions: from 4, box 5 sits at
      // position 4 of others. indices turns the position back into a box number.
      if (i == c.from) continue;
      others.push_back(Cell(i));
      indices.push_back(i);
    }
    const int chosen = Navigation::Choose(Cell(c.from), c.direction, others);
    const int got = chosen < 0 ? -1 : indices[static_cast<size_t>(chosen)];
    EXPECT_EQ(got, c.expected) << "from " << c.from << " direction "
                               << static_cast<int>(c.direction);
  }
}

TEST(NavigationChooseTest, ARowSlightlyOffsetStillBeatsADiagonal) {
  // From the left box, "right" prefers the box a little lower on the same row over one that
  // is nearer in x but a whole row up.
  const Rect from(0, 0, 100, 50);
  // The first box is 50 away in x but spans y 80 to 130, clear of the start's 0 to 50. The second
  // is 120 away, yet its y range of -10 to 40 overlaps the start, and that wins.
  const std::vector<Rect> others{Rect(150, 80, 100, 50), Rect(220, -10, 100, 50)};
  EXPECT_EQ(Navigation::Choose(from, D::Right, others), 1);
}

class NavigationTest : public test::UiFixture {
 protected:
  Button* AddButton(const std::string& name, GameObject* parent, Vector2 center,
                    Vector2 size = {180, 80}) {
    auto* b = BoxWith<Button>(name, parent, center, size);
    // name is captured by value, because a caller passing a literal leaves only a temporary string
    // behind the reference.
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  // Gives "none" when there is no focused selectable, so a hidden ring can be compared like a
  // name.
  static std::string FocusedName() {
    Selectable* s = Navigation::focused();
    return s ? s->gameObject()->name() : "none";
  }
  std::vector<std::string> clicks;
};

TEST_F(NavigationTest, FirstPressShowsTheFocusThenArrowsMoveItAndSubmitClicksOnce) {
  AddButton("left", canvasObject, {300, 300});
  AddButton("right", canvasObject, {600, 300});
  EXPECT_EQ(FocusedName(), "none") << "no ring before a key is pressed";

  // Returns true although nothing is clicked: showing the ring already uses up the key press.
  EXPECT_TRUE(Navigation::Submit());
  EXPECT_TRUE(clicks.empty()) << "the first submit only shows the focus";
  EXPECT_EQ(FocusedName(), "left");

  EXPECT_TRUE(Navigation::Move(D::Right));
  EXPECT_EQ(FocusedName(), "right");
  EXPECT_TRUE(Navigation::Move(D::Right));
  EXPECT_EQ(FocusedName(), "right") << "nothing further right: the focus stays";

  EXPECT_TRUE(Navigation::Submit());
  ASSERT_EQ(clicks, std::vector<std::string>{"right"});
  // A further frame must end the press without clicking a second time.
  Frames(1);
  EXPECT_EQ(clicks.size(), 1u);
  auto* right = canvasObject->transform()->Find("right")->gameObject()->GetComponent<Button>();
  EXPECT_EQ(right->currentSelectionState(), Selectable::SelectionState::Normal)
      << "the press was released";
}

TEST_F(NavigationTest, HiddenDisabledAndCoveredButtonsAreSkipped) {
  AddButton("a", canvasObject, {100, 300});
  AddButton("hidden", canvasObject, {300, 300})->gameObject()->SetActive(false);
  AddButton("disabled", canvasObject, {500, 300})->interactable(false);
  GameObject* grouped = Box("Group", canvasObject, {700, 300}, {200, 100}, false);
  grouped->AddComponent<CanvasGroup>()->interactable(false);
  // The centre is relative to the group, so this button sits in its middle at 700, 300. It is
  // interactable itself and is skipped only because of the group.
  AddButton("ingroup", grouped, {100, 50});
  AddButton("covered", canvasObject, {900, 300});
  Box("Cover", canvasObject, {900, 300}, {200, 100});  // a later sibling draws over it
  AddButton("b", canvasObject, {1100, 300});

  std::vector<std::string> names;
  for (Selectable* s : Navigation::Candidates()) names.push_back(s->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));

  Navigation::Move(D::Right);  // shows the ring on "a"
  // One step goes from x 100 to x 1100, past the four buttons in between that cannot take the
  // focus.
  Navigation::Move(D::Right);
  EXPECT_EQ(FocusedName(), "b");
}

TEST_F(NavigationTest, APopUpTakesTheFocusToItsDefaultAndGivesItBackWhenItCloses) {
  AddButton("back", canvasObject, {100, 650});
  AddButton("play", canvasObject, {640, 200})->focusPriority(1);
  // The direction does not matter on this first call: it shows the default, which is "play" by
  // priority although "back" was added first.
  Navigation::Move(D::Down);
  EXPECT_EQ(FocusedName(), "play") << "the highest priority is the default";
  Navigation::Move(D::Up);
  EXPECT_EQ(FocusedName(), "back");

  // The pop-up lives on a canvas above the screen, with a backdrop.
  GameObject* popUp = GameObject::Create("PopUps");
  popUp->AddComponent<RectTransform>();
  popUp->AddComponent<Canvas>()->sortingOrder(10);
  Box("Backdrop", popUp, {640, 360}, {1280, 720});
  AddButton("close", popUp, {900, 500});
  AddButton("yes", popUp, {640, 300})->focusPriority(2);
  // No key is pressed after the pop-up appears, so asking for the focus is enough to see it moved.
  EXPECT_EQ(FocusedName(), "yes");
  std::vector<std::string> names;
  for (Selectable* s : Navigation::Candidates()) names.push_back(s->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"close", "yes"}));
  Navigation::Move(D::Up);
  EXPECT_EQ(FocusedName(), "close");
  Navigation::Move(D::Up);
  EXPECT_EQ(FocusedName(), "close")
      << "the screen's back button behind the backdrop is out of reach";

  // The focus was on "back" before the pop-up opened, but closing it returns to the default, not
  // to that earlier button.
  popUp->SetActive(false);
  EXPECT_EQ(FocusedName(), "play") << "back on the screen, at its default";
}

TEST_F(NavigationTest, ANewScreenFocusesItsDefaultButAButtonAppearingLaterDoesNot) {
  AddButton("back", canvasObject, {100, 650});
  GameObject* first = Box("First", canvasObject, {640, 300}, {600, 200}, false);
  AddButton("next1", first, {300, 100})->focusPriority(1);
  GameObject* second = Box("Second", canvasObject, {640, 300}, {600, 200}, false);
  AddButton("next2", second, {300, 100})->focusPriority(1);
  second->SetActive(false);

  Navigation::Move(D::Up);  // shows the ring on next1
  Navigation::Move(D::Up);
  EXPECT_EQ(FocusedName(), "back");

  // Both screens switch before the focus is read. "back" stays usable throughout, so the focus
  // moves because of the new screen and not because its button was lost.
  first->SetActive(false);
  second->SetActive(true);
  EXPECT_EQ(FocusedName(), "next2") << "the new screen's default, although back stayed";

  Navigation::Move(D::Up);
  EXPECT_EQ(FocusedName(), "back");
  // Unlike next2, this button comes without a focusPriority of its own, and no other button goes
  // away.
  AddButton("watchAd", canvasObject, {1100, 650});
  EXPECT_EQ(FocusedName(), "back") << "an extra button showing up does not steal the focus";
}

TEST_F(NavigationTest, APointerHidesTheRingAndAPressedButtonBecomesTheSelection) {
  AddButton("a", canvasObject, {300, 300});
  AddButton("b", canvasObject, {600, 300});
  AddButton("c", canvasObject, {900, 300});
  Navigation::Move(D::Right);
  EXPECT_TRUE(Navigation::focusVisible());

  input->Tap({900, 300});
  EXPECT_FALSE(Navigation::focusVisible());
  EXPECT_EQ(FocusedName(), "none");
  EXPECT_EQ(clicks, std::vector<std::string>{"c"});

  // Hiding the ring kept the pressed button as the selection, so this first call shows "c" without
  // moving, and the next one steps to "b".
  Navigation::Move(D::Left);  // the ring comes back where the pointer pressed
  EXPECT_EQ(FocusedName(), "c");
  Navigation::Move(D::Left);
  EXPECT_EQ(FocusedName(), "b");
}

TEST_F(NavigationTest, TogglesAreNavigableAndSubmitFlipsThem) {
  AddButton("a", canvasObject, {300, 300});
  auto* toggle = BoxWith<Toggle>("t", canvasObject, {600, 300}, {80, 80});
  Navigation::Move(D::Right);
  Navigation::Move(D::Right);
  ASSERT_EQ(FocusedName(), "t");
  // The ring is already on the toggle, so each Submit flips it: off to on, then back to off.
  Navigation::Submit();
  EXPECT_TRUE(toggle->isOn());
  Navigation::Submit();
  EXPECT_FALSE(toggle->isOn());
}

TEST_F(NavigationTest, APlayScreenWithTouchControlsSuspendsNavigation) {
  AddButton("transform", canvasObject, {1100, 650});
  GameObject* stick = Box("Stick", canvasObject, {200, 200}, {300, 300});
  stick->AddComponent<Joystick>();
  EXPECT_TRUE(Navigation::suspended());
  // The button alone would be a candidate; the joystick on screen empties the list, and Move and
  // Submit then return false, leaving the key press unused.
  EXPECT_TRUE(Navigation::Candidates().empty());
  EXPECT_FALSE(Navigation::Move(D::Up));
  EXPECT_FALSE(Navigation::Submit());
  EXPECT_EQ(FocusedName(), "none");
  EXPECT_TRUE(clicks.empty());

  // A pop-up over the pads (its backdrop covers the stick) brings navigation back.
  GameObject* popUp = Box("PopUp", canvasObject, {640, 360}, {1280, 720});
  AddButton("ok", popUp, {640, 360});
  EXPECT_FALSE(Navigation::suspended());
  // The first call shows the ring on "ok" and the second clicks it, hence exactly one entry.
  Navigation::Submit();
  Navigation::Submit();
  EXPECT_EQ(clicks, std::vector<std::string>{"ok"});

  popUp->SetActive(false);
  EXPECT_TRUE(Navigation::suspended()) << "back to the play screen";
  EXPECT_EQ(FocusedName(), "none");
}

}  // namespace
}  // namespace sc
