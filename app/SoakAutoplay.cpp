#include "app/SoakAutoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/AutoplaySupport.h"
#include "app/CareerAutoplay.h"
#include "app/RaceAutoplay.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "game/ads/Ads.h"
#include "game/core/Core.h"
#include "game/core/Loading.h"
#include "game/core/Menu.h"
#include "game/modes/Mode.h"
#include "game/modes/ModeSelection.h"
#include "game/population/AIController.h"
#include "game/population/AIItem.h"
#include "game/race/RaceLevel.h"
#include "game/race/RaceMode.h"
#include "game/ui/PackSelection.h"
#include "game/ui/Panel.h"
#include "game/ui/Pause.h"
#include "game/ui/PopUp.h"

namespace sc::app {
namespace {

// Frames between two taps, as a person glances at a screen before pressing.
constexpr int kGlance = 30;
// A city visit: after a moment to look round, each shape gets a slot (early, before the
// enemies have gathered: only the robot's fighter runs from them), then the robot fights until
// the leg has lasted kCityLeg (a won or lost Career level reloads the city within the leg).
constexpr double kFightFirst = 3.0;     // s
constexpr double kShapeSlot = 7.0;      // s
constexpr double kCityLeg = 100.0;      // s
constexpr double kShapeTapTries = 4.0;  // s into a slot
// Races: every other visit leaves through the pause screen after this long; a race that has
// not ended by kRaceGiveUp is left the same way.
constexpr double kPartRace = 35.0;     // s
constexpr double kRaceGiveUp = 240.0;  // s
// A menu walk that has not reached its scene by then is given up for the next leg.
constexpr double kMenuGiveUp = 120.0;  // s
// No visit of a scene lasts this long: the soak hangs.
constexpr double kStuck = 360.0;  // s
// How often the pools are checked against their packs' limits while playing.
constexpr int kPoolCheckFrames = 60;

struct ShapeSlot {
  const char* button;
  const char* name;
};
constexpr ShapeSlot kShapes[] = {{"btn_Car", "car"},
                                 {"btn_Truck", "truck"},
                                 {"btn_Dino", "dino"},
                                 {"btn_Fly", "flyer"},
                                 {"btn_Robot", "robot"}};
constexpr int kShapeCount = static_cast<int>(sizeof(kShapes) / sizeof(kShapes[0]));
constexpr int kFlySlot = 3;

std::string SceneName() { return SceneManager::GetActiveScene().name(); }
double Now() { return Time::unscaledTimeAsDouble(); }

int PanelId() {
  Panel* p = Panel::active();
  return p && Shown(p->gameObject()) ? static_cast<int>(p->id()) : -1;
}

bool PanelIs(Panel::ID id) { return PanelId() == static_cast<int>(id); }

bool Interactable(const char* name) {
  GameObject* obj = GameObject::Find(name);
  Button* b = obj && obj->activeInHierarchy() ? obj->GetComponent<Button>() : nullptr;
  return b && b->interactable();
}

// Why a tap on `name` would not reach it: "not shown", or what lies over it.
std::string WhyNotTappable(const char* name) {
  GameObject* obj = GameObject::Find(name);
  auto* rt = Shown(obj) ? obj->GetComponent<RectTransform>() : nullptr;
  if (!rt) return "not shown";
  GameObject* hit = EventSystem::PressTargetAt(rt->screenRect().center());
  return "covered by " + (hit ? "'" + hit->name() + "'" : std::string("nothing"));
}

const char* LegName(int leg) {
  static const char* const names[] = {"Career", "Race", "Freeplay", "Race"};
  return names[leg];
}

// Where a live object belongs, for the counts: its game object (a component's), the scene that
// holds it and whether it is part of a pool's item.
struct Place {
  GameObject* go = nullptr;
  bool isTemplate = false;
  bool pooled = false;
};

Place PlaceOf(Object* obj) {
  Place p;
  p.go = dynamic_cast<GameObject*>(obj);
  if (!p.go)
    if (auto* c = dynamic_cast<Component*>(obj)) p.go = c->gameObject();
  if (!p.go) return p;
  p.isTemplate = p.go->scene() == &SceneManager::templateScene();
  p.pooled = !p.isTemplate && p.go->GetComponentInParent<AIItem>(true) != nullptr;
  return p;
}

// How many of the judged live objects there are of each type, and of game objects of each
// name, prefixed by where they are (the persistent scene or the active one).
std::map<std::string, long> Census() {
  std::map<std::string, long> census;
  const auto& generations = detail::g_slotGenerations;
  for (uint32_t i = 0; i < generations.size(); ++i)
    if (Object* obj = Object::Resolve(ObjectId{i, generations[i]})) {
      const Place p = PlaceOf(obj);
      if (p.isTemplate || p.pooled) continue;  // not judged
      ++census["type " + obj->type().name()];
      if (obj == p.go) {
        const bool persistent = p.go->scene() == &SceneManager::persistentScene();
        ++census[std::string(persistent ? "persistent " : "scene ") + "object '" + p.go->name() +
                 "'"];
      }
    }
  return census;
}

// The largest differences between two censuses, "+12 type Image, -1 object 'Car'".
std::string CensusDifference(const std::map<std::string, long>& then,
                             const std::map<std::string, long>& now) {
  std::vector<std::pair<long, std::string>> changes;
  for (const auto& [what, n] : now) {
    auto it = then.find(what);
    const long d = n - (it == then.end() ? 0 : it->second);
    if (d != 0) changes.emplace_back(d, what);
  }
  for (const auto& [what, n] : then)
    if (!now.count(what)) changes.emplace_back(-n, what);
  std::sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) {
    return std::labs(a.first) != std::labs(b.first) ? std::labs(a.first) > std::labs(b.first)
                                                    : a.second < b.second;
  });
  std::string text;
  constexpr size_t kShown = 16;
  for (size_t i = 0; i < changes.size() && i < kShown; ++i)
    text += (i ? ", " : "") + std::string(changes[i].first > 0 ? "+" : "") +
            std::to_string(changes[i].first) + " " + changes[i].second;
  if (changes.size() > kShown) text += ", ... (" + std::to_string(changes.size()) + " in all)";
  return text;
}

}  // namespace

