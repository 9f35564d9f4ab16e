#include "content/scenes/GameplayWorld.h"

namespace sc::content {

void BuildGameplayWorld(Manager*) {}

}  // namespace sc::content
