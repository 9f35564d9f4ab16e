#pragma once
// The persistent sound manager's template ("AudioManager"): the music and interface sources,
// the listener, the pool of positional voices and the player's shape sounds.
namespace sc {
class GameObject;
}

namespace sc::content {

GameObject* BuildAudioManager();

}  // namespace sc::content