SoakAutoplay::SoakAutoplay()
    : input_(std::make_unique<ScriptedInput>()), source_(Input::NewSourceId()) {
  for (const char* axis : {"n", "m", "Climb"}) Input::RegisterAxis(axis);
  // The moment a scene has replaced the last one, before anything of it has started or run:
  // what is alive then is the scene as built plus what outlives scenes, the same on every
  // visit, and anything the scenes before left behind.
  loadedListener_ = SceneManager::AddSceneLoadedListener([this](Scene& scene) {
    built_ = CountLiveObjects();
    built_.pools.clear();
    builtCensus_ = Census();
    builtScene_ = scene.name();
  });
}

SoakAutoplay::~SoakAutoplay() { Finish(); }

void SoakAutoplay::Say(const std::string& line) const {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "t=%.1f", Now());
  Log::Info(std::string("SoakAutoplay : ") + stamp + " " + line);
}

bool SoakAutoplay::Ready() const { return GameReady(); }

bool SoakAutoplay::Tap(const char* name) {
  if (!TapReachable(*input_, name)) return false;
  cooldown_ = kGlance;
  return true;
}

namespace {
std::vector<SoakPool> PoolCounts() {
  std::vector<SoakPool> pools;
  if (AIController* population = AIController::Inst()) {
    for (const AIPack& pack : population->packs) {
      SoakPool p;
      p.pack = ToString(pack.shape);
      p.max = pack.max;
      if (pack.pool) {
        p.created = pack.pool->countAll();
        p.inUse = pack.pool->countActive();
      }
      pools.push_back(p);
    }
  }
  return pools;
}
}  // namespace

SoakCounts CountLiveObjects() {
  SoakCounts c;
  long pooledBodies = 0;
  // Every live object answers to its slot's current generation; a freed slot resolves to none.
  const auto& generations = detail::g_slotGenerations;
  for (uint32_t i = 0; i < generations.size(); ++i) {
    Object* obj = Object::Resolve(ObjectId{i, generations[i]});
    if (!obj) continue;
    const Place p = PlaceOf(obj);
    if (p.isTemplate) {
      ++c.templates;
    } else if (p.pooled) {
      ++c.poolObjects;
      if (dynamic_cast<Rigidbody*>(obj) && p.go->activeInHierarchy()) ++pooledBodies;
    } else if (p.go && p.go->scene() == &SceneManager::persistentScene()) {
      ++c.persistent[p.go->transform()->root()->gameObject()->name()];
    } else {
      ++c.objects;
      if (obj == p.go) ++c.gameObjects;
    }
  }
  if (PhysicsWorld* world = PhysicsWorld::GetIfCreated())
    c.bodies = static_cast<long>(world->bodyCount()) - pooledBodies;
  c.pools = PoolCounts();
  return c;
}

