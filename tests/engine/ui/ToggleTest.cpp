#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace sc {
namespace {

class ToggleTest : public test::UiFixture {
 protected:
  // Three toggles in a row at x = 100, 200, 300, each logging "<name>=<on>" on change.
  void MakeGroup(bool allowSwitchOff) {
    group = canvasObject->AddComponent<ToggleGroup>();
    group->allowSwitchOff(allowSwitchOff);
    for (int i = 0; i < 3; ++i) {
      std::string name = "t" + std::to_string(i);
      Toggle* t = BoxWith<Toggle>(name, canvasObject, {100.f + 100.f * i, 100}, {80, 80});
      GameObject* check = Box(name + "check", t->gameObject(), {40, 40}, {40, 40});
      t->graphic(check->GetComponent<Image>());
      t->group(group);
      t->onValueChanged.AddListener(
          [this, name](bool on) { changes.push_back(name + "=" + (on ? "1" : "0")); });
      toggles.push_back(t);
    }
  }
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, SwitchingOneOnSwitchesTheOthersOff) {
  MakeGroup(false);
  Frames(1);  // the group's Start switches the first on
  EXPECT_TRUE(toggles[0]->isOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"t0=1"}));
  changes.clear();
  input->Tap({300, 100});
  EXPECT_EQ(changes, (std::vector<std::string>{"t0=0", "t2=1"}));
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
  // Set from code: same rule.
  changes.clear();
  toggles[1]->isOn(true);
  EXPECT_EQ(changes, (std::vector<std::string>{"t2=0", "t1=1"}));
}

TEST_F(ToggleTest, OnToggleStaysOnUnlessTheGroupAllowsSwitchOff) {
  MakeGroup(false);
  Frames(1);
  input->Tap({100, 100});
  EXPECT_TRUE(toggles[0]->isOn());
  group->allowSwitchOff(true);
  input->Tap({100, 100});
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, GraphicIsShownWhileOn) {
  MakeGroup(true);
  Frames(1);
  EXPECT_FALSE(group->AnyTogglesOn());  // switching off allowed: nothing forced on
  Graphic* check = toggles[1]->graphic();
  EXPECT_FALSE(check->enabled());
  input->Tap({200, 100});  // the tap lands on the check mark's parent toggle
  EXPECT_TRUE(check->enabled());
  toggles[1]->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check->enabled());
  EXPECT_EQ(changes, (std::vector<std::string>{"t1=1"}));
}

TEST_F(ToggleTest, LooseToggleFlipsAndDisabledGroupMemberLeavesTheGroup) {
  Toggle* loose = BoxWith<Toggle>("loose", canvasObject, {600, 100}, {80, 80});
  input->Tap({600, 100});
  EXPECT_TRUE(loose->isOn());
  input->Tap({600, 100});
  EXPECT_FALSE(loose->isOn());

  MakeGroup(false);
  Frames(1);
  toggles[2]->gameObject()->SetActive(false);
  EXPECT_EQ(group->toggles().size(), 2u);
  toggles[1]->isOn(true);
  toggles[2]->SetIsOnWithoutNotify(true);  // not in the group while inactive
  EXPECT_TRUE(toggles[1]->isOn());
  // Coming back on while another is on: it joins switched off.
  toggles[2]->gameObject()->SetActive(true);
  EXPECT_FALSE(toggles[2]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
}

}  // namespace
}  // namespace sc
