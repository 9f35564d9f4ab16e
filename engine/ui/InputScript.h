#pragma once
// A timed list of input steps for autoplay and long tests: each step runs once its time
// (seconds since the script's first Update, in real time by default so that menus shown at time
// scale 0 can still be tapped) has come, in time order (steps of equal time in the order they
// were added). Steps act through the script's own ScriptedInput. Steps are code, not data:
// a copy of the object starts with no steps. Disabling the script releases what it holds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ScriptedInput.h"

namespace sc {

class InputScript : public Behaviour {
  SC_OBJECT(InputScript, Behaviour)

  using Step = std::function<void(ScriptedInput&)>;

  bool useUnscaledTime = true;

  static void Reflect(Reflector<InputScript>& r) {
    r.Field("useUnscaledTime", &InputScript::useUnscaledTime);
  }

  InputScript();
  ~InputScript() override;

  InputScript& At(float seconds, Step step);
  InputScript& TapAt(float seconds, Vector2 screenPosition);
  // Taps the object's centre then; an object gone by then is logged and skipped.
  InputScript& TapObjectAt(float seconds, GameObject* uiObject);
  InputScript& HoldButtonAt(float seconds, std::string name, float duration);
  InputScript& HoldAxisAt(float seconds, std::string name, float value, float duration);

  // Back to time 0 with every step pending again.
  void Restart();
  bool finished() const { return next_ >= steps_.size(); }
  float elapsed() const { return elapsed_; }
  ScriptedInput& input() { return *input_; }

  void Update() override;
  void OnDisable() override;

 private:
  struct Timed {
    float time;
    Step step;
  };
  std::unique_ptr<ScriptedInput> input_;
  std::vector<Timed> steps_;
  size_t next_ = 0;
  float elapsed_ = 0.f;
  bool running_ = false;
};

}  // namespace sc
