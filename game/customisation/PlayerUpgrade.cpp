/*
 * Raises the level of the parts the robot is wearing, one part type at a time. Show makes a type
 * current and redraws the screen for it, Play tries the upgrade and calls Show again, and Update
 * moves the bar towards the worn part's rating. The worn robot is looked up afresh each time
 * rather than kept, so type_ is the main state shared between them. The walkthrough leads through
 * all four types by opening one button at a time, then hands the way back to a routine on the
 * scene's menu.
 */
#include "game/customisation/PlayerUpgrade.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/KeyValueStore.h"
#include "game/core/Core.h"
#include "game/core/Menu.h"
#include "game/customisation/RobotFit.h"

namespace sc {

namespace {

using Type = Robot::Part::Type;
constexpr Type kTypes[] = {Type::Head, Type::Torso, Type::Arms, Type::Legs};

const std::vector<Robot>& Robots() {
  static const std::vector<Robot> none;
  const Core* core = Core::Inst();
  return core ? core->robots : none;
}

// The robot's index is written even when the result is null, so callers can still use it for
// colours and labels.
const Robot::Part* Worn(Type type, int* robot) {
  const std::vector<Robot>& robots = Robots();
  *robot = WornRobot(robots, type);
  return *robot < static_cast<int>(robots.size()) ? robots[static_cast<size_t>(*robot)].Find(type)
                                                  : nullptr;
}

// The mean of the current level's values, or 0 when there are none: 3 and 5 give 4.
float Rating(const Robot::Part& part, Type type, int robot) {
  if (part.upgrades.empty()) return 0.f;
  const std::vector<float>& v =
      part.upgrades[static_cast<size_t>(PartLevel(part, type, robot))].values;
  float sum = 0.f;
  for (float x : v) sum += x;
  return v.empty() ? 0.f : sum / static_cast<float>(v.size());
}

float BestRating(Type type) {
  float best = 0.f;
  for (const Robot& r : Robots())
    if (const Robot::Part* p = r.Find(type)) best = std::max(best, p->maxvalue());
  return best;
}

void Highlight(Button* b, bool on) {
  if (!b) return;
  b->interactable(on);
  b->transform()->localScale(Vector3::one() * (on ? 1.25f : 1.f));
}

// Back to the assembly screen and, a second later, its play button.
Routine BackAndOn(Panel::ID back) {
  co_await NextFrame{};  // lets the upgrade screen's own routine end before it is hidden
  Panel::Open(back, "");
  co_await WaitForSeconds{1.f};
  // The player may have gone elsewhere during the wait, so Play is pressed only if the assembly
  // screen is still the active one.
  if (Panel* p = Panel::active())
    if (p->id() == Panel::ID::PlayerAssembly) p->Play();
}

}  // namespace

void PlayerUpgrade::Awake() {
  Panel::Awake();
  // The position in the list is the Type value, and only four positions have one.
  for (size_t t = 0; t < buttons.size() && t < 4; ++t)
    if (buttons[t]) buttons[t]->onClick.AddListener([this, t] { Show(static_cast<Type>(t)); });
}

void PlayerUpgrade::OnEnable() {
  if (UpgradePointer) UpgradePointer->SetActive(false);
  // Emptied before Show, which keeps the bar's proportion: zero stays zero, and the bar then
  // climbs from the bottom.
  if (spec) spec->value(0.f);
  Say("");
  Show(Type::Head);
}

void PlayerUpgrade::OnDisable() {
  // The walkthrough clears this flag itself when it finishes, so what follows runs only when it
  // was cut short.
  if (!walkthrough_) return;
  // Left half way: the walkthrough is not done and plays again after the next won level.
  walkthrough_ = false;
  for (const Ref<Button>& b : buttons)
    if (b) {
      b->interactable(true);
      b->transform()->localScale(Vector3::one());
    }
  if (btn_Next) btn_Next->interactable(true);
  if (UpgradePointer) UpgradePointer->SetActive(false);
}

// Works out its target anew each frame, so after an upgrade the bar climbs to the new rating
// without being told.
void PlayerUpgrade::Update() {
  int r = 0;
  const Robot::Part* part = Worn(type_, &r);
  if (!spec || !part) return;
  spec->value(Mathf::MoveTowards(spec->value(), Rating(*part, type_, r),
                                 spec->maxValue() * Time::deltaTime()));
}

void PlayerUpgrade::Show(Type type) {
  type_ = type;
  int r = 0;
  const Robot::Part* part = Worn(type, &r);
  if (robot) WearFittedParts(robot.get(), Robots());
  if (img) {
    if (static_cast<size_t>(type) < icons.size()) img->sprite(icons[static_cast<size_t>(type)]);
    if (static_cast<size_t>(r) < robotColours.size())
      img->color(robotColours[static_cast<size_t>(r)]);
  }
  if (spec) {
    // The bar keeps its proportion when its length changes with the part type.
    const float oldMax = spec->maxValue(), oldValue = spec->value();
    // A bar at 30 of 60 becomes 45 of 90. The small floor keeps the new length above zero, so the
    // next change of type has a valid divisor.
    const float newMax = std::max(BestRating(type), 1e-3f);
    spec->maxValue(newMax);
    spec->value(oldMax > 0.f ? oldValue / oldMax * newMax : 0.f);
  }
  // During the walkthrough Highlight sets the sizes, and the 1.1 mark must not undo them.
  for (size_t t = 0; t < buttons.size(); ++t)
    if (buttons[t] && !walkthrough_)
      buttons[t]->transform()->localScale(Vector3::one() *
                                          (static_cast<Type>(t) == type ? 1.1f : 1.f));
  const Robot::Part::Upgrade* next = NextLevel(Robots(), type, r);
  // Hidden at the top level. The walkthrough reads this same visibility to tell whether there is
  // an upgrade to wait for.
  if (btn_Next) btn_Next->gameObject()->SetActive(next != nullptr);
  if (txtUpgrade) {
    txtUpgrade->text(next ? std::to_string(next->price) : std::string());
    // The price's parent is hidden along with it, unless that parent is this panel, where hiding
    // it would switch off the whole screen.
    if (Transform* tag = txtUpgrade->transform()->parent())
      if (tag != transform()) tag->gameObject()->SetActive(next != nullptr);
  }
  if (txtPart && part) {
    const size_t ri = static_cast<size_t>(r);
    txtPart->text(std::string(detail::EnumToName(type)) + " of " +
                  (ri < robotNames.size() ? robotNames[ri] : "robot " + std::to_string(r)) +
                  "  -  level " + std::to_string(PartLevel(*part, type, r) + 1) + " of " +
                  std::to_string(part->upgrades.size()) + (next ? "" : "  (top level)"));
  }
}

void PlayerUpgrade::Play() {
  Panel::Play();
  int r = 0;
  Worn(type_, &r);
  std::string why;
  // UpgradePart reports failure by its result and gives the reason in why, which is shown to the
  // player.
  if (UpgradePart(type_, r, &why))
    Say(std::string(detail::EnumToName(type_)) + " upgraded");
  else
    Say("Cannot upgrade: " + why);
  // Redraws price, level and button after either outcome. Show does not touch txtMessage, so the
  // message just set stays readable.
  Show(type_);
}

void PlayerUpgrade::Say(std::string text) {
  if (txtMessage) txtMessage->text(std::move(text));
}

void PlayerUpgrade::Configure(const std::string& instruction) {
  // The flag keeps a second walkthrough from starting, and adding its coins, while one is running.
  if (instruction == "Upgrade" && !walkthrough_) StartCoroutine(Walkthrough());
}

// Each step opens a part button, waits for its click, then opens the upgrade button. The part
// button's own listener calls Show, so the right type is current by the time an upgrade can be
// bought.
Routine PlayerUpgrade::Walkthrough() {
  walkthrough_ = true;
  // The four raises below cost four first levels of the first robot's parts.
  Core::Coins(Core::Coins() + 2000);
  KeyValueStore::Current().Commit();
  for (const Ref<Button>& b : buttons) Highlight(b.get(), false);
  for (Type t : kTypes) {
    const size_t ti = static_cast<size_t>(t);
    Button* part = ti < buttons.size() ? buttons[ti].get() : nullptr;
    if (UpgradePointer) UpgradePointer->SetActive(false);
    // Closed until the part is tapped, or the upgrade could go to the type shown before.
    if (btn_Next) btn_Next->interactable(false);
    Say(std::string("Tap ") + detail::EnumToName(t));
    Highlight(part, true);
    co_await Core::WaitForClick(part);
    Highlight(part, false);
    if (btn_Next) btn_Next->interactable(true);
    if (UpgradePointer) UpgradePointer->SetActive(true);
    Say(std::string("Now upgrade the ") + detail::EnumToName(t));
    // A part already at its top level has no upgrade to wait for.
    if (btn_Next && btn_Next->gameObject()->activeSelf())
      co_await Core::WaitForClick(btn_Next.get());
  }
  if (UpgradePointer) UpgradePointer->SetActive(false);
  if (btn_Next) btn_Next->interactable(false);
  co_await WaitForSeconds{1.f};
  // Cleared before the screen is left, so OnDisable does not take a finished walkthrough for an
  // abandoned one.
  walkthrough_ = false;
  Core::UpgradeWalkthrough(true);
  KeyValueStore::Current().Commit();
  for (const Ref<Button>& b : buttons)
    if (b) {
      b->interactable(true);
      b->transform()->localScale(Vector3::one());
    }
  if (btn_Next) btn_Next->interactable(true);
  // Leaving hides this screen and ends its routines, this one too: the way back and on runs
  // on the scene's menu instead.
  const ID back = parent ? parent->id() : ID::PlayerAssembly;
  if (Menu* menu = Menu::Inst()) menu->StartCoroutine(BackAndOn(back));
}

}  // namespace sc
