#pragma once
// The robot upgrade screen, one button away from the assembly screen. Four part buttons pick
// the worn part to show; the upgrade button (the panel's btn_Next) raises it one level and
// charges the price it shows, which is always the next level's price. A short balance changes
// nothing and says so; a part at its last level shows no price and no upgrade button.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/customisation/Robot.h"
#include "game/ui/Panel.h"

namespace sc {

class PlayerUpgrade : public Panel {
  SC_OBJECT(PlayerUpgrade, Panel)

  using Type = Robot::Part::Type;

  std::vector<Ref<Button>> buttons;  // one per type, in type order
  Ref<Slider> spec;                  // rating of the shown part at its level
  Ref<Text> txtUpgrade;              // next level's price; its parent is the price tag
  Ref<Text> txtPart;                 // the part, its robot and its level
  Ref<Text> txtMessage;
  Ref<GameObject> UpgradePointer;
  std::vector<std::string> robotNames;  // position = robot index
  // The picture of the shown part: its type's icon in its robot's colour.
  Ref<Image> img;
  std::vector<Sprite> icons;        // one per type
  std::vector<Color> robotColours;  // position = robot index
  Ref<Transform> robot;             // the display model, when the scene has one

  static void Reflect(Reflector<PlayerUpgrade>& r) {
    r.Field("buttons", &PlayerUpgrade::buttons)
        .Field("spec", &PlayerUpgrade::spec)
        .Field("txtUpgrade", &PlayerUpgrade::txtUpgrade)
        .Field("txtPart", &PlayerUpgrade::txtPart)
        .Field("txtMessage", &PlayerUpgrade::txtMessage)
        .Field("UpgradePointer", &PlayerUpgrade::UpgradePointer)
        .Field("img", &PlayerUpgrade::img)
        .Field("robot", &PlayerUpgrade::robot);
  }

  PlayerUpgrade() { UseHooks(kUpdate); }

  ID id() const override { return ID::PlayerUpgrade; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Raises the shown part one level, charging the shown price.
  void Play() override;
  // "Upgrade": the walkthrough after the first won level (2000 coins granted, each part raised
  // once, head to legs, then back to the assembly screen and on to the packs).
  void Configure(const std::string& instruction) override;

  void Show(Type type);
  Type shownType() const { return type_; }
  std::string message() const { return txtMessage ? txtMessage->text() : std::string(); }

 private:
  Routine Walkthrough();
  void Say(std::string text);

  Type type_ = Type::Head;
  bool walkthrough_ = false;
};

}  // namespace sc
