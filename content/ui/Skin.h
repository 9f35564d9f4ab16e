#pragma once
// The game's UI skin: one palette, one set of vector icons and a few builders for the pieces
// every screen is made of (a window with a title bar, a button with an icon and a label, a
// label, an icon, a currency counter). Screens are built only from these so that the whole
// game looks like one game. Icons are procedural sprite shapes ("icon:<name>") that the
// renderer draws from vector shapes.
#include "engine/math/Math.h"
#include "engine/ui/Text.h"

namespace sc {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace sc

namespace sc::content::skin {

struct Palette {
  static constexpr Color Backdrop{0.06f, 0.07f, 0.10f, 0.92f};
  static constexpr Color Window{0.13f, 0.16f, 0.23f, 0.97f};
  static constexpr Color TitleBar{0.20f, 0.26f, 0.40f, 1.f};
  static constexpr Color Primary{1.00f, 0.62f, 0.10f, 1.f};    // forward actions
  static constexpr Color Secondary{0.25f, 0.50f, 0.85f, 1.f};  // other actions
  static constexpr Color Danger{0.86f, 0.24f, 0.22f, 1.f};
  static constexpr Color Good{0.30f, 0.78f, 0.35f, 1.f};
  static constexpr Color Text{1.f, 1.f, 1.f, 1.f};
  static constexpr Color TextDim{0.75f, 0.80f, 0.90f, 1.f};
  static constexpr Color Coin{1.00f, 0.82f, 0.20f, 1.f};
  static constexpr Color Diamond{0.40f, 0.85f, 1.00f, 1.f};
  static constexpr Color Health{0.90f, 0.25f, 0.25f, 1.f};
  static constexpr Color Stamina{0.30f, 0.80f, 1.00f, 1.f};
  static constexpr Color Track{0.f, 0.f, 0.f, 0.45f};  // empty part of bars and pads
};

// Icon sprite shape names. Every name here is drawn by the renderer from vector shapes; an
// unknown name shows a placeholder and logs a warning once.
namespace icon {
inline constexpr const char* Coin = "icon:coin";
inline constexpr const char* Diamond = "icon:diamond";
inline constexpr const char* Back = "icon:back";
inline constexpr const char* Exit = "icon:exit";
inline constexpr const char* Home = "icon:home";
inline constexpr const char* Pause = "icon:pause";
inline constexpr const char* Play = "icon:play";
inline constexpr const char* Next = "icon:next";
inline constexpr const char* Restart = "icon:restart";
inline constexpr const char* Close = "icon:close";
inline constexpr const char* Check = "icon:check";
inline constexpr const char* Video = "icon:video";
inline constexpr const char* Shop = "icon:shop";
inline constexpr const char* Star = "icon:star";
inline constexpr const char* Lock = "icon:lock";
inline constexpr const char* Heart = "icon:heart";
inline constexpr const char* Bolt = "icon:bolt";
inline constexpr const char* Settings = "icon:settings";
inline constexpr const char* Wrench = "icon:wrench";
inline constexpr const char* Flag = "icon:flag";
inline constexpr const char* Robot = "icon:robot";
inline constexpr const char* Car = "icon:car";
inline constexpr const char* Truck = "icon:truck";
inline constexpr const char* Dino = "icon:dino";
inline constexpr const char* Fly = "icon:fly";
inline constexpr const char* Nitro = "icon:nitro";
inline constexpr const char* Skate = "icon:skate";
inline constexpr const char* Up = "icon:up";
inline constexpr const char* Down = "icon:down";
inline constexpr const char* Fire = "icon:fire";
inline constexpr const char* Laser = "icon:laser";
inline constexpr const char* Hand = "icon:hand";
inline constexpr const char* Kick = "icon:kick";
inline constexpr const char* Throw = "icon:throw";
inline constexpr const char* Tornado = "icon:tornado";
inline constexpr const char* MultiTornado = "icon:multitornado";
// Every name above, for galleries and checks.
inline constexpr const char* kAll[] = {
    Coin,   Diamond, Back,  Exit,  Home,  Pause, Play,  Next,    Restart,
    Close,  Check,   Video, Shop,  Star,  Lock,  Heart, Bolt,    Settings,
    Wrench, Flag,    Robot, Car,   Truck, Dino,  Fly,   Nitro,   Skate,
    Up,     Down,    Fire,  Laser, Hand,  Kick,  Throw, Tornado, MultiTornado};
}  // namespace icon

// Primary, Secondary and Danger are rounded buttons in their palette colour, standing on a
// darker side that they sink onto when pressed; Round is a disc in the Secondary colour (the
// touch pads' action buttons). Disabled (not interactable) buttons turn grey and flat.
enum class ButtonStyle { Primary, Secondary, Danger, Round };

// The height of a window's title bar, canvas units.
inline constexpr float kTitleBarHeight = 72;

// The smallest side of anything a finger presses, canvas units: 9 mm on a 6-inch 16:9 phone is
// 0.12 of its 74.7 mm height, 87 of the 720 reference units. The canvas scales with the screen.
inline constexpr float kMinTouchTarget = 88;

// Keyboard and gamepad focus goes first, when a screen or pop-up opens, to its button with the
// highest priority: a screen's or pop-up's forward button (named "btn_Next" or "btnYes"),
// then Primary buttons, then the others in hierarchy order.
inline constexpr int kForwardFocusPriority = 2;
inline constexpr int kPrimaryFocusPriority = 1;

// A full-screen dim backdrop under `parent` (behind a menu screen or a pop-up).
GameObject* Backdrop(Transform* parent, const char* name = "Backdrop");
// A rounded window with a title bar, centred in `parent`. Returns the window's object; its
// child "Content" (below the title bar) is where the window's widgets go. `title` may be
// empty (no title bar).
GameObject* Window(Transform* parent, const char* name, const char* title, Vector2 size);
// A rounded button: `icon` (may be null) left of `label` (may be empty); a Round button is a
// circle showing only its icon (and a small label under it when `label` is not empty).
Button* MakeButton(Transform* parent, const char* name, const char* label, const char* icon,
                   Vector2 anchor, Vector2 position, Vector2 size,
                   ButtonStyle style = ButtonStyle::Primary);
// A label; the text is fitted into its box (shrunk, never clipped). Light text gets a soft
// outline and shadow when drawn.
sc::Text* MakeLabel(Transform* parent, const char* name, const char* text, Vector2 anchor,
                    Vector2 position, Vector2 size, int fontSize,
                    TextAnchor align = TextAnchor::MiddleCenter, Color color = Palette::Text);
// A currency or score counter: a dark pill with `icon` at its left end and `text` beside it.
// Returns the value label (write the number into it).
sc::Text* MakeCounter(Transform* parent, const char* name, const char* icon, const char* text,
                      Vector2 anchor, Vector2 position, Vector2 size);
// An icon image.
Image* MakeIcon(Transform* parent, const char* name, const char* icon, Vector2 anchor,
                Vector2 position, Vector2 size, Color color = Palette::Text);

}  // namespace sc::content::skin
