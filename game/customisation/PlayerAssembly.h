#pragma once
// The robot assembly screen of the main menu, reached from mode selection for Career and
// Freeplay. Four part buttons pick the part type, one skin button per catalogue robot previews
// that robot's part of the type, the buy button buys a previewed part, the upgrade button leads
// to the upgrade screen and the play button (the panel's btn_Next) saves the choice and moves on
// to the transformation packs. A previewed part that is not owned is taken back off the robot
// by the next button pressed; an owned one is fitted at once.
#include <array>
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

class PlayerAssembly : public Panel {
  SC_OBJECT(PlayerAssembly, Panel)

  using Type = Robot::Part::Type;

  Ref<Button> btnUpgrade;
  Ref<Button> btnBuy;
  std::vector<Ref<Button>> PartButtons;  // one per type, in type order
  std::vector<Ref<Button>> SkinButtons;  // position = robot index
  std::vector<Ref<Slider>> specs;        // the rating of the fitted part, one per type
  Ref<Text> txtPrice;
  // What just happened or why it could not ("not enough coins: ...").
  Ref<Text> txtMessage;
  // The part type being worked on and the robot it comes from.
  Ref<Text> txtPart;
  // An optional flat preview: one tile per part type, tinted with its robot's colour (the menu
  // shows the 3D robot instead).
  std::vector<Ref<Image>> preview;
  std::vector<Color> robotColours;  // position = robot index
  std::vector<std::string> robotNames;
  // The display robot, when the scene has one: shown with the screen, its parts ("Mesh.<type>"
  // below it) follow the preview, and the walkthrough hides them and brings them one by one.
  Ref<Transform> robot;
  Ref<GameObject> PlayPointer, UpgradePointer;

  static void Reflect(Reflector<PlayerAssembly>& r) {
    r.Field("btnUpgrade", &PlayerAssembly::btnUpgrade)
        .Field("btnBuy", &PlayerAssembly::btnBuy)
        .Field("PartButtons", &PlayerAssembly::PartButtons)
        .Field("SkinButtons", &PlayerAssembly::SkinButtons)
        .Field("specs", &PlayerAssembly::specs)
        .Field("txtPrice", &PlayerAssembly::txtPrice)
        .Field("txtMessage", &PlayerAssembly::txtMessage)
        .Field("txtPart", &PlayerAssembly::txtPart)
        .Field("preview", &PlayerAssembly::preview)
        .Field("robot", &PlayerAssembly::robot)
        .Field("PlayPointer", &PlayerAssembly::PlayPointer)
        .Field("UpgradePointer", &PlayerAssembly::UpgradePointer);
  }

  PlayerAssembly() { UseHooks(kUpdate); }

  // The assembly screen of the current scene (set when it is created), or null.
  static PlayerAssembly* Inst();

  ID id() const override { return ID::PlayerAssembly; }
  void Awake() override;
  void OnEnable() override;
  // A walkthrough left unfinished (the back button) starts again next time; the screen itself
  // is unlocked.
  void OnDisable() override;
  void Update() override;
  // Saves the choice and goes on to the transformation packs.
  void Play() override;
  // "Tutorial": the first-run walkthrough (each type's button, then the first robot's part,
  // head to legs), stored as done only once its last step is taken. "Upgrade": only the
  // upgrade button acts, and it opens the upgrade screen's walkthrough.
  void Configure(const std::string& instruction) override;

  // Works on `type`: previews the committed part of it.
  void ShowType(Type type);
  // Previews robot `index`'s part of the current type; an owned part is committed at once.
  void ViewSkin(int index);
  // Buys the previewed part through Core; short money changes nothing and says why.
  void Buy();
  // Saves the choice and opens the upgrade screen.
  void Upgrade();

  Type currentType() const { return type_; }
  int previewRobot() const { return preview_; }
  int selection(Type type) const { return selection_[static_cast<size_t>(type)]; }
  std::string message() const { return txtMessage ? txtMessage->text() : std::string(); }
  bool walkthroughRunning() const { return walkthrough_; }

 private:
  // Settles a pending preview: owned parts are committed, others taken back off.
  void CheckLock();
  void Refresh();
  void Save();
  void ShowPart(Type type, int robotIndex);
  void Say(std::string text);
  void LockAll(bool locked);
  Routine Tutorial();

  std::array<int, 4> selection_{};
  std::array<int, 4> shown_{};
  Type type_ = Type::Head;
  int preview_ = -1;  // robot index previewed for type_, -1: nothing pending
  bool walkthrough_ = false;
  bool upgradeOnly_ = false;
};

}  // namespace sc