namespace {
std::string PoolsText(const SoakCounts& c) {
  if (c.pools.empty()) return "none";
  std::string text;
  for (const SoakPool& p : c.pools)
    text += (text.empty() ? "" : " ") + p.pack + " " + std::to_string(p.created) + "/" +
            std::to_string(p.inUse);
  return text + " (created/in use)";
}

std::string CountsText(const SoakCounts& c) {
  return "objects " + std::to_string(c.objects) + " (game objects " +
         std::to_string(c.gameObjects) + "), persistent " + std::to_string(c.persistentObjects()) +
         ", bodies " + std::to_string(c.bodies) + ", templates " + std::to_string(c.templates) +
         ", pools " + PoolsText(c) + " holding " + std::to_string(c.poolObjects) + " objects";
}

std::string MbText(const std::optional<double>& mb) {
  if (!mb) return "unknown";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", *mb);
  return text;
}
}  // namespace

void SoakAutoplay::LogMinute(int minute) {
  const SoakMemory memory = ReadProcessMemory();
  ledger_.Minute(minute, memory);
  const SoakCounts c = CountLiveObjects();
  Log::Info("soak: minute " + std::to_string(minute) + ", rss " + MbText(memory.rss) + ", peak " +
            MbText(memory.peak) + ", heap " + MbText(memory.heap) + ", scene " + SceneName() +
            ", " + CountsText(c));
}

void SoakAutoplay::BeforeFrame(int frame) {
  if (finished_ || !input_) return;
  const int minute = static_cast<int>(Now() / 60.0 + 1e-9);
  while (minutesLogged_ < minute) LogMinute(++minutesLogged_);

  if (Loading* loading = Loading::Inst(); loading && loading->gameObject()->activeSelf()) {
    // A scene change: whatever was held goes up, and the next scene is counted when it shows.
    entryPending_ = true;
    input_->ReleaseAll();
    Input::ReleaseSource(source_);
    return;
  }
  // A soak that no longer changes scenes tests nothing more: say where it hangs, once a visit.
  if (!entryPending_ && !stuckSaid_ && Now() - visitStart_ > kStuck) {
    stuckSaid_ = true;
    PopUp* p = PopUp::active();
    const std::string where = SceneName() + " for " + std::to_string(static_cast<int>(kStuck)) +
                              " s (panel " + std::to_string(PanelId()) + ", pop-up " +
                              std::to_string(p && Shown(p->gameObject()) ? int(p->id()) : -1) +
                              (TestAdvertScreen::busy() ? ", an advert showing" : "") + ")";
    Log::Warning("SoakAutoplay : stuck in " + where);
    ledger_.Fault("stuck in " + where);
  }
  if (!Ready() || !sc::Menu::Inst()) return;
  const std::string scene = SceneName();
  if (entryPending_) {
    entryPending_ = false;
    Enter(scene);
  }
  if (scene == "MainMenu") {
    PlayMenu();
  } else if (scene == "Gameplay") {
    if (frame % kPoolCheckFrames == 0)
      for (const SoakPool& p : PoolCounts())
        if (p.created > p.max)
          ledger_.Fault("pool " + p.pack + " created " + std::to_string(p.created) + " of " +
                        std::to_string(p.max));
    PlayCity(frame);
  } else if (scene == "Race") {
    PlayRace(frame);
  }
}

