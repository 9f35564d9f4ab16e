/*
 * Runs and copies the persistent listeners of an event. A listener holds a method name that is
 * looked up on the target's type at each call, so nothing is checked when the listener is added.
 */
#include "engine/core/Event.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace sc::detail {

void EventBase::AddPersistentListener(Object* target, std::string method, MessageArg arg) {
  persistent_.push_back(PersistentListener{Ref<Object>(target), std::move(method), std::move(arg)});
}

void EventBase::InvokePersistent(const MessageArg& eventArg) const {
  // Indices, not iterators: a listener may add or clear persistent listeners.
  const size_t n = persistent_.size();
  for (size_t i = 0; i < n && i < persistent_.size(); ++i) {
    // A target that no longer resolves is skipped without a log entry, and its listener stays in
    // the list.
    Object* target = persistent_[i].target.get();
    if (!target) continue;
    const MethodInfo* method = target->type().FindMethod(persistent_[i].method);
    if (!method) {
      Log::Error("Event: " + target->type().name() + " '" + target->name() + "' has no method '" +
                 persistent_[i].method + "'");
      continue;
    }
    const bool hasConstant = !std::holds_alternative<std::monostate>(persistent_[i].argument);
    // This is a copy, so the argument survives a target that clears the list during the call.
    const MessageArg arg = hasConstant ? persistent_[i].argument : eventArg;
    if (!method->Invoke(*target, arg))
      Log::Error("Event: " + target->type().name() + "." + method->name() +
                 " does not take the listener's argument");
  }
}

// A reference that remap does not map keeps pointing at the source's object. The old persistent
// listeners of dst are replaced.
void CopyPersistentListeners(EventBase& dst, const EventBase& src, const RefRemap& remap) {
  std::vector<PersistentListener> listeners = src.persistentListeners();
  for (PersistentListener& l : listeners) {
    if (!remap) break;
    if (l.target.id())
      if (Object* mapped = remap(l.target.id())) l.target.Reset(mapped);
    // A constant object argument is a reference too.
    if (auto* obj = std::get_if<Object*>(&l.argument); obj && *obj)
      if (Object* mapped = remap((*obj)->id())) *obj = mapped;
  }
  dst.persistentListeners(std::move(listeners));
}

}  // namespace sc::detail
