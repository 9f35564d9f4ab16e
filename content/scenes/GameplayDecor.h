#pragma once
// The gameplay scene's decorations: neon posts round the central plaza's fountain whose colours
// cycle, a knot of fans cheering by the fountain, and a hint on the gameplay screen that goes
// away by itself.
namespace sc {
class Menu;
}  // namespace sc

namespace sc::content {

// Places the plaza's decorations of the city built from `layout`.
void DecoratePlaza(unsigned layout);
// The transformation hint on the gameplay screen of `menu`'s scene.
void AddGameplayHint(Menu* menu);

}  // namespace sc::content