void SoakAutoplay::Enter(const std::string& scene) {
  // Like with like: a scene as built does not depend on the mode or the pack (the player's
  // character comes when the scene starts), but the race's world is the track of its level.
  std::string key = scene;
  if (scene == "Race") {
    RaceMode* mode = RaceMode::Inst();
    RaceLevel* level = mode ? mode->level() : nullptr;
    key += "/" + (level ? level->trackName : std::string("no track"));
  }
  // Objects and bodies as the scene was built; the pools, made when the scene starts, and the
  // templates it loaded meanwhile, now that it shows.
  SoakCounts c = CountLiveObjects();
  const bool built = builtScene_ == scene;
  if (built) {
    c.objects = built_.objects;
    c.gameObjects = built_.gameObjects;
    c.bodies = built_.bodies;
    c.persistent = built_.persistent;
  }
  builtScene_.clear();
  const size_t firstUses = ledger_.firstUses().size();
  ledger_.Entry(key, c);
  for (size_t i = firstUses; i < ledger_.firstUses().size(); ++i)
    Say("outliving scenes from now on: " + ledger_.firstUses()[i]);
  Mode* mode = scene == "Gameplay" ? Mode::Inst() : nullptr;
  Say("entered " + key + " (heap " + MbText(ReadProcessMemory().heap) + ")" +
      (mode ? std::string(" for ") + detail::EnumToName(mode->id()) : std::string()) + " (visit " +
      std::to_string(ledger_.visits(key)) + "): " + CountsText(c));
  // After the warm-up visit, what differs from the visit before is named: the verdict says
  // that a scene grew, this says what of.
  std::map<std::string, long> census = built ? builtCensus_ : Census();
  if (auto it = censuses_.find(key); it != censuses_.end()) {
    if (ledger_.visits(key) > 2 && census != it->second)
      Say("changed since the visit before: " + CensusDifference(it->second, census));
    it->second = std::move(census);
  } else {
    censuses_.emplace(key, std::move(census));
  }
  visitStart_ = Now();
  stuckSaid_ = false;
  citySlot_ = -1;
  cooldown_ = 0;
  leaving_ = false;
  if (scene == "MainMenu") {
    menuStart_ = Now();
    if (inLeg_) NextLeg();
    return;
  }
  if (!inLeg_) {
    inLeg_ = true;
    legStart_ = Now();
    if (scene == "Race")
      ++raceVisits_;
    else
      ++cityVisits_;
  }
  if (scene == "Gameplay") {
    fighter_ = std::make_unique<CareerAutoplay>(leg_ == Leg::Freeplay);
  } else if (scene == "Race") {
    driver_ = std::make_unique<RaceAutoplay>();
  }
}

void SoakAutoplay::NextLeg() {
  fighter_.reset();
  driver_.reset();
  inLeg_ = false;
  packWanted_ = -1;
  packTried_ = false;
  freeplayTried_ = false;
  leg_ = static_cast<Leg>((static_cast<int>(leg_) + 1) % 4);
  Say(std::string("next: ") + LegName(static_cast<int>(leg_)));
}

bool SoakAutoplay::AnswerPopUp() {
  PopUp* p = PopUp::active();
  if (!p || !Shown(p->gameObject())) return false;
  using ID = PopUp::ID;
  // What a player who wants to get on says: yes to news and to the boss, no to questions that
  // lead elsewhere (the shop, a video, rating, leaving the game).
  const ID id = p->id();
  const bool yes = id == ID::Message || id == ID::Boss || id == ID::Gift || id == ID::Unlock;
  Button* b = yes ? p->btnYes.get() : p->btnClose.get();
  if (!b || !Shown(b->gameObject())) b = yes ? p->btnClose.get() : p->btnYes.get();
  if (!b || !Shown(b->gameObject())) return false;
  input_->TapObject(b->gameObject());
  cooldown_ = kGlance;
  return true;
}

