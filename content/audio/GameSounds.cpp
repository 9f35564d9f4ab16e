#include "content/audio/GameSounds.h"

#include "engine/audio/Sounds.h"

namespace sc::content {

AudioClipPtr MenuMusic() { return Sounds::Load("Sounds/music_menu"); }
AudioClipPtr GameMusic() { return Sounds::Load("Sounds/music_city"); }
AudioClipPtr RaceMusic() { return Sounds::Load("Sounds/music_race"); }
AudioClipPtr DesertMusic() { return Sounds::Load("Sounds/music_desert"); }
AudioClipPtr BossMusic() { return Sounds::Load("Sounds/music_boss"); }
AudioClipPtr ButtonClickClip() { return Sounds::Load("Sounds/ui_click"); }

}  // namespace sc::content
