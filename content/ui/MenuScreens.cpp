/*
 * Builds the main menu in code: a shared background, a bar across the top and seven full-screen
 * panels that are left hidden at the end. BuildMainMenuScreens makes the showroom, background and
 * bar first, because the screen builders take pointers to them, then runs one builder per screen
 * and links the results through `parent`. A builder gets its panel from AddScreen, places the
 * widgets with the Make... helpers and stores them in the panel's fields for the panel class to
 * drive; the shop also binds its click and tab listeners here. Lists filled in the same loop share
 * an index, so their pushes must stay together.
 */
#include "content/ui/MenuScreens.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "content/race/CarChoice.h"
#include "content/templates/PackLooks.h"
#include "content/ui/CrossPromo.h"
#include "content/ui/MenuShowroom.h"
#include "content/ui/ScreenParts.h"
#include "content/ui/SettingsScreen.h"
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
#include "game/customisation/Preview.h"
#include "game/modes/CarSelection.h"
#include "game/modes/ModeSelection.h"
#include "game/ui/Home.h"
#include "game/ui/InfoBar.h"
#include "game/ui/LockedByVideo.h"
#include "game/ui/PackSelection.h"
#include "game/ui/SetTitle.h"
#include "game/ui/Shop.h"
#include "game/ui/WatchVideo.h"

