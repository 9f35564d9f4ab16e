#include "engine/animation/TimelineAsset.h"

namespace sc {

MessageArg TimelineSignal::message() const {
  return EventArgumentMessage(argument, intParameter, floatParameter, stringParameter);
}

void TimelineSignal::Reflect(Reflector<TimelineSignal>& r) {
  r.Field("time", &TimelineSignal::time)
      .Field("target", &TimelineSignal::target)
      .Field("method", &TimelineSignal::method)
      .Field("argument", &TimelineSignal::argument)
      .Field("intParameter", &TimelineSignal::intParameter)
      .Field("floatParameter", &TimelineSignal::floatParameter)
      .Field("stringParameter", &TimelineSignal::stringParameter);
}

void CameraTrackClip::Reflect(Reflector<CameraTrackClip>& r) {
  r.Field("start", &CameraTrackClip::start)
      .Field("end", &CameraTrackClip::end)
      .Field("camera", &CameraTrackClip::camera);
}

void TimelineAsset::Reflect(Reflector<TimelineAsset>& r) {
  r.Field("name", &TimelineAsset::name)
      .Field("duration", &TimelineAsset::duration)
      .Field("signals", &TimelineAsset::signals)
      .Field("cameraTrack", &TimelineAsset::cameraTrack);
}

TimelineSignal& TimelineAsset::AddSignal(float time, GameObject* target, std::string method) {
  TimelineSignal s;
  s.time = time;
  s.target = Ref<GameObject>(target);
  s.method = std::move(method);
  signals.push_back(std::move(s));
  return signals.back();
}

void TimelineAsset::AddCameraClip(float start, float end, Behaviour* camera) {
  CameraTrackClip c;
  c.start = start;
  c.end = end;
  c.camera = Ref<Behaviour>(camera);
  cameraTrack.push_back(std::move(c));
}

}  // namespace sc
