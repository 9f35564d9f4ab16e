#pragma once
// Engine events. Persistent listeners are data (target + method name + optional constant
// argument): they are copied with their object, remapped like Ref fields, and loaded from JSON.
// Runtime listeners are code (AddListener) and belong to the event instance only.
//
// Listeners may add or remove listeners while the event runs: listeners added during an
// Invoke are first called by the next Invoke, removed ones are not called again. The event
// itself must outlive its own Invoke call.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Object.h"

namespace sc {

struct PersistentListener {
  Ref<Object> target;
  std::string method;
  MessageArg argument;  // monostate: pass the event's own argument (if any)
};

namespace detail {

class EventBase {
 public:
  void AddPersistentListener(Object* target, std::string method, MessageArg arg = {});
  int persistentListenerCount() const { return static_cast<int>(persistent_.size()); }
  void RemovePersistentListeners() { persistent_.clear(); }

  const std::vector<PersistentListener>& persistentListeners() const { return persistent_; }
  void persistentListeners(std::vector<PersistentListener> listeners) {
    persistent_ = std::move(listeners);
  }

 protected:
  // Calls each live target's method; a missing method or an argument the method refuses is
  // logged as an error and the remaining listeners still run.
  void InvokePersistent(const MessageArg& eventArg) const;

 private:
  std::vector<PersistentListener> persistent_;
};

}  // namespace detail

template <class... Args>
class Event : public detail::EventBase {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  // A copy gets its own runtime listener entries (same ids, same callables).
  Event(const Event& other) : detail::EventBase(other), nextId_(other.nextId_) {
    CopyRuntime(other);
  }
  Event& operator=(const Event& other) {
    if (this == &other) return *this;
    detail::EventBase::operator=(other);
    nextId_ = other.nextId_;
    for (auto& e : runtime_) e->removed = true;
    Compact();
    CopyRuntime(other);
    return *this;
  }

  // Returns an id for RemoveListener (ids start at 1 and are never reused by this event).
  int AddListener(Listener fn) {
    int id = nextId_++;
    runtime_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), false}));
    return id;
  }

  void RemoveListener(int id) {
    for (auto& e : runtime_)
      if (e->id == id && !e->removed) {
        e->removed = true;
        break;
      }
    Compact();
  }

  // Runtime listeners only; persistent ones stay (RemovePersistentListeners removes those).
  void RemoveAllListeners() {
    for (auto& e : runtime_) e->removed = true;
    Compact();
  }

  int listenerCount() const {
    int n = 0;
    for (const auto& e : runtime_) n += e->removed ? 0 : 1;
    return n;
  }

  // Persistent listeners in order, then runtime listeners in order.
  void Invoke(Args... args) {
    ++invoking_;
    struct Done {
      Event* e;
      ~Done() {
        if (--e->invoking_ == 0) e->Compact();
      }
    } done{this};
    if (persistentListenerCount() > 0) InvokePersistent(FirstArg(args...));
    const size_t n = runtime_.size();
    for (size_t i = 0; i < n && i < runtime_.size(); ++i) {
      // Entries live on the heap and are freed only by Compact, which waits for the outermost
      // Invoke, so the entry outlives its call even if the list grows or is cleared.
      Entry* entry = runtime_[i].get();
      if (!entry->removed) entry->fn(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Listener fn;
    bool removed;
  };

  static MessageArg FirstArg() { return {}; }
  template <class A>
  static MessageArg FirstArg(const A& a) {
    return detail::ToMessageArg(a);
  }
  template <class A, class B, class... Rest>
  static MessageArg FirstArg(const A&, const B&, const Rest&...) {
    return {};
  }

  void CopyRuntime(const Event& other) {
    for (const auto& e : other.runtime_)
      if (!e->removed) runtime_.push_back(std::make_shared<Entry>(*e));
  }

  // Removed entries are dropped only when no Invoke is running, so running loops keep
  // their indices.
  void Compact() {
    if (invoking_ > 0) return;
    std::erase_if(runtime_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
  }

  std::vector<std::shared_ptr<Entry>> runtime_;
  int nextId_ = 1;
  int invoking_ = 0;
};

}  // namespace sc
