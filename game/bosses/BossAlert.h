#pragma once
// The boss pop-up: announces a boss that arrives now, one beaten now ("Wow"), or one still to
// come after some levels. Its confirm button runs the action given to Show.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "game/core/Action.h"
#include "game/ui/PopUp.h"

namespace sc {

class Boss;

class BossAlert : public PopUp {
  SC_OBJECT(BossAlert, PopUp)

  Ref<Image> img;
  AudioClipPtr alert;
  AudioClipPtr done;
  Ref<AudioSource> sound;

  static void Reflect(Reflector<BossAlert>& r) {
    r.Field("img", &BossAlert::img)
        .Field("alert", &BossAlert::alert)
        .Field("done", &BossAlert::done)
        .Field("sound", &BossAlert::sound);
  }

  ID id() const override { return ID::Boss; }

  // Opens the pop-up for `boss` with `_onClose` as its confirm action; null without a pop-up
  // manager (the action is then run at once, so that the level still ends).
  static BossAlert* Show(Boss& boss, Action _onClose);
  // The texts for a boss and the current Career level.
  static std::string TitleFor(const Boss& boss, int level, bool alive);
  static std::string DescFor(const Boss& boss, int level, bool alive);
};

}  // namespace sc
