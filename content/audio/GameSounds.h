#pragma once
// The game's generated sounds, made once per process and shared by every scene.
#include "engine/audio/AudioClip.h"

namespace sc::content {

// Looping music of the menus and of the game scenes.
AudioClipPtr MenuMusic();
AudioClipPtr GameMusic();
// The short click every button plays.
AudioClipPtr ButtonClickClip();

}  // namespace sc::content
