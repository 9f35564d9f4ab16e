#pragma once
// The loading screen: every change of scene goes through Loading::Load. The screen fades in,
// loads the next scene in the background while its bar runs for at least `time` real seconds,
// shows the caller's advert, lets the scene activate and fades out. The time scale is 0 from
// Load until the fade-out has ended; every wait is in real time, so a paused game still gets
// through. The screen is created from the template "UI/Loading" on first use and survives
// scene loads.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"  // Slider reflects RectTransform refs
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdFormat.h"
#include "game/core/SceneID.h"

namespace sc {

class Loading : public Behaviour {
  SC_OBJECT(Loading, Behaviour)

  inline static constexpr const char* kTemplatePath = "UI/Loading";

  // One instruction for the next scene's menu.
  struct Parameter {
    enum class Type : int32_t { Panel = 0 };
    Type type = Type::Panel;
    int32_t intValue = 0;     // a Panel::ID
    std::string stringValue;  // the instruction handed to that panel

    static void Reflect(Reflector<Parameter>& r) {
      r.Field("type", &Parameter::type)
          .Field("intValue", &Parameter::intValue)
          .Field("stringValue", &Parameter::stringValue);
    }
  };

  // Range 0 to 100.
  Ref<Slider> sdr_progress;
  Ref<Text> txt_progress;
  Ref<Text> txt_Message;
  // Transparency of the whole screen.
  Ref<CanvasGroup> group;

  static void Reflect(Reflector<Loading>& r) {
    r.Field("sdr_progress", &Loading::sdr_progress)
        .Field("txt_progress", &Loading::txt_progress)
        .Field("txt_Message", &Loading::txt_Message)
        .Field("group", &Loading::group);
  }

  // `time` is the bar's minimum duration in real seconds; `format` the advert shown once the
  // bar has run (NONE for none). `_parameters` replace the previous ones (empty clears them).
  static void Load(SceneID TargetScene, float time, AdFormat format,
                   std::vector<Parameter> _parameters = {});

  // The parameters of the most recent Load, kept until the next Load.
  static const std::vector<Parameter>& parameters();
  // The loading screen, or null before the first Load.
  static Loading* Inst();

 private:
  Routine Progress(SceneID TargetScene, float time, AdFormat format);
  Routine Fade(float target);
};

template <>
struct EnumNames<Loading::Parameter::Type> {
  static constexpr std::pair<Loading::Parameter::Type, const char*> values[] = {
      {Loading::Parameter::Type::Panel, "Panel"}};
};

}  // namespace sc
