#include "content/ui/GameplayScreen.h"

namespace sc::content {

void BuildGameplayScreen(Menu*, Transform*) {}

}  // namespace sc::content