void SoakAutoplay::PlayMenu() {
  Input::ReleaseSource(source_);
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  if (AnswerPopUp()) return;
  if (Now() - menuStart_ > kMenuGiveUp) {
    Log::Warning("SoakAutoplay : the menus did not lead to " +
                 std::string(LegName(static_cast<int>(leg_))) + " in " +
                 std::to_string(static_cast<int>(kMenuGiveUp)) + " s; panel " +
                 std::to_string(PanelId()));
    menuStart_ = Now();
    NextLeg();
    return;
  }
  using ID = Panel::ID;
  const bool race = leg_ == Leg::Race || leg_ == Leg::RaceAgain;
  switch (static_cast<ID>(PanelId())) {
    case ID::Home:
      Tap("btn_Play");
      break;
    case ID::ModeSelection:
      if (race) {
        Tap("btn_Race");
      } else if (leg_ == Leg::Freeplay && !ModeButton::isUnlocked(Mode::ID::Freeplay)) {
        if (freeplayTried_) {
          Say("Freeplay could not be bought with " + std::to_string(Core::Coins()) +
              " coins; Career instead");
          leg_ = Leg::Career;
        } else if (Tap("btn_Freeplay")) {
          freeplayTried_ = true;
          Say("buying Freeplay with " + std::to_string(Core::Coins()) + " coins");
        }
      } else {
        Tap(leg_ == Leg::Freeplay ? "btn_Freeplay" : "btn_Career");
      }
      break;
    case ID::PlayerAssembly:
      // After the first won level only the upgrade button leads on, into its walkthrough.
      if (!Interactable("btn_AssemblyNext") && Tap("btn_Upgrade"))
        Say("to the upgrades");
      else if (race)  // the first won level's way back lands here: back to the modes
        Tap("btn_Back");
      else
        Tap("btn_AssemblyNext");
      break;
    case ID::PlayerUpgrade:
      for (const char* name : {"btn_UpgradeHead", "btn_UpgradeTorso", "btn_UpgradeArms",
                               "btn_UpgradeLegs", "btn_UpgradePart"})
        if (Interactable(name) && Tap(name)) break;
      break;
    case ID::PackSelection: {
      if (race) {
        Tap("btn_Back");
        break;
      }
      auto* screen = dynamic_cast<PackSelection*>(Panel::active());
      if (!screen || screen->packs.empty()) break;
      const int count = static_cast<int>(screen->packs.size());
      // A different pack on each city visit; one that cannot be bought gives way to the first.
      if (packWanted_ < 0) packWanted_ = (cityVisits_) % count;
      const int at = screen->selected();
      if (at != packWanted_) {
        Tap(at < packWanted_ ? "btn_PackRight" : "btn_PackLeft");
        break;
      }
      if (!Core::isPackUnlocked(at)) {
        if (!packTried_ && Tap("btn_PackBuy")) {
          packTried_ = true;
          Say("buying pack " + std::to_string(at) + " with " + std::to_string(Core::Coins()) +
              " coins, " + std::to_string(Core::Diamonds()) + " diamonds");
        } else if (packTried_) {
          packWanted_ = 0;
        }
        break;
      }
      if (Tap("btn_PackPlay"))
        Say(std::string("playing ") + LegName(static_cast<int>(leg_)) + " with pack " +
            std::to_string(at));
      break;
    }
    case ID::CarSelection:
      if (Tap("btn_CarPlay")) Say("racing");
      break;
    default:
      Tap("btn_Back");
      break;
  }
}

void SoakAutoplay::LeaveByPause() {
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  if (auto* pause = dynamic_cast<Pause*>(Panel::active());
      pause && PanelIs(Panel::ID::Pause) && pause->btn_Home) {
    input_->TapObject(pause->btn_Home->gameObject());
    cooldown_ = kGlance;
    Say("home from the pause screen");
    return;
  }
  // The HUD's pause button where there is one; the pause key (a phone's back, Escape) else.
  if (!Tap("btn_Pause")) {
    input_->PressButton(sc::Menu::kPauseButton);
    cooldown_ = kGlance;
  }
}

void SoakAutoplay::Drive(double t, int slot) {
  Input::SetAxisValue(source_, "Vertical", static_cast<float>(0.8 + 0.2 * std::sin(t * 0.7)));
  Input::SetAxisValue(source_, "Horizontal", static_cast<float>(0.6 * std::sin(t * 0.8)));
  Input::SetAxisValue(source_, "Mouse X", static_cast<float>(0.15 * std::sin(t * 0.3)));
  auto hold = [this](const char* axis, bool on) {
    if (on)
      Input::SetAxisValue(source_, axis, 1.f);
    else if (Input::SourceValue(source_, axis) != 0.f)
      Input::ReleaseAxis(source_, axis);
  };
  hold("Fire1", std::fmod(t, 3.0) < 0.3);
  hold("Fire2", t >= 5.0 && t < 5.3);
  hold("Climb", slot == kFlySlot && t >= 2.0 && t < 5.0);
}