namespace sc::content {
namespace {

using namespace skin;

// Anchor points as fractions of the parent's rectangle, with 0 0 at its bottom left. A position
// given with one of them is an offset from that point, so a widget anchored to a corner keeps its
// distance from it on a wider screen.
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
constexpr Vector2 kActionSize{280, 88};
// The margin of 24 plus half the button's size gives its centre: 24 + 280 / 2 = 164 across and 24
// + 88 / 2 = 68 up. A change to kActionSize needs the second term of both sums changed with it.
constexpr float kActionX = 24 + 140;
constexpr float kActionY = 24 + 44;

// A menu screen: a full-screen panel with its title settings, listed on the menu. Hidden
// once the scene has been built (Finish).
template <class P>
P* AddScreen(Menu* menu, Transform* canvas, const char* title, InfoBar* bar, bool header = true) {
  // The title also names the object. SetTitle goes on the same object as the panel, so a builder
  // can still reach it through the panel and override a flag, as the robot and pack screens do
  // with showBG.
  GameObject* obj = Stretched(title, canvas);
  auto* panel = obj->AddComponent<P>();
  panel->log = true;
  auto* setTitle = obj->AddComponent<SetTitle>();
  setTitle->bar(bar);
  setTitle->showHeaderBG = header;
  setTitle->showBG = true;
  // Being in this list is what gets the panel hidden by the last loop of BuildMainMenuScreens; a
  // panel that is not listed would stay active after the build.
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
  // Anchored to both top corners with a width delta of zero, the bar is as wide as its parent at
  // any aspect ratio. The pivot on its top edge makes kBarHeight extend downward from there.
  rt->anchorMin(Vector2{0, 1});
  rt->anchorMax(Vector2{1, 1});
  rt->pivot(Vector2{0.5f, 1});
  rt->anchoredPosition(Vector2::zero());
  rt->sizeDelta(Vector2{0, kBarHeight});
  auto* bar = obj->AddComponent<InfoBar>();
  bar->BG = background;
  Transform* t = obj->transform();
  const Vector2 left{0, 0.5f}, right{1, 0.5f};

  // Buttons are placed by their centre, so a position on the left is the margin plus half the
  // width, here 12 + 44.
  bar->btn_Back = MakeButton(t, "btn_Back", "", icon::Back, left, Vector2{12 + 44, 0},
                             Vector2{88, 88}, ButtonStyle::Round);
  // The icon is the graphic whose sprite the bar swaps between back and leave.
  if (Transform* iconObj = bar->btn_Back->transform()->Find("Icon"))
    bar->btn_Back->targetGraphic(iconObj->gameObject()->GetComponent<Image>());
  bar->back_sprites = {Sprite::Shape(icon::Back), Sprite::Shape(icon::Exit)};

  bar->WatchAd = MakeButton(t, "btn_WatchAd", "+1000", icon::Video, left, Vector2{110 + 88, 0},
                            Vector2{176, 88}, ButtonStyle::Secondary);

  // Unlike the buttons, the header has its pivot on its left edge: 282 is where it starts, and a
  // change of width moves only its right end.
  GameObject* header = Window(t, "Header", "", Vector2{380, 72});
  header->GetComponent<RectTransform>()->SetAnchored(left, Vector2{282, 0}, Vector2{380, 72},
                                                     Vector2{0, 0.5f});
  bar->title =
      MakeLabel(header->transform(), "Title", "", kCentre, Vector2::zero(), Vector2{360, 64}, 36);

  // Counted from the right edge: gap, diamond button, gap and half of this button, 12 + 170 + 12 +
  // 110 = 304. The coins then span 194 to 414 from the edge and the diamonds 12 to 182, which
  // leaves 12 between them. Widening either button means updating this sum.
  bar->Coins = CurrencyButton(t, "btn_Coins", icon::Coin, Palette::Coin, right,
                              Vector2{-(12 + 170 + 12 + 110), 0}, Vector2{220, 88});
  bar->Diamonds = CurrencyButton(t, "btn_Diamonds", icon::Diamond, Palette::Diamond, right,
                                 Vector2{-(12 + 85), 0}, Vector2{170, 88});
  return bar;
}

// The settings entry of the home screen: a round button for the row of home's small buttons
// (placed with them), or null while the game has no settings screen to open.
Button* HomeSettingsEntry(Home* /*home*/, Transform* t, Vector2 size) {
  // The zero offset is only a start; BuildHome sets the final place once it knows how many buttons
  // share the row.
  return AddSettingsButton(t, kCentre, Vector2::zero(), size, true);
}

Home* BuildHome(Menu* menu, Transform* canvas, InfoBar* bar) {
  // The one screen that turns the header background off; it shows a large logo of its own instead.
  auto* home = AddScreen<Home>(menu, canvas, "Home", bar, false);
  Transform* t = home->transform();
  MakeLabel(t, "Logo", "SHIFTCITY", kCentre, Vector2{0, 150}, Vector2{700, 110}, 84);
  Caption(t, "Tagline", "Shape-shift through the city", Vector2{0, 82});
  home->btn_Next =
      MakeButton(t, "btn_Play", "PLAY", icon::Play, kCentre, Vector2{0, -30}, Vector2{340, 110});
  const Vector2 round{88, 88};
  const Vector2 zero = Vector2::zero();
  // The round buttons are made at zero because their places depend on whether the settings button
  // exists. The loop further down spreads them out.
  home->btn_Shop =
      MakeButton(t, "btn_Shop", "Shop", icon::Shop, kCentre, zero, round, ButtonStyle::Round);
  home->btn_RateUS =
      MakeButton(t, "btn_RateUs", "Rate us", icon::Star, kCentre, zero, round, ButtonStyle::Round);
  Button* settings = HomeSettingsEntry(home, t, round);
  home->btn_MoreGames =
      MakeButton(t, "btn_MoreGames", "Games", icon::Flag, kCentre, zero, round, ButtonStyle::Round);
  home->btn_Privacy =
      MakeButton(t, "btn_Privacy", "Privacy", icon::Lock, kCentre, zero, round, ButtonStyle::Round);
  // The small buttons in one row, centred, 180 apart.
  std::vector<Button*> row = {home->btn_Shop.get(), home->btn_RateUS.get()};
  // A null must not enter the row, since the placing loop dereferences each entry. The row then
  // has four buttons instead of five.
  if (settings) row.push_back(settings);
  row.push_back(home->btn_MoreGames.get());
  row.push_back(home->btn_Privacy.get());
  const float step = 180;
  // The first button stands half the row's span left of the centre. Five buttons land at -360,
  // -180, 0, 180 and 360, four at -270, -90, 90 and 270, so the row is centred either way.
  const float left = -step * static_cast<float>(row.size() - 1) / 2;
  for (size_t i = 0; i < row.size(); ++i)
    row[i]->GetComponent<RectTransform>()->anchoredPosition(
        Vector2{left + step * static_cast<float>(i), -200});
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
  // The Freeplay price comes from Core when there is one and from kFreeplayCost otherwise, so the
  // screen can be built without a Core. It is read once, here: a later change of Core's
  // FreeplayCost does not reach this label or the ModeButton.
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
    // A free mode gets neither lock nor price text, and its Lock field is not set. Only the
    // Freeplay entry can have a cost, which is why the label's name is fixed; a second paid mode
    // would need a name of its own.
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
// The position in this table is the robot index that LookOf takes, so reordering the entries gives
// existing robots another name and colour.
constexpr RobotLook kRobotLooks[] = {{"Striker", Color{0.35f, 0.62f, 1.00f, 1.f}},
                                     {"Titan", Color{1.00f, 0.55f, 0.15f, 1.f}},
                                     {"Viper", Color{0.30f, 0.85f, 0.38f, 1.f}},
                                     {"Nova", Color{0.72f, 0.42f, 0.96f, 1.f}}};
constexpr const char* kPartNames[] = {"Head", "Torso", "Arms", "Legs"};
constexpr const char* kPartIcons[] = {icon::Laser, icon::Heart, icon::Fire, icon::Bolt};
// Rows of the part buttons and rating bars, from the top.
constexpr float kPartRows[] = {178, 86, -6, -98};
// Distance of the side columns from the centre: part buttons at -430, ratings or the price tag at
// 430. These are 220 wide, so their inner edges lie 320 from the centre.
constexpr float kSideX = 430;

// The catalogue decides how many robots the screens offer. With no Core, or with an empty
// catalogue, the four looks of the table stand in, so the assembly screen is not left without skin
// buttons.
size_t RobotCount() {
  const Core* core = Core::Inst();
  return core && !core->robots.empty() ? core->robots.size() : std::size(kRobotLooks);
}

// Covers a catalogue longer than the table: with six robots, indices 4 and 5 both get the name
// "Robot" and the dim text colour instead of a read past the end of the array.
RobotLook LookOf(size_t robot) {
  if (robot < std::size(kRobotLooks)) return kRobotLooks[robot];
  return {"Robot", Palette::TextDim};
}

// A rating bar: its part's name above a bar that fills toward the rating.
Slider* RatingBar(Transform* parent, const char* name, const char* title, Vector2 at) {
  // `at` is the middle of the row, with the label 20 above it and the bar 10 below, so the pair
  // lines up with a part button placed at the same kPartRows value.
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
  // Ratings are given as fractions from 0 to 1. The bar is for display: the player cannot move it,
  // and its fill is left out of raycasts.
  slider->minValue(0);
  slider->maxValue(1);
  slider->fillRect(fill->GetComponent<RectTransform>());
  slider->interactable(false);
  return slider;
}

// A transparent area over the middle of a screen that turns the showroom's turntable under a
// drag. Made before the screen's buttons so that they stay on top of it.
void DragArea(Transform* t, Transform* turntable, Vector2 at, Vector2 size) {
  // With no turntable there is nothing to turn, so no area is made that would catch touches for
  // nothing.
  if (!turntable) return;
  GameObject* area = UiObject("DragToTurn", t);
  area->GetComponent<RectTransform>()->SetAnchored(kCentre, at, size);
  // The image is invisible, but its raycasts are not switched off as those of the bar fills are:
  // the drag needs a graphic to land on.
  area->AddComponent<Image>()->color(Color::clear());
  area->AddComponent<PreviewTurn>()->target = turntable;
}

// Finds a button's caption by the child name "Label". The result is null for a null button or for
// one without that child, so a caller that uses it at once has to test it.
Text* TextOf(Button* b) {
  if (!b) return nullptr;
  Transform* label = b->transform()->Find("Label");
  return label ? label->GetComponent<Text>() : nullptr;
}

PlayerAssembly* BuildAssembly(Menu* menu, Transform* canvas, InfoBar* bar, const Showroom& room) {
  auto* screen = AddScreen<PlayerAssembly>(menu, canvas, "Your Robot", bar);
  // The showroom's robot stands in the middle: the menu background stays off here.
  screen->GetComponent<SetTitle>()->showBG = false;
  Transform* t = screen->transform();
  screen->robot = room.robot;
  DragArea(t, room.robotTurntable, Vector2{0, 20}, Vector2{560, 330});
  screen->txtPart = MakeLabel(t, "PartTitle", "", kCentre, Vector2{0, 215}, Vector2{600, 36}, 26);
  // PartButtons[p] and specs[p] stand for the same part, so one pass fills both. The button and
  // its rating share a row and mirror each other at -430 and 430.
  for (size_t p = 0; p < 4; ++p) {
    screen->PartButtons.emplace_back(MakeButton(
        t, (std::string("btn_Part") + kPartNames[p]).c_str(), kPartNames[p], kPartIcons[p], kCentre,
        Vector2{-kSideX, kPartRows[p]}, Vector2{220, 88}, ButtonStyle::Secondary));
    screen->specs.emplace_back(RatingBar(t, (std::string("Rating") + kPartNames[p]).c_str(),
                                         kPartNames[p], Vector2{kSideX, kPartRows[p]}));
  }
  const size_t robots = RobotCount();
  // The skins' row stays between the part buttons' column and its mirror on the right.
  const float gap = 160;
  for (size_t r = 0; r < robots; ++r) {
    const RobotLook look = LookOf(r);
    // Spreads the skins evenly around the centre: four robots stand at -240, -80, 80 and 240. The
    // outer buttons, 156 wide, then end at 318, just inside the part column's edge at 320, so a
    // larger gap or more robots needs this layout worked out again.
    const float x = (static_cast<float>(r) - (static_cast<float>(robots) - 1) / 2) * gap;
    Button* b = MakeButton(t, ("btn_Skin" + std::to_string(r)).c_str(), look.name, nullptr, kCentre,
                           Vector2{x, -160}, Vector2{156, 88}, ButtonStyle::Secondary);
    if (sc::Text* label = TextOf(b)) label->fontSize(26);
    MakeIcon(b->transform(), "Swatch", icon::Star, Vector2{1, 1}, Vector2{-10, -10},
             Vector2{22, 22}, look.colour);
    // These three lists run in step, one entry per robot index. Leaving out a push for one robot
    // would shift the names or colours of those after it.
    screen->SkinButtons.emplace_back(b);
    screen->robotColours.push_back(look.colour);
    screen->robotNames.emplace_back(look.name);
  }
  screen->txtMessage = MakeLabel(t, "Message", "", kCentre, Vector2{0, -208}, Vector2{700, 30}, 22,
                                 TextAnchor::MiddleCenter, Palette::Coin);
  screen->btnUpgrade = MakeButton(t, "btn_Upgrade", "Upgrade", icon::Wrench, kBottomLeft,
                                  Vector2{kActionX, kActionY}, kActionSize, ButtonStyle::Secondary);
  screen->btnBuy = MakeButton(t, "btn_BuyPart", "Buy", icon::Coin, kBottomCentre,
                              Vector2{0, kActionY}, Vector2{300, 88});
  // The price is written into the buy button's own label, so setting it replaces the word "Buy"
  // given above.
  screen->txtPrice = TextOf(screen->btnBuy.get());
  screen->btn_Next = MakeButton(t, "btn_AssemblyNext", "Play", icon::Next, kBottomRight,
                                Vector2{-kActionX, kActionY}, kActionSize);
  return screen;
}

// One title, one picture and one rating bar serve all four parts, in contrast to the assembly
// screen with its bar per part. The pictures in `icons` follow the same order as `buttons`, so a
// part's index finds both.
PlayerUpgrade* BuildUpgrade(Menu* menu, Transform* canvas, InfoBar* bar) {
  auto* screen = AddScreen<PlayerUpgrade>(menu, canvas, "Upgrade", bar);
  Transform* t = screen->transform();
  screen->txtPart = MakeLabel(t, "PartTitle", "", kCentre, Vector2{0, 195}, Vector2{700, 36}, 26);
  screen->img = MakeIcon(t, "Part", icon::Wrench, kCentre, Vector2{0, 70}, Vector2{170, 170});
  for (const char* i : kPartIcons) screen->icons.push_back(Sprite::Shape(i));
  for (size_t p = 0; p < 4; ++p)
    screen->buttons.emplace_back(MakeButton(
        t, (std::string("btn_Upgrade") + kPartNames[p]).c_str(), kPartNames[p], kPartIcons[p],
        kCentre, Vector2{-kSideX, kPartRows[p]}, Vector2{220, 88}, ButtonStyle::Secondary));
  screen->spec = RatingBar(t, "Rating", "Rating", Vector2{0, -60});
  // There are no skin buttons here, but the names and colours are listed by the same robot index
  // as on the assembly screen, so a robot is called the same on both.
  for (size_t r = 0; r < RobotCount(); ++r) {
    screen->robotNames.emplace_back(LookOf(r).name);
    screen->robotColours.push_back(LookOf(r).colour);
  }
  // The price tag of the next level, beside the upgrade button.
  GameObject* tag = UiObject("PriceTag", t);
  // The tag draws nothing itself. Its title, coin and price are placed relative to it, so moving
  // this one object moves all three.
  tag->GetComponent<RectTransform>()->SetAnchored(kCentre, Vector2{kSideX, -30}, Vector2{220, 110});
  MakeLabel(tag->transform(), "PriceTitle", "Next level", kCentre, Vector2{0, 28}, Vector2{200, 30},
            22, TextAnchor::MiddleCenter, Palette::TextDim);
  MakeIcon(tag->transform(), "Coin", icon::Coin, kCentre, Vector2{-70, -16}, Vector2{40, 40},
           Palette::Coin);
  screen->txtUpgrade = MakeLabel(tag->transform(), "txtUpgrade", "", kCentre, Vector2{20, -16},
                                 Vector2{140, 40}, 30, TextAnchor::MiddleCenter, Palette::Coin);
  screen->txtMessage = MakeLabel(t, "Message", "", kCentre, Vector2{0, -160}, Vector2{700, 30}, 22,
                                 TextAnchor::MiddleCenter, Palette::Coin);
  // Kept in btn_Next, although on this screen it is the button captioned "Upgrade". It takes the
  // corner where the assembly screen has "Play".
  screen->btn_Next = MakeButton(t, "btn_UpgradePart", "Upgrade", icon::Up, kBottomRight,
                                Vector2{-kActionX, kActionY}, kActionSize);
  return screen;
}

// A still bar: a caption over a track filled to `fraction`.
void StatBar(Transform* parent, const char* name, const char* icon, float fraction, Vector2 at,
             Color colour) {
  MakeIcon(parent, (std::string(name) + "Icon").c_str(), icon, kCentre, Vector2{at.x - 100, at.y},
           Vector2{30, 30}, colour);
  MakeLabel(parent, (std::string(name) + "Label").c_str(), name, kCentre,
            Vector2{at.x - 20, at.y + 13}, Vector2{130, 24}, 20, TextAnchor::MiddleLeft,
            Palette::TextDim);
  GameObject* track = UiObject(name, parent);
  track->GetComponent<RectTransform>()->SetAnchored(kCentre, Vector2{at.x + 30, at.y - 10},
                                                    Vector2{230, 12});
  track->AddComponent<Image>()->color(Palette::Track);
  GameObject* fill = UiObject("Fill", track->transform());
  auto* rt = fill->GetComponent<RectTransform>();
  rt->anchorMin(Vector2{0, 0});
  // The fraction becomes the right anchor, so the fill follows its track without a Slider: 0.6 of
  // the 230 wide track gives 138. With zero delta and offset the fill matches its anchors exactly.
  // The lower limit of 0.05 keeps a sliver visible for tiny values, and the upper limit keeps the
  // fill inside the track.
  rt->anchorMax(Vector2{std::clamp(fraction, 0.05f, 1.f), 1});
  rt->sizeDelta(Vector2::zero());
  rt->anchoredPosition(Vector2::zero());
  auto* img = fill->AddComponent<Image>();
  img->color(colour);
  img->raycastTarget(false);
}

PackSelection* BuildPacks(Menu* menu, Transform* canvas, InfoBar* bar, const Showroom& room) {
  auto* screen = AddScreen<PackSelection>(menu, canvas, "Packs", bar);
  // The showroom's bodies are the picture: the menu background stays off here.
  screen->GetComponent<SetTitle>()->showBG = false;
  Transform* t = screen->transform();
  screen->env = room.packsEnv;
  DragArea(t, room.packTurntable, Vector2{0, -10}, Vector2{760, 360});
  const Core* core = Core::Inst();
  const std::span<const PackLook> looks = PackLooks();
  // The bars' full lengths: the most any pack has.
  PackHandling most{};
  // A first pass over all packs, because each bar below is drawn relative to the largest value.
  // Adding a pack with a higher top speed therefore shortens the speed bars of the others.
  for (const PackLook& l : looks) {
    most.carTopSpeed = std::max(most.carTopSpeed, l.handling.carTopSpeed);
    most.carMass = std::max(most.carMass, l.handling.carMass);
    most.jumpHeight = std::max(most.jumpHeight, l.handling.jumpHeight);
    most.health = std::max(most.health, l.handling.health);
  }
  const Vector2 top{0.5f, 1};
  for (size_t i = 0; i < looks.size(); ++i) {
    const PackLook& look = looks[i];
    // Each pack has a full-size group of its own, and the groups lie on top of one another. Name,
    // shapes and handling all hang under it, so switching this one object shows or hides the whole
    // pack.
    GameObject* display = Stretched(("Pack_" + std::to_string(i)).c_str(), t);
    Transform* d = display->transform();
    // Offsets from the top edge include the bar's height, here -96 - 34 = -130, so the texts start
    // below the bar.
    MakeLabel(d, "Name", look.name, top, Vector2{0, -kBarHeight - 34}, Vector2{700, 56}, 46);
    MakeLabel(d, "Line", look.line, top, Vector2{0, -kBarHeight - 76}, Vector2{900, 30}, 24,
              TextAnchor::MiddleCenter, Palette::TextDim);
    // The shapes of the pack, a lock over the one it lacks.
    const char* shapes[] = {icon::Robot, icon::Car, icon::Truck, icon::Dino, icon::Fly};
    for (int k = 0; k < 5; ++k) {
      // The first four shapes count as present in every pack; only the fifth depends on the look.
      // A shape that is lacking is also drawn at a quarter of full opacity.
      const bool has = k < 4 || look.flyer;
      Image* shape = MakeIcon(d, "Shape", shapes[k], top,
                              Vector2{-120.f + 60.f * static_cast<float>(k), -kBarHeight - 118},
                              Vector2{44, 44}, has ? Palette::Text : Color{1, 1, 1, 0.25f});
      if (!has)
        MakeIcon(shape->transform(), "Lock", icon::Lock, kCentre, Vector2{14, -14}, Vector2{24, 24},
                 Palette::Danger);
    }
    // How it drives, against the best of all packs.
    GameObject* stats = UiObject("Handling", d);
    // The centre is the margin plus half the size, 24 + 300 and 24 + 66, which puts the panel's
    // left and bottom edges 24 from the screen's corner.
    stats->GetComponent<RectTransform>()->SetAnchored(kBottomLeft, Vector2{24 + 300, 24 + 66},
                                                      Vector2{600, 132});
    stats->AddComponent<Image>()->color(Color{0, 0, 0, 0.35f});
    Transform* st = stats->transform();
    const PackHandling& h = look.handling;
    // A top speed of 45 against a best of 60 would fill 0.75 of the bar; the pack that holds the
    // maximum gets a full one.
    StatBar(st, "Speed", icon::Nitro, h.carTopSpeed / most.carTopSpeed, Vector2{-140, 30},
            Palette::Coin);
    StatBar(st, "Weight", icon::Truck, h.carMass / most.carMass, Vector2{140, 30},
            Palette::Secondary);
    StatBar(st, "Jump", icon::Up, h.jumpHeight / most.jumpHeight, Vector2{-140, -30},
            Palette::Good);
    StatBar(st, "Toughness", icon::Heart, h.health / most.health, Vector2{140, -30},
            Palette::Health);
    // The showroom may have fewer bodies than there are looks. A pack past the end of its list
    // still gets its texts and bars, just no body tied to them.
    if (i < room.packDisplays.size())
      display->AddComponent<ShownWith>()->target = room.packDisplays[i];
    // Pushed together with its price, so that one index means the same pack in both lists. The
    // price falls back to 0 when there is no Core as well as when the catalogue's list is too
    // short.
    screen->packs.push_back(display);
    // The catalogue's prices; a pack the catalogue does not price is not for sale.
    screen->prices.push_back(core && i < core->PackPrices.size() ? core->PackPrices[i] : 0);
  }
  screen->btn_Left = MakeButton(t, "btn_PackLeft", "", icon::Back, Vector2{0, 0.5f},
                                Vector2{24 + 44, -10}, Vector2{88, 88}, ButtonStyle::Round);
  screen->btn_Right = MakeButton(t, "btn_PackRight", "", icon::Next, Vector2{1, 0.5f},
                                 Vector2{-24 - 44, -10}, Vector2{88, 88}, ButtonStyle::Round);
  // The buy button shows the price and its currency symbol.
  screen->btn_Buy = MakeButton(t, "btn_PackBuy", "0", icon::Coin, kBottomRight,
                               Vector2{-kActionX, kActionY}, kActionSize, ButtonStyle::Primary);
  if (Transform* icon = screen->btn_Buy->transform()->Find("Icon"))
    screen->img_currency = icon->gameObject()->GetComponent<Image>();
  if (Transform* label = screen->btn_Buy->transform()->Find("Label"))
    screen->txtPrice = label->gameObject()->GetComponent<Text>();
  screen->currency = {Sprite::Shape(icon::Coin), Sprite::Shape(icon::Diamond)};
  // Takes exactly the same spot as the buy button, so the two are alternatives and must not be
  // active together.
  screen->btn_Next = MakeButton(t, "btn_PackPlay", "Play", icon::Play, kBottomRight,
                                Vector2{-kActionX, kActionY}, kActionSize);
  return screen;
}

// One card of a shop page: the pack's icon, its amount and its buy button, which sells it
// through the store; `lock` puts that button behind a video (its badge and caption show
// while it is locked).
struct ShopCard {
  const char* name;
  const char* product;  // empty: a video reward instead of a store product
  int coins;
  int diamonds;
  const char* amount;   // the big number
  const char* caption;  // what it is
  const char* price;    // the store's price text, or the button's label
  LockedByVideo::Frequency lock;
  const char* lockId;  // empty: not locked (a reward card is always locked every time)
  const char* lockText;
};

// A press takes one of three ways. The button of a plain product calls ShopItem's Buy directly. A
// product with a lockId goes through LockedByVideo, whose own onClick then calls Buy. A card
// without a product also goes through LockedByVideo, but ends in Reward.
void AddShopCard(Transform* page, const ShopCard& c, float x) {
  const Vector2 size{236, 330};
  GameObject* card = Window(page, c.name, "", size);
  card->GetComponent<RectTransform>()->anchoredPosition(Vector2{x, 0});
  Transform* t = card->transform()->Find("Content");
  // A bundle shows two smaller icons side by side, any other card a single one. The single icon is
  // chosen by coins alone, so a card without coins gets the diamond.
  const bool both = c.coins > 0 && c.diamonds > 0;
  if (both) {
    MakeIcon(t, "CoinIcon", icon::Coin, kCentre, Vector2{-36, 100}, Vector2{80, 80}, Palette::Coin);
    MakeIcon(t, "DiamondIcon", icon::Diamond, kCentre, Vector2{40, 88}, Vector2{72, 72},
             Palette::Diamond);
  } else {
    const bool coins = c.coins > 0;
    MakeIcon(t, "Icon", coins ? icon::Coin : icon::Diamond, kCentre, Vector2{0, 95},
             Vector2{92, 92}, coins ? Palette::Coin : Palette::Diamond);
  }
  MakeLabel(t, "Amount", c.amount, kCentre, Vector2{0, 22}, Vector2{216, 46}, 36);
  MakeLabel(t, "Caption", c.caption, kCentre, Vector2{0, -14}, Vector2{216, 28}, 22,
            TextAnchor::MiddleCenter, Palette::TextDim);
  // The first character is read without a null test, here and for lockId, so both strings may be
  // empty but must not be null.
  const bool reward = c.product[0] == '\0';
  Button* buy = MakeButton(
      t, (std::string("btn_") + c.name).c_str(), c.price, reward ? icon::Video : nullptr, kCentre,
      Vector2{0, -112}, Vector2{196, 88}, reward ? ButtonStyle::Secondary : ButtonStyle::Primary);
  auto* item = buy->gameObject()->AddComponent<ShopItem>();
  item->productId = c.product;
  item->coins = c.coins;
  item->diamonds = c.diamonds;
  // The listener is bound by this name, so renaming either ShopItem method means changing the
  // string too.
  const char* method = reward ? "Reward" : "Buy";
  // The item's method is bound either to the button or, further down, to LockedByVideo, and never
  // to both. Bound to the button as well, a locked item could be bought without its video.
  if (!reward && c.lockId[0] == '\0') {
    buy->onClick.AddPersistentListener(item, method);
    return;
  }
  auto* locked = buy->gameObject()->AddComponent<LockedByVideo>();
  locked->frequency = c.lock;
  locked->ID = c.lockId;
  locked->onClick.AddPersistentListener(item, method);
  if (reward) return;  // its video icon already says what a press asks for
  // The badge over the button's corner and the caption above it, while a video is asked for.
  GameObject* mark = UiObject("Lock", t);
  // Stretched over the card's content, so the offsets below are measured from the same centre as
  // the button's. One parent lets the caption and the badge be switched together through lockMark.
  mark->GetComponent<RectTransform>()->SetStretched();
  MakeLabel(mark->transform(), "LockText", c.lockText, kCentre, Vector2{0, -46}, Vector2{216, 40},
            17, TextAnchor::MiddleCenter, Palette::Coin)
      ->raycastTarget(false);
  // The button's top right corner is at 98, -68 (half of 196 across, and -112 + 44), and the badge
  // is centred close to it. Badge and caption ignore raycasts, so a tap on them still reaches the
  // button.
  MakeIcon(mark->transform(), "LockIcon", icon::Video, kCentre, Vector2{92, -72}, Vector2{40, 40},
           Palette::Coin)
      ->raycastTarget(false);
  locked->lockMark = mark;
}

Shop* BuildShop(Menu* menu, Transform* canvas, InfoBar* bar) {
  auto* shop = AddScreen<Shop>(menu, canvas, "Shop", bar);
  Transform* t = shop->transform();
  GameObject* tabs = UiObject("Tabs", t);
  tabs->GetComponent<RectTransform>()->SetStretched();
  auto* group = tabs->AddComponent<ToggleGroup>();
  using F = LockedByVideo::Frequency;
  // The number handed to ShopItem and the text on the card are separate fields: 5000 and "5,000"
  // have to be edited together.
  const ShopCard coinCards[] = {
      {"FreeCoins", "", 500, 0, "500", "free coins", "Watch", F::Everytime, "FreeCoins", ""},
      {"Coins5000", "coins_5000", 5000, 0, "5,000", "coins", "$0.99", F::Everytime, "", ""},
      {"Coins30000", "coins_30000", 30000, 0, "30,000", "coins", "$3.99", F::Everytime, "", ""},
      {"Coins100000", "coins_100000", 100000, 0, "100,000", "coins", "$9.99", F::Everytime, "",
       ""}};
  const ShopCard diamondCards[] = {
      {"Diamonds100", "diamonds_100", 0, 100, "100", "diamonds", "$0.99", F::Everytime, "", ""},
      {"Diamonds600", "diamonds_600", 0, 600, "600", "diamonds", "$4.99", F::Everytime, "", ""},
      {"Diamonds1500", "diamonds_1500", 0, 1500, "1,500", "diamonds", "$9.99", F::Everytime, "",
       ""},
      {"Diamonds3500", "diamonds_3500", 0, 3500, "3,500", "diamonds", "$19.99", F::Everytime, "",
       ""}};
  // These cards set both coins and diamonds, so they show two icons. Two of them also carry a
  // lockId, one with a video per session and one with a video per installation.
  const ShopCard offerCards[] = {
      {"StarterPack", "bundle_starter", 20000, 200, "Starter", "20,000 + 200", "$2.99",
       F::Everytime, "", ""},
      {"HotDeal", "bundle_hot", 10000, 100, "Hot deal", "10,000 + 100", "$0.99", F::PerSession,
       "HotDeal", "One video each session"},
      {"VipBundle", "bundle_vip", 60000, 600, "VIP", "60,000 + 600", "$9.99", F::PerInstallation,
       "VipBundle", "One video, unlocked for good"}};
  struct Tab {
    const char* name;
    const char* label;
    const char* icon;
    const ShopCard* cards;
    int count;
  };
  // The counts are written by hand and must match the arrays, since the loop below reads that many
  // cards through a bare pointer.
  const Tab entries[] = {{"tab_Coins", "Coins", icon::Coin, coinCards, 4},
                         {"tab_Diamonds", "Diamonds", icon::Diamond, diamondCards, 4},
                         {"tab_Offers", "Offers", icon::Star, offerCards, 3}};
  for (int i = 0; i < 3; ++i) {
    const Tab& e = entries[i];
    const bool first = i == 0;
    GameObject* page = UiObject((std::string(e.name) + "_Page").c_str(), t);
    page->GetComponent<RectTransform>()->SetAnchored(kCentre, Vector2{0, kMiddle - 55},
                                                     Vector2{1040, 340});
    // Cards are 236 wide, so a step of 256 leaves 20 between them. Four stand at -384, -128, 128
    // and 384 and end at 502, within the page's half width of 520; three stand at -256, 0 and 256.
    const float step = 256;
    const float left = -step * static_cast<float>(e.count - 1) / 2;
    for (int k = 0; k < e.count; ++k)
      AddShopCard(page->transform(), e.cards[k], left + step * static_cast<float>(k));
    Toggle* tab = TabToggle(tabs->transform(), e.name, e.label, e.icon,
                            Vector2{-280.f + 280.f * static_cast<float>(i), kMiddle + 195},
                            Vector2{260, 88}, group);
    // The tab's new state goes straight to its page: a tab that is switched off hides its page,
    // and one that is switched on shows it. The page is held through a Ref and tested before use,
    // so an event without a page does nothing.
    tab->onValueChanged.AddListener([page = Ref<GameObject>(page)](bool on) {
      if (page) page->SetActive(on);
    });
    // The start state is set by hand on both sides: the tab without raising its event, then the
    // page with the same value. The two must agree, because the listener does not run here.
    tab->SetIsOnWithoutNotify(first);
    page->SetActive(first);
    shop->toggles.push_back(tab);
  }
  shop->txtStatus =
      MakeLabel(t, "txtStatus", "Waiting for the store...", kCentre, Vector2{0, kMiddle - 262},
                Vector2{600, 34}, 24, TextAnchor::MiddleCenter, Palette::TextDim);
  // Off from the start, so the text does not show until the shop has a reason to turn it on.
  shop->txtStatus->gameObject()->SetActive(false);
  return shop;
}

CarSelection* BuildCarSelection(Menu* menu, Transform* canvas, InfoBar* bar) {
  auto* screen = AddScreen<CarSelection>(menu, canvas, "Select Car", bar);
  Transform* t = screen->transform();
  // The car and its ratings on the left, its name, price and buy button on the right.
  MakeIcon(t, "Car", icon::Car, kCentre, Vector2{-280, 105}, Vector2{170, 170});
  Caption(t, "Hint", "Race three computer-driven cars", Vector2{0, 215});
  screen->btn_Next = MakeButton(t, "btn_CarPlay", "Race", icon::Flag, kBottomRight,
                                Vector2{-kActionX, kActionY}, kActionSize);
  // Called last, when the picture, the hint and the start button are in place; the remaining parts
  // of the car choice are added to the screen there.
  race::BuildCarChoice(screen);
  return screen;
}

}  // namespace

// The order of the calls matters. The showroom comes first because the robot and pack screens take
// its bodies and turntables, and the bar has to exist before the first screen, since AddScreen
// gives it to each SetTitle.
void BuildMainMenuScreens(Menu* menu, Transform* canvas) {
  const Showroom room = BuildShowroom();
  // Drawn in hierarchy order: the background, then the screens, then the bar over them.
  GameObject* background = Backdrop(canvas, "MenuBackground");
  auto* backgroundImage = background->GetComponent<Image>();
  backgroundImage->raycastTarget(false);
  // This empty parent is made before the bar although it is filled after it. The screens inside it
  // therefore stay under the bar in drawing order, while their builders can already use the bar.
  Transform* screens = Stretched("Screens", canvas)->transform();
  InfoBar* bar = BuildInfoBar(canvas, backgroundImage);

  Home* home = BuildHome(menu, screens, bar);
  ModeSelection* modes = BuildModeSelection(menu, screens, bar);
  PlayerAssembly* assembly = BuildAssembly(menu, screens, bar, room);
  PlayerUpgrade* upgrade = BuildUpgrade(menu, screens, bar);
  PackSelection* packs = BuildPacks(menu, screens, bar, room);
  Shop* shop = BuildShop(menu, screens, bar);
  CarSelection* cars = BuildCarSelection(menu, screens, bar);

  // The back button's chain. The shop's parent is also set by Shop::Show to the screen it was
  // opened from; home's back button offers to leave the game instead.
  modes->parent = home;
  // Followed from the upgrade screen, the chain leads to the robot, then to the mode selection,
  // then home. The packs join it at the robot and the cars at the mode selection.
  assembly->parent = modes;
  upgrade->parent = assembly;
  packs->parent = assembly;
  shop->parent = home;
  cars->parent = modes;
  // Done last, once all the screens are built and linked. The loop covers the menu's whole list,
  // so panels that were listed before this call are hidden too.
  for (const Ref<Panel>& p : menu->panels)
    if (p) p->gameObject()->SetActive(false);
}

}  // namespace sc::content
