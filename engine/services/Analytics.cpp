#include "engine/services/Analytics.h"

#include "engine/services/RecordingAnalytics.h"

namespace sc {
namespace {

// The default sink keeps a bounded history so a long headless run does not grow without end.
constexpr size_t kDefaultSinkCapacity = 10000;

std::unique_ptr<Analytics>& CurrentSlot() {
  static std::unique_ptr<Analytics> sink;
  return sink;
}

}  // namespace

Analytics& Analytics::Current() {
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<RecordingAnalytics>(kDefaultSinkCapacity);
  return *slot;
}

void Analytics::SetCurrent(std::unique_ptr<Analytics> sink) {
  std::unique_ptr<Analytics> old = std::move(CurrentSlot());
  CurrentSlot() =
      sink ? std::move(sink) : std::make_unique<RecordingAnalytics>(kDefaultSinkCapacity);
}

}  // namespace sc
