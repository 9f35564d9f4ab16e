/*
 * Exercises events that keep two kinds of listener: persistent ones, held as a target object, a
 * method name and an optional constant, and runtime ones, held as callables under an id. Probes
 * and lambdas write into one journal owned by the fixture, so comparing it after Invoke checks
 * both who ran and in what order. The journal is cleared between phases where earlier calls would
 * spoil the comparison. The last test copies an object whose events are reflected fields and
 * checks which listeners travel with it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace sc {
namespace event_test {

// Records every reflected call it receives into a shared journal.
class EventProbe : public Object {
  SC_OBJECT(EventProbe, Object)
  std::vector<std::string>* journal = nullptr;

  void Ping() { journal->push_back(name() + ".Ping"); }
  void Take(int value) { journal->push_back(name() + ".Take(" + std::to_string(value) + ")"); }
  void Say(const std::string& text) { journal->push_back(name() + ".Say(" + text + ")"); }

  // Persistent listeners find a method by these strings, so the names must match the ones the
  // tests pass.
  static void Reflect(Reflector<EventProbe>& r) {
    r.Method("Ping", &EventProbe::Ping)
        .Method("Take", &EventProbe::Take)
        .Method("Say", &EventProbe::Say);
  }
};

class EventButton : public Object {
  SC_OBJECT(EventButton, Object)
  Event<> onClick;
  Event<int> onValue;

  static void Reflect(Reflector<EventButton>& r) {
    r.Field("onClick", &EventButton::onClick).Field("onValue", &EventButton::onValue);
  }
};

}  // namespace event_test

namespace {

using namespace event_test;

class EventTest : public ::testing::Test {
 protected:
  // The caller owns the probe, which writes to the fixture's journal through a raw pointer; the
  // fixture outlives the locals of a test body, so the pointer stays valid.
  std::unique_ptr<EventProbe> MakeListener(std::string name) {
    auto l = std::make_unique<EventProbe>();
    l->name(std::move(name));
    l->journal = &journal;
    return l;
  }
  std::vector<std::string> journal;
};

TEST_F(EventTest, PersistentListenersRunFirstWithTheirConstantOrTheEventArgument) {
  auto a = MakeListener("a");
  auto b = MakeListener("b");
  auto dead = MakeListener("dead");
  Event<int> e;
  // Added first but expected last, since persistent listeners run before runtime ones whatever the
  // order of registration.
  e.AddListener([&](int v) { journal.push_back("runtime(" + std::to_string(v) + ")"); });
  e.AddPersistentListener(a.get(), "Take");
  e.AddPersistentListener(dead.get(), "Ping");
  // The stored 7 replaces the event's 3, giving b.Take(7); the listener on a has no constant and
  // gets Take(3).
  e.AddPersistentListener(b.get(), "Take", 7);
  e.AddPersistentListener(b.get(), "Ping");
  dead.reset();  // its listener is skipped from now on

  e.Invoke(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Take(3)", "b.Take(7)", "b.Ping", "runtime(3)"}));

  // An event with a string argument hands it on as a string; a wrong method or argument is
  // logged and the other listeners still run.
  journal.clear();
  LogCapture log;
  Event<std::string> said;
  said.AddPersistentListener(a.get(), "Say");
  said.AddPersistentListener(a.get(), "Missing");
  said.AddPersistentListener(a.get(), "Take");  // a string does not convert to int
  said.AddPersistentListener(b.get(), "Say", std::string("fixed"));
  said.Invoke("hi");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Say(hi)", "b.Say(fixed)"}));
  // One error for the unknown name Missing, one for handing "hi" to Take(int).
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(EventTest, RuntimeListenersAreRemovedByIdOrAllTogetherLeavingPersistentOnes) {
  auto a = MakeListener("a");
  Event<> e;
  e.AddPersistentListener(a.get(), "Ping");
  int first = e.AddListener([&] { journal.push_back("first"); });
  e.AddListener([&] { journal.push_back("second"); });
  EXPECT_NE(first, 0);

  e.RemoveListener(first);
  e.RemoveListener(12345);  // unknown ids are ignored
  e.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Ping", "second"}));

  journal.clear();
  e.RemoveAllListeners();
  EXPECT_EQ(e.listenerCount(), 0);
  EXPECT_EQ(e.persistentListenerCount(), 1);
  e.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Ping"}));

  e.RemovePersistentListeners();
  EXPECT_EQ(e.persistentListenerCount(), 0);
}

TEST_F(EventTest, ListenersMayChangeTheListWhileTheEventRuns) {
  Event<> e;
  int second = 0;
  int self = 0;
  // Captures self by reference because the id is known only after AddListener returns; by the time
  // Invoke runs, the variable holds it.
  self = e.AddListener([&] {
    journal.push_back("self");
    e.RemoveListener(self);
  });
  e.AddListener([&] {
    journal.push_back("remover");
    // second has not been reached in this pass, so its removal must take effect at once and not
    // just from the next Invoke.
    e.RemoveListener(second);
    // A listener added during a call waits for the next one. The second Invoke runs the one added
    // by the first and adds another that does not run yet, hence a single "added" in the journal.
    e.AddListener([&] { journal.push_back("added"); });
  });
  second = e.AddListener([&] { journal.push_back("second"); });

  e.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"self", "remover"}));
  journal.clear();
  e.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"remover", "added"}));

  // Clearing everything from inside a listener stops the rest of this call too.
  journal.clear();
  Event<> clearing;
  clearing.AddListener([&] {
    journal.push_back("clear");
    clearing.RemoveAllListeners();
  });
  clearing.AddListener([&] { journal.push_back("late"); });
  clearing.Invoke();
  clearing.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"clear"}));
}

TEST_F(EventTest, CopyingAsAFieldRemapsPersistentTargetsAndDropsRuntimeListeners) {
  auto inside = MakeListener("inside");
  auto insideCopy = MakeListener("insideCopy");
  auto outside = MakeListener("outside");
  EventButton src;
  src.onClick.AddPersistentListener(inside.get(), "Ping");
  src.onClick.AddPersistentListener(outside.get(), "Ping");
  src.onValue.AddPersistentListener(inside.get(), "Take", 4);
  src.onClick.AddListener([&] { journal.push_back("runtime"); });

  EventButton dst;
  dst.onClick.AddListener([&] { journal.push_back("dst runtime"); });
  // Answers only for the object that has a copy. Null leaves the original target in place, which
  // is why outside is still the second target below.
  RefRemap remap = [&](ObjectId id) -> Object* {
    return id == inside->id() ? insideCopy.get() : nullptr;
  };
  TypeOf<EventButton>().CopyFields(dst, src, remap);

  ASSERT_EQ(dst.onClick.persistentListenerCount(), 2);
  EXPECT_EQ(dst.onClick.persistentListeners()[0].target.get(), insideCopy.get());
  EXPECT_EQ(dst.onClick.persistentListeners()[1].target.get(), outside.get());
  EXPECT_EQ(dst.onClick.listenerCount(), 1);  // its own, not the source's
  dst.onClick.Invoke();
  // The stored constant 4 wins over the 0 passed here.
  dst.onValue.Invoke(0);
  EXPECT_EQ(journal, (std::vector<std::string>{"insideCopy.Ping", "outside.Ping", "dst runtime",
                                               "insideCopy.Take(4)"}));
  // The source is untouched.
  EXPECT_EQ(src.onClick.persistentListeners()[0].target.get(), inside.get());
}

}  // namespace
}  // namespace sc
