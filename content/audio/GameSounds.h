#pragma once
// The game's sounds, read from content/sounds (made by tools/sound) on first use and shared by
// every scene. A missing file logs its name once per call and gives null, which plays nothing.
#include "engine/audio/AudioClip.h"

namespace sc::content {

// Looping music of each scene: the menus, the city, the race, the desert and its opening
// cutscenes, and the boss fights.
AudioClipPtr MenuMusic();
AudioClipPtr GameMusic();
AudioClipPtr RaceMusic();
AudioClipPtr DesertMusic();
AudioClipPtr BossMusic();
// The short click every button plays.
AudioClipPtr ButtonClickClip();

}  // namespace sc::content
