#pragma once
// The loading screen template ("UI/Loading"): a full-screen canvas above every screen and
// pop-up with a progress bar, its percentage and a message.
namespace sc {
class GameObject;
}

namespace sc::content {

GameObject* BuildLoadingScreen();

}  // namespace sc::content
