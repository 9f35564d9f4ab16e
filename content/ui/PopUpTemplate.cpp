/*
 * Builds the pop-up manager's object tree when BuildPopUpManager is called. Each Add function here
 * goes through AddPopUp, which makes a hidden full-screen object with the pop-up's component, a
 * backdrop and a window, and hands the window and its content area back through Parts. The Add
 * function then places its own buttons and icons there and stores them in the component's fields.
 * Once the children exist, BuildPopUpManager walks them and registers the PopUp components with
 * the manager, so a new pop-up has to be added before that walk.
 */
#include "content/ui/PopUpTemplate.h"

#include <string>

#include "content/bosses/Bosses.h"
#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ui/Dialogue.h"
#include "game/ui/Exit.h"
#include "game/ui/PopUp.h"
#include "game/ui/RateUs.h"
#include "game/ui/Unlock.h"
#include "game/ui/WatchVideo.h"

namespace sc::content {
namespace {

using namespace skin;

constexpr Vector2 kCentre{0.5f, 0.5f};
// Above every screen, below the advert fade (900) and the loading screen and test adverts
// (1000).
constexpr int kPopUpSortingOrder = 500;
// The height of 88 equals kMinTouchTarget, the smallest side meant for a finger.
constexpr Vector2 kButtonSize{240, 88};

// Filled by AddPopUp and valid only after it returns. Widgets on the title bar go under window,
// the rest under content, whose centre lies lower than the window's because the title bar takes
// space at the top.
struct Parts {
  Transform* window = nullptr;
  Transform* content = nullptr;
};

// A hidden pop-up: a dim backdrop over the whole screen and a titled window whose title and
// description labels the pop-up's callers rewrite.
template <class P>
P* AddPopUp(Transform* manager, const char* name, const char* title, const char* desc, Vector2 size,
            Parts& parts, float descY = 50, float descHeight = 120) {
  // The component sits on the full-screen object, not on the window, so hiding that one object
  // hides the backdrop and the window together.
  GameObject* obj = Stretched(name, manager);
  auto* popUp = obj->AddComponent<P>();
  Backdrop(obj->transform());
  GameObject* window = Window(obj->transform(), "Window", title, size);
  parts.window = window->transform();
  parts.content = parts.window->Find("Content");
  // Window makes a TitleBar only for a non-empty title, so with an empty one this lookup fails and
  // Title is left as the component set it.
  if (Transform* t = parts.window->Find("TitleBar/Title"))
    popUp->Title = t->gameObject()->GetComponent<Text>();
  // With the defaults in a 640x360 window the content is 360 - 16 - 84 = 260 high, from -130 to
  // 130. The description covers -10 to 110, and a button 88 high at y -80 covers -124 to -36, so
  // the two do not meet.
  popUp->Desc = MakeLabel(parts.content, "Desc", desc, kCentre, Vector2{0, descY},
                          Vector2{size.x - 60, descHeight}, 28);
  // Done last, after the children are in place. The fields filled in later by the Add functions
  // are set on an inactive object.
  obj->SetActive(false);
  return popUp;
}

// The round close button in the window's top-right corner, on the title bar.
Button* CornerClose(const Parts& parts) {
  // The -36 is half of kTitleBarHeight, which centres the disc on the bar. At 88 it is taller than
  // the bar and reaches 80 below the window's top, just short of the content, which starts at 84.
  return MakeButton(parts.window, "btn_Close", "", icon::Close, Vector2{1, 1}, Vector2{-46, -36},
                    Vector2{88, 88}, ButtonStyle::Round);
}

void AddMessage(Transform* m) {
  Parts p;
  auto* popUp = AddPopUp<PopUp>(m, "pop_Message", "Message", "", Vector2{640, 360}, p);
  popUp->btnYes =
      MakeButton(p.content, "btn_Yes", "OK", icon::Check, kCentre, Vector2{0, -80}, kButtonSize);
  popUp->btnClose = CornerClose(p);
}

void AddDialogue(Transform* m) {
  Parts p;
  auto* popUp = AddPopUp<Dialogue>(m, "pop_Dialogue", "Question", "", Vector2{680, 380}, p);
  // Two buttons 240 wide at -140 and 140 leave a gap of 40 between them.
  popUp->btnYes = MakeButton(p.content, "btn_Yes", "Yes", icon::Check, kCentre, Vector2{-140, -90},
                             kButtonSize);
  popUp->btnClose = MakeButton(p.content, "btn_Close", "No", icon::Close, kCentre,
                               Vector2{140, -90}, kButtonSize, ButtonStyle::Secondary);
}

void AddWatchVideo(Transform* m) {
  Parts p;
  auto* popUp =
      AddPopUp<WatchVideo>(m, "pop_WatchVideo", "Free reward",
                           "Watch a short video to get your reward", Vector2{640, 360}, p);
  popUp->btnYes =
      MakeButton(p.content, "btn_Yes", "Watch", icon::Video, kCentre, Vector2{0, -80}, kButtonSize);
  popUp->btnClose = CornerClose(p);
}

void AddRateUs(Transform* m) {
  Parts p;
  // The 95 and 60 move the description up and make it shorter than the defaults: it covers 65 to
  // 125, clear of the stars, which reach up to 44.
  auto* popUp = AddPopUp<RateUs>(m, "pop_RateUs", "Rate us", "Do you enjoy ShiftCity?",
                                 Vector2{640, 400}, p, 95, 60);
  // Stars is filled from left to right, so index 0 is btn_Star1. Centres run from -180 to 180 in
  // steps of 90, which leaves 2 units between discs 88 wide.
  for (int i = 0; i < 5; ++i) {
    const std::string name = "btn_Star" + std::to_string(i + 1);
    popUp->Stars.push_back(MakeButton(p.content, name.c_str(), "", icon::Star, kCentre,
                                      Vector2{-180.f + 90.f * static_cast<float>(i), 0},
                                      Vector2{88, 88}, ButtonStyle::Round));
  }
  popUp->btnRate =
      MakeButton(p.content, "btn_Rate", "Rate", icon::Star, kCentre, Vector2{0, -100}, kButtonSize);
  popUp->btnClose = CornerClose(p);
  popUp->storeURL = "https://play.google.com/store/apps/details?id=com.shiftcity.game";
}

void AddUnlock(Transform* m) {
  Parts p;
  auto* popUp = AddPopUp<Unlock>(m, "pop_Unlock", "Unlock", "Unlock this part?", Vector2{640, 400},
                                 p, 95, 60);
  popUp->img = MakeIcon(p.content, "img", icon::Robot, kCentre, Vector2{-150, 10}, Vector2{90, 90});
  // Both currency icons take the same spot beside the price and both start active, so one has to
  // be switched off for the other to be seen alone. They are kept as objects, while img is kept as
  // an image.
  popUp->CoinsIcon = MakeIcon(p.content, "CoinsIcon", icon::Coin, kCentre, Vector2{0, 10},
                              Vector2{48, 48}, Palette::Coin)
                         ->gameObject();
  popUp->DiomandsIcon = MakeIcon(p.content, "DiomandsIcon", icon::Diamond, kCentre, Vector2{0, 10},
                                 Vector2{48, 48}, Palette::Diamond)
                            ->gameObject();
  popUp->txtPrice = MakeLabel(p.content, "txtPrice", "0", kCentre, Vector2{120, 10},
                              Vector2{180, 50}, 36, TextAnchor::MiddleLeft);
  popUp->btnYes =
      MakeButton(p.content, "btn_Yes", "Buy", icon::Check, kCentre, Vector2{0, -100}, kButtonSize);
  popUp->btnClose = CornerClose(p);
}

void AddExit(Transform* m) {
  Parts p;
  auto* popUp = AddPopUp<Exit>(m, "pop_Exit", "Leave?", "Do you really want to leave the game?",
                               Vector2{680, 360}, p);
  popUp->btn_Leave = MakeButton(p.content, "btn_Leave", "Leave", icon::Exit, kCentre,
                                Vector2{-140, -80}, kButtonSize, ButtonStyle::Danger);
  popUp->btnClose = MakeButton(p.content, "btn_Close", "Stay", icon::Home, kCentre,
                               Vector2{140, -80}, kButtonSize, ButtonStyle::Secondary);
  // Enter or the pad's A on the freshly opened question keeps the game: leaving takes a move.
  popUp->btnClose->focusPriority(kForwardFocusPriority);
}

}  // namespace

GameObject* BuildPopUpManager() {
  GameObject* root = Stretched("PopUpManager", nullptr);
  root->AddComponent<Canvas>()->sortingOrder(kPopUpSortingOrder);
  auto* manager = root->AddComponent<PopUpManager>();
  Transform* m = root->transform();
  AddMessage(m);
  AddDialogue(m);
  AddWatchVideo(m);
  AddRateUs(m);
  AddUnlock(m);
  AddExit(m);
  AddBossAlert(m);
  // Reads direct children only, so a PopUp component nested deeper would not be registered. A
  // child without one is skipped. The list keeps the order of the calls above.
  for (int i = 0; i < m->childCount(); ++i)
    if (auto* p = m->GetChild(i)->gameObject()->GetComponent<PopUp>()) manager->popUps.push_back(p);
  return root;
}

}  // namespace sc::content
