#include "content/ui/MenuScreens.h"

#include <string>
#include <vector>

#include "content/race/CarChoice.h"
#include "content/ui/CrossPromo.h"
#include "content/ui/ScreenParts.h"
#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/core/Core.h"
#include "game/core/Menu.h"
#include "game/customisation/PlayerAssembly.h"
#include "game/customisation/PlayerUpgrade.h"
#include "game/modes/CarSelection.h"
#include "game/modes/ModeSelection.h"
#include "game/ui/Home.h"
#include "game/ui/InfoBar.h"
#include "game/ui/PackSelection.h"
#include "game/ui/SetTitle.h"
#include "game/ui/Shop.h"
#include "game/ui/WatchVideo.h"

namespace sc::content {
namespace {

using namespace skin;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kBottomLeft{0, 0};
constexpr Vector2 kBottomRight{1, 0};
constexpr Vector2 kBottomCentre{0.5f, 0};
// The information bar's height; menu screens put their content below it.
constexpr float kBarHeight = 96;
// Content of a menu screen is laid out around this point (the middle of the part of the
// screen below the bar), so it stays clear of the bar on the widest screens.
constexpr float kMiddle = -kBarHeight / 2;
// The standard action button of a screen's bottom corners.
constexpr Vector2 kActionSize{280, 80};
constexpr float kActionX = 24 + 140;
constexpr float kActionY = 24 + 40;

// A menu screen: a full-screen panel with its title settings, listed on the menu. Hidden
// once the scene has been built (Finish).
template <class P>
P* AddScreen(Menu* menu, Transform* canvas, const char* title, InfoBar* bar, bool header = true) {
  GameObject* obj = Stretched(title, canvas);
  auto* panel = obj->AddComponent<P>();
  panel->log = true;
  auto* setTitle = obj->AddComponent<SetTitle>();
  setTitle->bar(bar);
  setTitle->showHeaderBG = header;
  setTitle->showBG = true;
  menu->panels.push_back(panel);
  return panel;
}

Text* Caption(Transform* parent, const char* name, const char* text, Vector2 position,
              Vector2 size = {900, 44}, int fontSize = 28) {
  return MakeLabel(parent, name, text, kCentre, position, size, fontSize, TextAnchor::MiddleCenter,
                   Palette::TextDim);
}

InfoBar* BuildInfoBar(Transform* canvas, Image* background) {
  GameObject* obj = Backdrop(canvas, "InfoBar");
  auto* rt = obj->GetComponent<RectTransform>();
  rt->anchorMin(Vector2{0, 1});
  rt->anchorMax(Vector2{1, 1});
  rt->pivot(Vector2{0.5f, 1});
  rt->anchoredPosition(Vector2::zero());
  rt->sizeDelta(Vector2{0, kBarHeight});
  auto* bar = obj->AddComponent<InfoBar>();
  bar->BG = background;
  Transform* t = obj->transform();
  const Vector2 left{0, 0.5f}, right{1, 0.5f};

  bar->btn_Back = MakeButton(t, "btn_Back", "", icon::Back, left, Vector2{16 + 38, 0},
                             Vector2{76, 76}, ButtonStyle::Round);
  // The icon is the graphic whose sprite the bar swaps between back and leave.
  if (Transform* iconObj = bar->btn_Back->transform()->Find("Icon"))
    bar->btn_Back->targetGraphic(iconObj->gameObject()->GetComponent<Image>());
  bar->back_sprites = {Sprite::Shape(icon::Back), Sprite::Shape(icon::Exit)};

  bar->WatchAd = MakeButton(t, "btn_WatchAd", "+1000", icon::Video, left, Vector2{106 + 88, 0},
                            Vector2{176, 64}, ButtonStyle::Secondary);

  GameObject* header = Window(t, "Header", "", Vector2{380, 72});
  header->GetComponent<RectTransform>()->SetAnchored(left, Vector2{282, 0}, Vector2{380, 72},
                                                     Vector2{0, 0.5f});
  bar->title =
      MakeLabel(header->transform(), "Title", "", kCentre, Vector2::zero(), Vector2{360, 64}, 36);

  bar->Coins = CurrencyButton(t, "btn_Coins", icon::Coin, Palette::Coin, right,
                              Vector2{-(16 + 170 + 12 + 110), 0}, Vector2{220, 64});
  bar->Diamonds = CurrencyButton(t, "btn_Diamonds", icon::Diamond, Palette::Diamond, right,
                                 Vector2{-(16 + 85), 0}, Vector2{170, 64});
  return bar;
}

Home* BuildHome(Menu* menu, Transform* canvas, InfoBar* bar) {
  auto* home = AddScreen<Home>(menu, canvas, "Home", bar, false);
  Transform* t = home->transform();
  MakeLabel(t, "Logo", "SHIFTCITY", kCentre, Vector2{0, 150}, Vector2{700, 110}, 84);
  Caption(t, "Tagline", "Shape-shift through the city", Vector2{0, 82});
  home->btn_Next =
      MakeButton(t, "btn_Play", "PLAY", icon::Play, kCentre, Vector2{0, -30}, Vector2{340, 110});
  const Vector2 round{88, 88};
  home->btn_Shop = MakeButton(t, "btn_Shop", "Shop", icon::Shop, kCentre, Vector2{-270, -200},
                              round, ButtonStyle::Round);
  home->btn_RateUS = MakeButton(t, "btn_RateUs", "Rate us", icon::Star, kCentre, Vector2{-90, -200},
                                round, ButtonStyle::Round);
  home->btn_MoreGames = MakeButton(t, "btn_MoreGames", "Games", icon::Flag, kCentre,
                                   Vector2{90, -200}, round, ButtonStyle::Round);
  home->btn_Privacy = MakeButton(t, "btn_Privacy", "Privacy", icon::Lock, kCentre,
                                 Vector2{270, -200}, round, ButtonStyle::Round);
  home->moreGamesURL = "https://play.google.com/store/apps/developer?id=ShiftCity+Games";
  home->privacyURL = "https://shiftcity.example.com/privacypolicy.html";
  BuildCrossPromoIcon(t, "CPIcon", Vector2{1.f, 0.5f}, Vector2{-160, -30}, 136);
  return home;
}

ModeSelection* BuildModeSelection(Menu* menu, Transform* canvas, InfoBar* bar) {
  auto* screen = AddScreen<ModeSelection>(menu, canvas, "Select Mode", bar);
  Transform* t = screen->transform();
  Caption(t, "Hint", "Choose how to play", Vector2{0, kMiddle + 200});
  struct Entry {
    const char* name;
    const char* label;
    const char* icon;
    Mode::ID mode;
    int cost;
    float x;
  };
  const Entry entries[] = {{"btn_Career", "Career", icon::Robot, Mode::ID::Career, 0, -320},
                           {"btn_Freeplay", "Freeplay", icon::Fly, Mode::ID::Freeplay,
                            Core::Inst() ? Core::Inst()->FreeplayCost : kFreeplayCost, 0},
                           {"btn_Race", "Race", icon::Car, Mode::ID::Race, 0, 320}};
  for (const Entry& e : entries) {
    Button* b = MakeButton(t, e.name, e.label, e.icon, kCentre, Vector2{e.x, kMiddle + 40},
                           Vector2{180, 180}, ButtonStyle::Round);
    auto* mode = b->gameObject()->AddComponent<ModeButton>();
    mode->id = e.mode;
    mode->btn = b;
    mode->Cost = e.cost;
    if (e.cost > 0) {
      mode->Lock = MakeIcon(b->transform(), "Lock", icon::Lock, kCentre, Vector2{64, 64},
                            Vector2{56, 56}, Palette::Coin)
                       ->gameObject();
      MakeLabel(t, "FreeplayCost", (std::to_string(e.cost) + " coins").c_str(), kCentre,
                Vector2{e.x, kMiddle - 150}, Vector2{260, 40}, 26, TextAnchor::MiddleCenter,
                Palette::Coin);
    }
  }
  return screen;
}

// The catalogue robots' names and colours on the customisation screens, by robot index.
struct RobotLook {
  const char* name;
  Color colour;
};
constexpr RobotLook kRobotLooks[] = {{"Striker", Color{0.35f, 0.62f, 1.00f, 1.f}},
                                     {"Titan", Color{1.00f, 0.55f, 0.15f, 1.f}},
                                     {"Viper", Color{0.30f, 0.85f, 0.38f, 1.f}},
                                     {"Nova", Color{0.72f, 0.42f, 0.96f, 1.f}}};
constexpr const char* kPartNames[] = {"Head", "Torso", "Arms", "Legs"};
constexpr const char* kPartIcons[] = {icon::Laser, icon::Heart, icon::Fire, icon::Bolt};
// Rows of the part buttons and rating bars, from the top.
constexpr float kPartRows[] = {150, 70, -10, -90};
constexpr float kSideX = 430;

size_t RobotCount() {
  const Core* core = Core::Inst();
  return core && !core->robots.empty() ? core->robots.size() : std::size(kRobotLooks);
}

RobotLook LookOf(size_t robot) {
  if (robot < std::size(kRobotLooks)) return kRobotLooks[robot];
  return {"Robot", Palette::TextDim};
}

Image* Tile(Transform* parent, const char* name, Vector2 at, Vector2 size) {
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(kCentre, at, size);
  auto* img = obj->AddComponent<Image>();
  img->raycastTarget(false);
  return img;
}

// A rating bar: its part's name above a bar that fills toward the rating.
Slider* RatingBar(Transform* parent, const char* name, const char* title, Vector2 at) {
  MakeLabel(parent, (std::string(name) + "Label").c_str(), title, kCentre, Vector2{at.x, at.y + 20},
            Vector2{220, 30}, 22, TextAnchor::MiddleLeft, Palette::TextDim);
  GameObject* bar = UiObject(name, parent);
  bar->GetComponent<RectTransform>()->SetAnchored(kCentre, Vector2{at.x, at.y - 10},
                                                  Vector2{220, 16});
  bar->AddComponent<Image>()->color(Palette::Track);
  GameObject* fill = Stretched("Fill", bar->transform());
  auto* fillImage = fill->AddComponent<Image>();
  fillImage->color(Palette::Good);
  fillImage->raycastTarget(false);
  auto* slider = bar->AddComponent<Slider>();
  slider->minValue(0);
  slider->maxValue(1);
  slider->fillRect(fill->GetComponent<RectTransform>());
  slider->interactable(false);
  return slider;
}

// The flat robot in the middle of the assembly screen: one tile per part type, in type order
// in the returned list (the arms are drawn behind the torso).
std::vector<Ref<Image>> FlatRobot(Transform* t) {
  Image* arms = Tile(t, "Preview.Arms", Vector2{0, 80}, Vector2{280, 40});
  Image* head = Tile(t, "Preview.Head", Vector2{0, 140}, Vector2{90, 70});
  Image* torso = Tile(t, "Preview.Torso", Vector2{0, 45}, Vector2{170, 120});
  Image* legs = Tile(t, "Preview.Legs", Vector2{0, -70}, Vector2{140, 100});
  // A visor and a chest plate, so the blocks read as a robot.
  Tile(head->transform(), "Visor", Vector2{0, 4}, Vector2{64, 16})->color(Palette::Backdrop);
  MakeIcon(torso->transform(), "Chest", icon::Bolt, kCentre, Vector2{0, 6}, Vector2{64, 64},
           Color{1, 1, 1, 0.6f});
  Tile(legs->transform(), "Gap", Vector2{0, -12}, Vector2{16, 76})->color(Palette::Backdrop);
  return {head, torso, arms, legs};
}

Text* TextOf(Button* b) {
  if (!b) return nullptr;
  Transform* label = b->transform()->Find("Label");
  return label ? label->GetComponent<Text>() : nullptr;
}

PlayerAssembly* BuildAssembly(Menu* menu, Transform* canvas, InfoBar* bar) {
  auto* screen = AddScreen<PlayerAssembly>(menu, canvas, "Your Robot", bar);
  Transform* t = screen->transform();
  screen->txtPart = MakeLabel(t, "PartTitle", "", kCentre, Vector2{0, 195}, Vector2{600, 36}, 26);
  screen->preview = FlatRobot(t);
  for (size_t p = 0; p < 4; ++p) {
    screen->PartButtons.emplace_back(MakeButton(
        t, (std::string("btn_Part") + kPartNames[p]).c_str(), kPartNames[p], kPartIcons[p], kCentre,
        Vector2{-kSideX, kPartRows[p]}, Vector2{220, 72}, ButtonStyle::Secondary));
    screen->specs.emplace_back(RatingBar(t, (std::string("Rating") + kPartNames[p]).c_str(),
                                         kPartNames[p], Vector2{kSideX, kPartRows[p]}));
  }
  const size_t robots = RobotCount();
  const float gap = 210;
  for (size_t r = 0; r < robots; ++r) {
    const RobotLook look = LookOf(r);
    const float x = (static_cast<float>(r) - (static_cast<float>(robots) - 1) / 2) * gap;
    Button* b = MakeButton(t, ("btn_Skin" + std::to_string(r)).c_str(), look.name, icon::Robot,
                           kCentre, Vector2{x, -160}, Vector2{190, 52}, ButtonStyle::Secondary);
    MakeIcon(b->transform(), "Swatch", icon::Star, Vector2{1, 1}, Vector2{-10, -10},
             Vector2{22, 22}, look.colour);
    screen->SkinButtons.emplace_back(b);
    screen->robotColours.push_back(look.colour);
    screen->robotNames.emplace_back(look.name);
  }
  screen->txtMessage = MakeLabel(t, "Message", "", kCentre, Vector2{0, -208}, Vector2{700, 30}, 22,
                                 TextAnchor::MiddleCenter, Palette::Coin);
  screen->btnUpgrade = MakeButton(t, "btn_Upgrade", "Upgrade", icon::Wrench, kBottomLeft,
                                  Vector2{kActionX, kActionY}, kActionSize, ButtonStyle::Secondary);
  screen->btnBuy = MakeButton(t, "btn_BuyPart", "Buy", icon::Coin, kBottomCentre,
                              Vector2{0, kActionY}, Vector2{300, 80});
  screen->txtPrice = TextOf(screen->btnBuy.get());
  screen->btn_Next = MakeButton(t, "btn_AssemblyNext", "Play", icon::Next, kBottomRight,
                                Vector2{-kActionX, kActionY}, kActionSize);
  return screen;
}

PlayerUpgrade* BuildUpgrade(Menu* menu, Transform* canvas, InfoBar* bar) {
  auto* screen = AddScreen<PlayerUpgrade>(menu, canvas, "Upgrade", bar);
  Transform* t = screen->transform();
  screen->txtPart = MakeLabel(t, "PartTitle", "", kCentre, Vector2{0, 195}, Vector2{700, 36}, 26);
  screen->img = MakeIcon(t, "Part", icon::Wrench, kCentre, Vector2{0, 70}, Vector2{170, 170});
  for (const char* i : kPartIcons) screen->icons.push_back(Sprite::Shape(i));
  for (size_t p = 0; p < 4; ++p)
    screen->buttons.emplace_back(MakeButton(
        t, (std::string("btn_Upgrade") + kPartNames[p]).c_str(), kPartNames[p], kPartIcons[p],
        kCentre, Vector2{-kSideX, kPartRows[p]}, Vector2{220, 72}, ButtonStyle::Secondary));
  screen->spec = RatingBar(t, "Rating", "Rating", Vector2{0, -60});
  for (size_t r = 0; r < RobotCount(); ++r) {
    screen->robotNames.emplace_back(LookOf(r).name);
    screen->robotColours.push_back(LookOf(r).colour);
  }
  // The price tag of the next level, beside the upgrade button.
  GameObject* tag = UiObject("PriceTag", t);
  tag->GetComponent<RectTransform>()->SetAnchored(kCentre, Vector2{kSideX, -30}, Vector2{220, 110});
  MakeLabel(tag->transform(), "PriceTitle", "Next level", kCentre, Vector2{0, 28}, Vector2{200, 30},
            22, TextAnchor::MiddleCenter, Palette::TextDim);
  MakeIcon(tag->transform(), "Coin", icon::Coin, kCentre, Vector2{-70, -16}, Vector2{40, 40},
           Palette::Coin);
  screen->txtUpgrade = MakeLabel(tag->transform(), "txtUpgrade", "", kCentre, Vector2{20, -16},
                                 Vector2{140, 40}, 30, TextAnchor::MiddleCenter, Palette::Coin);
  screen->txtMessage = MakeLabel(t, "Message", "", kCentre, Vector2{0, -160}, Vector2{700, 30}, 22,
                                 TextAnchor::MiddleCenter, Palette::Coin);
  screen->btn_Next = MakeButton(t, "btn_UpgradePart", "Upgrade", icon::Up, kBottomRight,
                                Vector2{-kActionX, kActionY}, kActionSize);
  return screen;
}

PackSelection* BuildPacks(Menu* menu, Transform* canvas, InfoBar* bar) {
  auto* screen = AddScreen<PackSelection>(menu, canvas, "Packs", bar);
  Transform* t = screen->transform();
  struct Pack {
    const char* name;
    const char* title;
    const char* shapes;
    int price;
  };
  // One display per player-controller template; pack 0 is owned from the start.
  const Pack packs[] = {{"Pack_0", "Classic", "Robot, car, truck, dino and flyer", 0},
                        {"Pack_1", "Street", "Robot, car, truck and dino", 25000}};
  for (const Pack& p : packs) {
    GameObject* display = Window(t, p.name, p.title, Vector2{460, 300});
    display->GetComponent<RectTransform>()->anchoredPosition(Vector2{0, kMiddle + 40});
    Transform* content = display->transform()->Find("Content");
    MakeIcon(content, "Icon", icon::Robot, kCentre, Vector2{0, 40}, Vector2{110, 110});
    MakeLabel(content, "Shapes", p.shapes, kCentre, Vector2{0, -70}, Vector2{420, 60}, 24,
              TextAnchor::MiddleCenter, Palette::TextDim);
    screen->packs.push_back(display);
    screen->prices.push_back(p.price);
  }
  screen->btn_Left = MakeButton(t, "btn_PackLeft", "", icon::Back, kCentre,
                                Vector2{-310, kMiddle + 40}, Vector2{80, 80}, ButtonStyle::Round);
  screen->btn_Right = MakeButton(t, "btn_PackRight", "", icon::Next, kCentre,
                                 Vector2{310, kMiddle + 40}, Vector2{80, 80}, ButtonStyle::Round);
  // The buy button shows the price and its currency symbol.
  screen->btn_Buy = MakeButton(t, "btn_PackBuy", "0", icon::Coin, kBottomCentre,
                               Vector2{0, kActionY}, kActionSize, ButtonStyle::Secondary);
  if (Transform* icon = screen->btn_Buy->transform()->Find("Icon"))
    screen->img_currency = icon->gameObject()->GetComponent<Image>();
  if (Transform* label = screen->btn_Buy->transform()->Find("Label"))
    screen->txtPrice = label->gameObject()->GetComponent<Text>();
  screen->currency = {Sprite::Shape(icon::Coin), Sprite::Shape(icon::Diamond)};
  screen->btn_Next = MakeButton(t, "btn_PackPlay", "Play", icon::Play, kBottomRight,
                                Vector2{-kActionX, kActionY}, kActionSize);
  return screen;
}

Shop* BuildShop(Menu* menu, Transform* canvas, InfoBar* bar) {
  auto* shop = AddScreen<Shop>(menu, canvas, "Shop", bar);
  Transform* t = shop->transform();
  GameObject* tabs = UiObject("Tabs", t);
  tabs->GetComponent<RectTransform>()->SetStretched();
  auto* group = tabs->AddComponent<ToggleGroup>();
  struct Tab {
    const char* name;
    const char* label;
    const char* icon;
    const char* text;
  };
  const Tab entries[] = {
      {"tab_Coins", "Coins", icon::Coin, "Watch a short video for 1000 coins"},
      {"tab_Diamonds", "Diamonds", icon::Diamond, "Diamonds come with won levels"},
      {"tab_Offers", "Offers", icon::Star, "No offers today: come back soon"}};
  for (int i = 0; i < 3; ++i) {
    const Tab& e = entries[i];
    const bool first = i == 0;
    GameObject* page = Window(t, (std::string(e.name) + "_Page").c_str(), "", Vector2{640, 300});
    page->GetComponent<RectTransform>()->anchoredPosition(Vector2{0, kMiddle - 50});
    Transform* content = page->transform()->Find("Content");
    MakeLabel(content, "Text", e.text, kCentre, Vector2{0, 60}, Vector2{600, 44}, 28);
    if (first) {
      Button* video = MakeButton(content, "btn_ShopVideo", "Watch", icon::Video, kCentre,
                                 Vector2{0, -50}, Vector2{240, 80});
      video->onClick.AddListener([] { WatchVideo::Show(&InfoBar::Reward); });
    }
    Toggle* tab = TabToggle(tabs->transform(), e.name, e.label, e.icon,
                            Vector2{-280.f + 280.f * static_cast<float>(i), kMiddle + 170},
                            Vector2{260, 70}, group);
    tab->onValueChanged.AddListener([page = Ref<GameObject>(page)](bool on) {
      if (page) page->SetActive(on);
    });
    tab->SetIsOnWithoutNotify(first);
    page->SetActive(first);
    shop->toggles.push_back(tab);
  }
  return shop;
}

CarSelection* BuildCarSelection(Menu* menu, Transform* canvas, InfoBar* bar) {
  auto* screen = AddScreen<CarSelection>(menu, canvas, "Select Car", bar);
  Transform* t = screen->transform();
  MakeIcon(t, "Car", icon::Car, kCentre, Vector2{0, kMiddle + 50}, Vector2{220, 220});
  Caption(t, "Hint", "Race three computer-driven cars", Vector2{0, kMiddle - 110});
  screen->btn_Next = MakeButton(t, "btn_CarPlay", "Race", icon::Flag, kBottomRight,
                                Vector2{-kActionX, kActionY}, kActionSize);
  race::BuildCarChoice(screen);
  return screen;
}

}  // namespace

void BuildMainMenuScreens(Menu* menu, Transform* canvas) {
  // Drawn in hierarchy order: the background, then the screens, then the bar over them.
  GameObject* background = Backdrop(canvas, "MenuBackground");
  auto* backgroundImage = background->GetComponent<Image>();
  backgroundImage->raycastTarget(false);
  Transform* screens = Stretched("Screens", canvas)->transform();
  InfoBar* bar = BuildInfoBar(canvas, backgroundImage);

  Home* home = BuildHome(menu, screens, bar);
  ModeSelection* modes = BuildModeSelection(menu, screens, bar);
  PlayerAssembly* assembly = BuildAssembly(menu, screens, bar);
  PlayerUpgrade* upgrade = BuildUpgrade(menu, screens, bar);
  PackSelection* packs = BuildPacks(menu, screens, bar);
  Shop* shop = BuildShop(menu, screens, bar);
  CarSelection* cars = BuildCarSelection(menu, screens, bar);

  // The back button's chain. The shop's parent is also set by Shop::Show to the screen it was
  // opened from; home's back button offers to leave the game instead.
  modes->parent = home;
  assembly->parent = modes;
  upgrade->parent = assembly;
  packs->parent = assembly;
  shop->parent = home;
  cars->parent = modes;
  for (const Ref<Panel>& p : menu->panels)
    if (p) p->gameObject()->SetActive(false);
}

}  // namespace sc::content