void SoakAutoplay::PlayCity(int frame) {
  if (!fighter_) return;
  const double now = Now();
  const double s = now - visitStart_;
  if (PanelIs(Panel::ID::Pause) || leaving_) {
    Input::ReleaseSource(source_);
    if (!leaving_) {
      // A pause that was not ours (none expected): back to play.
      if (cooldown_ > 0) {
        --cooldown_;
      } else if (auto* pause = dynamic_cast<Pause*>(Panel::active()); pause && pause->btn_Next) {
        input_->TapObject(pause->btn_Next->gameObject());
        cooldown_ = kGlance;
      }
      return;
    }
    LeaveByPause();
    return;
  }
  const bool screen = PopUp::active() && Shown(PopUp::active()->gameObject());
  if (screen || PanelIs(Panel::ID::Success) || PanelIs(Panel::ID::Fail)) {
    // The boss's pop-up, the result screens: the fighter knows them.
    Input::ReleaseSource(source_);
    fighter_->BeforeFrame(frame);
    return;
  }
  if (now - legStart_ >= kCityLeg) {
    Input::ReleaseSource(source_);
    leaving_ = true;
    cooldown_ = 0;
    LeaveByPause();
    return;
  }
  const int slot = s < kFightFirst ? -1 : static_cast<int>((s - kFightFirst) / kShapeSlot);
  if (slot < 0 || slot >= kShapeCount) {
    Input::ReleaseSource(source_);
    fighter_->BeforeFrame(frame);
    return;
  }
  const double into = s - kFightFirst - slot * kShapeSlot;
  if (slot != citySlot_) {
    citySlot_ = slot;
    slotTapped_ = false;
  }
  // The pad may still be changing over from the last shape: the button is tried a while.
  if (!slotTapped_) {
    if (Tap(kShapes[slot].button)) {
      slotTapped_ = true;
      Say(std::string("to the ") + kShapes[slot].name);
    } else if (into > kShapeTapTries) {
      slotTapped_ = true;
      Say(std::string("no ") + kShapes[slot].name + " button on this pad (" +
          WhyNotTappable(kShapes[slot].button) + ")");
    }
  }
  // The fighter lets go of the robot's axes once the body is no longer the robot.
  fighter_->BeforeFrame(frame);
  Drive(into, slot);
}

void SoakAutoplay::PlayRace(int frame) {
  if (!driver_) return;
  const double s = Now() - visitStart_;
  if (PanelIs(Panel::ID::Success) || PanelIs(Panel::ID::Fail)) {
    input_->ReleaseAll();
    if (cooldown_ > 0) {
      --cooldown_;
      return;
    }
    RaceMode* mode = RaceMode::Inst();
    if (mode && mode->pop_Gift && mode->pop_Gift->activeSelf()) {
      Tap("btn_GiftOk");
      return;
    }
    if (Tap("btn_SuccessHome") || Tap("btn_FailHome"))
      Say(std::string("home after the race (") + (PanelIs(Panel::ID::Success) ? "won" : "lost") +
          ")");
    return;
  }
  if (PanelIs(Panel::ID::Pause) || leaving_) {
    input_->ReleaseAll();
    leaving_ = true;
    LeaveByPause();
    return;
  }
  const bool part = raceVisits_ % 2 == 0;
  if ((part && s > kPartRace) || s > kRaceGiveUp) {
    if (!part)
      Log::Warning("SoakAutoplay : the race had not ended after " +
                   std::to_string(static_cast<int>(kRaceGiveUp)) + " s");
    leaving_ = true;
    cooldown_ = 0;
    return;
  }
  driver_->BeforeFrame(frame);
}

void SoakAutoplay::Finish() {
  if (finished_) return;
  finished_ = true;
  SceneManager::RemoveSceneLoadedListener(loadedListener_);
  fighter_.reset();
  driver_.reset();
  if (input_) input_->ReleaseAll();
  Input::ReleaseSource(source_);
  // The run ends on a whole minute: the last one has not been logged yet.
  const int minute = static_cast<int>(Now() / 60.0 + 1e-6);
  while (minutesLogged_ < minute) LogMinute(++minutesLogged_);
  const SoakVerdict v = ledger_.Judge(Log::errorCount());
  Log::Info(v.summary);
  if (v.flat)
    Log::Info(v.result);
  else
    Log::Warning(v.result);
  input_.reset();
}

}  // namespace sc::app
