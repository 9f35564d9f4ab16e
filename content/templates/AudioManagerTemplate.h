#pragma once
// The persistent sound manager's template ("AudioManager"): a music source and the click.
namespace sc {
class GameObject;
}

namespace sc::content {

GameObject* BuildAudioManager();

}  // namespace sc::content
