#pragma once
// The nitro button of the car and truck pads: while held it presses the gas pedal and tells
// the body in use to use its nitro (bodies without nitro ignore the message).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"

namespace sc {

class NitroCustom : public Behaviour {
  SC_OBJECT(NitroCustom, Behaviour)

  // The object carrying the vehicle package's gas pedal.
  Ref<GameObject> gas;
  // True while the nitro button is held.
  static inline bool isNitro = false;

  static void Reflect(Reflector<NitroCustom>& r) {
    r.Field("gas", &NitroCustom::gas)
        .Method("onButtonDown", &NitroCustom::onButtonDown)
        .Method("onButtonUp", &NitroCustom::onButtonUp);
  }

  void onButtonDown();
  void onButtonUp();

  void OnEnable() override;

 private:
  void Use(bool use);
};

}  // namespace sc
