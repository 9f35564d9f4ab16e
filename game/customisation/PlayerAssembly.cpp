/*
 * Lets the player combine parts of different robots, keeping a committed choice per part type
 * apart from what the display robot shows. A skin button changes the display at once, but an
 * unowned part reaches the committed choice only after it is bought; CheckLock settles the
 * difference before the type, the preview or the stored choice changes. Refresh redraws the
 * buttons and labels from that state, while Update moves the rating bars a little each frame. Two
 * flags, for the walkthrough and the upgrade-only mode, suspend the usual highlights and decide
 * which buttons act.
 */
#include "game/customisation/PlayerAssembly.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/services/KeyValueStore.h"
#include "game/core/Core.h"
#include "game/customisation/RobotFit.h"
#include "game/ui/Unlock.h"

namespace sc {

namespace {

using Type = Robot::Part::Type;
constexpr Type kTypes[] = {Type::Head, Type::Torso, Type::Arms, Type::Legs};

Ref<PlayerAssembly>& InstRef() {
  static Ref<PlayerAssembly> inst;
  return inst;
}

// Gives an empty catalogue rather than null when there is no Core, so callers can loop and check
// indices without a separate case.
const std::vector<Robot>& Robots() {
  static const std::vector<Robot> none;
  const Core* core = Core::Inst();
  return core ? core->robots : none;
}

// Turns an index outside the catalogue, -1 included, into null, so callers have one pointer to
// test.
const Robot::Part* PartOf(Type type, int robot) {
  const std::vector<Robot>& robots = Robots();
  if (robot < 0 || robot >= static_cast<int>(robots.size())) return nullptr;
  return robots[static_cast<size_t>(robot)].Find(type);
}

// The mean of the values at the part's current level: 2, 4 and 6 give 4. Empty tables give 0
// instead of dividing by zero.
float Rating(const Robot::Part& part, Type type, int robot) {
  if (part.upgrades.empty()) return 0.f;
  const std::vector<float>& v =
      part.upgrades[static_cast<size_t>(PartLevel(part, type, robot))].values;
  if (v.empty()) return 0.f;
  float sum = 0.f;
  for (float x : v) sum += x;
  return sum / static_cast<float>(v.size());
}

// The bar's full length: the best rating any robot's part of this type reaches (the last
// robot's, by the catalogue's rule).
float BestRating(Type type) {
  float best = 0.f;
  for (const Robot& r : Robots())
    if (const Robot::Part* p = r.Find(type)) best = std::max(best, p->maxvalue());
  return best;
}

std::string PriceText(int price, Currency currency) {
  switch (currency) {
    case Currency::None:
      return "Free";
    case Currency::Coins:
      return std::to_string(price) + " coins";
    case Currency::Diamonds:
      return std::to_string(price) + " diamonds";
    case Currency::Video:
      return std::to_string(price) + " videos";
  }
  return std::to_string(price);
}

// The lock look: a locked button is grey and inert, a highlighted one stands out.
void Lock(Button* b, bool locked) {
  if (!b) return;
  b->interactable(!locked);
  b->transform()->localScale(Vector3::one() * (locked ? 1.f : 1.25f));
}

void Show(GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

// Shows or hides the display robot's part of `type` (its renderers; the part stays fitted).
void ShowPartMesh(Transform* robot, Type type, bool shown) {
  if (!robot) return;
  const std::string node = std::string("Mesh.") + detail::EnumToName(type);
  for (Renderer* r : robot->gameObject()->GetComponentsInChildren<Renderer>(true))
    if (r->gameObject()->name() == node) r->enabled(shown);
}

}  // namespace

PlayerAssembly* PlayerAssembly::Inst() { return InstRef().get(); }

void PlayerAssembly::Awake() {
  Panel::Awake();
  InstRef() = this;
  if (btnUpgrade) btnUpgrade->onClick.AddListener([this] { Upgrade(); });
  if (btnBuy) btnBuy->onClick.AddListener([this] { Buy(); });
  // The position in the list doubles as the Type value, so positions past the fourth get no
  // listener.
  for (size_t t = 0; t < PartButtons.size() && t < 4; ++t)
    if (PartButtons[t])
      PartButtons[t]->onClick.AddListener([this, t] { ShowType(static_cast<Type>(t)); });
  for (size_t i = 0; i < SkinButtons.size(); ++i)
    if (SkinButtons[i])
      SkinButtons[i]->onClick.AddListener([this, i] { ViewSkin(static_cast<int>(i)); });
  // selection_ holds the committed robot per type and shown_ the one on display. They start equal
  // and part while an unowned part is previewed.
  for (Type t : kTypes) {
    selection_[static_cast<size_t>(t)] = WornRobot(Robots(), t);
    shown_[static_cast<size_t>(t)] = selection_[static_cast<size_t>(t)];
  }
}

// Puts the committed parts back on the robot, so an unowned part still on display when the screen
// was left does not return. The closing ShowType settles the old preview and starts a new one for
// the same type.
void PlayerAssembly::OnEnable() {
  // Choices committed earlier in this scene but not yet saved survive leaving and coming back.
  Show(PlayPointer.get(), false);
  Show(UpgradePointer.get(), false);
  if (robot) robot->gameObject()->SetActive(true);
  for (Type t : kTypes) ShowPart(t, selection_[static_cast<size_t>(t)]);
  if (specs.size() >= 4)
    for (Type t : kTypes)
      if (Slider* s = specs[static_cast<size_t>(t)].get()) {
        // The small floor keeps the bar's range above zero when no robot has a rated part of this
        // type. The bar then starts empty and Update fills it.
        s->maxValue(std::max(BestRating(t), 1e-3f));
        s->value(0.f);
      }
  Say("");
  ShowType(type_);
}

void PlayerAssembly::OnDisable() {
  if (robot) robot->gameObject()->SetActive(false);
  // An ordinary close has nothing to undo; the rest reverses what Tutorial locked or hid.
  if (!walkthrough_) return;
  walkthrough_ = false;
  LockAll(false);
  if (btn_Next) btn_Next->interactable(true);
  for (const Ref<Image>& tile : preview)
    if (tile) tile->gameObject()->SetActive(true);
  // The walkthrough may have stopped before some parts were revealed, so all four are shown again.
  for (Type t : kTypes) ShowPartMesh(robot.get(), t, true);
}

void PlayerAssembly::Update() {
  if (specs.size() < 4) return;
  for (Type t : kTypes) {
    Slider* s = specs[static_cast<size_t>(t)].get();
    const int r = shown_[static_cast<size_t>(t)];
    const Robot::Part* part = PartOf(t, r);
    if (!s || !part) continue;
    // A full bar is crossed in one second.
    const float target = walkthrough_ ? 0.f : Rating(*part, t, r);
    s->value(Mathf::MoveTowards(s->value(), target, s->maxValue() * Time::deltaTime()));
  }
}

// Changes the display only. selection_ is left alone, which is what lets CheckLock go back to it.
void PlayerAssembly::ShowPart(Type type, int robotIndex) {
  const size_t t = static_cast<size_t>(type);
  shown_[t] = robotIndex;
  if (t < preview.size() && preview[t]) {
    // The cast turns a negative index into a very large one, so this single test rejects it too.
    if (static_cast<size_t>(robotIndex) < robotColours.size())
      preview[t]->color(robotColours[static_cast<size_t>(robotIndex)]);
  }
  if (robot) WearPart(robot.get(), type, robotIndex);
}

// Reads type_ and preview_ together, so it must run before either is changed. With robot 0
// committed and an unowned part of robot 2 on display, robot 0's part is put back; preview_ then
// becomes -1 and a second call does nothing.
void PlayerAssembly::CheckLock() {
  if (preview_ < 0) return;
  const size_t t = static_cast<size_t>(type_);
  if (Robot::Part::isUnlocked(type_, preview_))
    selection_[t] = preview_;
  else
    ShowPart(type_, selection_[t]);
  preview_ = -1;
}

void PlayerAssembly::ShowType(Type type) {
  // Comes before the assignment below, or the old preview would be settled against the new type.
  CheckLock();
  type_ = type;
  preview_ = selection_[static_cast<size_t>(type)];
  Say("");
  Refresh();
}

void PlayerAssembly::ViewSkin(int index) {
  // Tested first, so a button with no matching part leaves the pending preview as it was.
  if (!PartOf(type_, index)) return;
  // An unowned part tried earlier is taken off here before the new one goes on.
  CheckLock();
  preview_ = index;
  ShowPart(type_, index);
  if (Robot::Part::isUnlocked(type_, index)) selection_[static_cast<size_t>(type_)] = index;
  Say("");
  Refresh();
}

void PlayerAssembly::Buy() {
  if (preview_ < 0) return;
  // The unlock pop-up asks, pays (or sends a short balance to the shop) and then fits.
  const Type type = type_;
  const int bought = preview_;
  // The callback holds a Ref and tests it, so it does nothing once the screen is gone.
  Unlock::Show(type, bought, [self = Ref<PlayerAssembly>(this), type, bought] {
    if (!self) return;
    self->selection_[static_cast<size_t>(type)] = bought;
    const size_t r = static_cast<size_t>(bought);
    self->Say(std::string("Bought the ") +
              (r < self->robotNames.size() ? self->robotNames[r] + " " : "") +
              detail::EnumToName(type));
    self->Refresh();
  });
}

// Derives the look of the screen from type_, preview_ and the two mode flags without changing
// them, so it can follow any change of state.
void PlayerAssembly::Refresh() {
  const bool owned = preview_ >= 0 && Robot::Part::isUnlocked(type_, preview_);
  const Robot::Part* part = PartOf(type_, preview_ >= 0 ? preview_ : selection(type_));
  // The walkthrough and upgrade-only mode set button sizes through Lock, so the 1.1 mark for the
  // current choice must not overwrite them.
  for (size_t t = 0; t < PartButtons.size(); ++t)
    if (PartButtons[t] && !walkthrough_ && !upgradeOnly_)
      PartButtons[t]->transform()->localScale(Vector3::one() *
                                              (static_cast<Type>(t) == type_ ? 1.1f : 1.f));
  for (size_t i = 0; i < SkinButtons.size(); ++i)
    if (SkinButtons[i] && !walkthrough_ && !upgradeOnly_)
      SkinButtons[i]->transform()->localScale(Vector3::one() *
                                              (static_cast<int>(i) == preview_ ? 1.1f : 1.f));
  // Buy and Next take turns: an unowned preview shows Buy, an owned one shows Next. During the
  // walkthrough Next stays visible but cannot be pressed.
  if (btnBuy) btnBuy->gameObject()->SetActive(!owned && !walkthrough_);
  if (btn_Next) btn_Next->gameObject()->SetActive(owned || walkthrough_);
  if (txtPrice)
    txtPrice->text(part && !owned ? "Buy: " + PriceText(part->price, part->currency)
                                  : std::string("Buy"));
  const int r = preview_ >= 0 ? preview_ : selection(type_);
  // In upgrade-only mode the button appears even for a part with no further level, because it is
  // the way onwards there.
  if (btnUpgrade)
    btnUpgrade->gameObject()->SetActive(
        !walkthrough_ && (upgradeOnly_ || (owned && NextLevel(Robots(), type_, r) != nullptr)));
  // Levels count from 0 inside and from 1 on screen: level 0 of a part with five upgrades reads
  // "level 1 of 5".
  if (txtPart && part) {
    const size_t ri = static_cast<size_t>(r);
    txtPart->text(std::string(detail::EnumToName(type_)) + " of " +
                  (ri < robotNames.size() ? robotNames[ri] : "robot " + std::to_string(r)) +
                  "  -  level " + std::to_string(PartLevel(*part, type_, r) + 1) + " of " +
                  std::to_string(part->upgrades.size()));
  }
}

void PlayerAssembly::Save() {
  // Drops an unowned preview first, so the loop below writes committed choices only.
  CheckLock();
  for (Type t : kTypes) Robot::Part::setCurrent(t, selection_[static_cast<size_t>(t)]);
  KeyValueStore::Current().Commit();
}

void PlayerAssembly::Play() {
  Panel::Play();
  // Saved before the next panel opens, since opening it leaves this screen.
  Save();
  Panel::Open(ID::PackSelection, "");
}

void PlayerAssembly::Upgrade() {
  // The upgrade screen finds its parts through WornRobot and knows nothing of selection_, so the
  // choices are written out before it opens.
  Save();
  // The restrictions set by Configure are lifted before leaving, so the screen is usable on
  // return. The "Upgrade" instruction is the one that starts the other screen's walkthrough.
  if (upgradeOnly_) {
    upgradeOnly_ = false;
    Show(UpgradePointer.get(), false);
    LockAll(false);
    if (btn_Next) btn_Next->interactable(true);
    Panel::Open(ID::PlayerUpgrade, "Upgrade");
    return;
  }
  Panel::Open(ID::PlayerUpgrade, "");
}

void PlayerAssembly::Say(std::string text) {
  if (txtMessage) txtMessage->text(std::move(text));
}

void PlayerAssembly::LockAll(bool locked) {
  for (const Ref<Button>& b : PartButtons) Lock(b.get(), locked);
  for (const Ref<Button>& b : SkinButtons) Lock(b.get(), locked);
  // Lock enlarges an unlocked button to 1.25 to single it out; when all are released together they
  // go back to normal size.
  if (!locked) {
    for (const Ref<Button>& b : PartButtons)
      if (b) b->transform()->localScale(Vector3::one());
    for (const Ref<Button>& b : SkinButtons)
      if (b) b->transform()->localScale(Vector3::one());
  }
}

void PlayerAssembly::Configure(const std::string& instruction) {
  if (instruction == "Tutorial") {
    // A second routine would lock and unlock the same buttons against the first.
    if (!walkthrough_) StartCoroutine(Tutorial());
  } else if (instruction == "Upgrade") {
    upgradeOnly_ = true;
    // btnUpgrade is in neither list that LockAll walks, so it stays usable.
    LockAll(true);
    if (btn_Next) btn_Next->interactable(false);
    Show(UpgradePointer.get(), true);
    Say("Your robot has earned an upgrade");
    Refresh();
  }
}

// Runs as a coroutine that waits for clicks. The buttons' own listeners, ShowType and ViewSkin,
// make the actual choice; this routine only decides which button is open and reveals the part
// afterwards.
Routine PlayerAssembly::Tutorial() {
  walkthrough_ = true;
  if (btn_Next) btn_Next->interactable(false);
  LockAll(true);
  // The display robot starts empty and gains one part per step.
  for (const Ref<Image>& tile : preview)
    if (tile) tile->gameObject()->SetActive(false);
  for (Type t : kTypes) ShowPartMesh(robot.get(), t, false);
  Refresh();
  for (Type t : kTypes) {
    const size_t ti = static_cast<size_t>(t);
    Button* part = ti < PartButtons.size() ? PartButtons[ti].get() : nullptr;
    Say(std::string("Tap ") + detail::EnumToName(t) + " to choose your robot's " +
        detail::EnumToName(t));
    Lock(part, false);
    co_await Core::WaitForClick(part);
    // Locked again straight after the click, so one button at most is open among the part and skin
    // buttons.
    Lock(part, true);
    Button* first = SkinButtons.empty() ? nullptr : SkinButtons[0].get();
    Say(std::string("Tap the first robot to fit its ") + detail::EnumToName(t));
    Lock(first, false);
    co_await Core::WaitForClick(first);
    Lock(first, true);
    if (ti < preview.size() && preview[ti]) preview[ti]->gameObject()->SetActive(true);
    ShowPartMesh(robot.get(), t, true);
  }
  // Cleared before the Refresh below, which would otherwise keep Buy and Upgrade hidden and skip
  // the size marks. Update also starts filling the bars again from here.
  walkthrough_ = false;
  Core::AssemblyWalkthrough(true);
  KeyValueStore::Current().Commit();
  LockAll(false);
  if (btn_Next) btn_Next->interactable(true);
  Show(PlayPointer.get(), true);
  Say("Your robot is ready: press Play");
  Refresh();
}

}  // namespace sc
