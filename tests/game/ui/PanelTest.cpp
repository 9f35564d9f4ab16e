// The screen-opening protocol on a small scene of probe panels, and on the game's scenes for
// what spans a scene load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/Skin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Menu.h"
#include "game/ui/Panel.h"
#include "tests/game/ui/UiFixture.h"

namespace sc {
namespace {

// A screen answering to any identifier that records what happens to it, in order.
class ProbePanel : public Panel {
  SC_OBJECT(ProbePanel, Panel)

  Panel::ID answer = Panel::ID::None;
  // Borrowed from the fixture and shared by its probes, so that notes from different panels keep
  // their common order. Null turns recording off.
  std::vector<std::string>* journal = nullptr;

  ID id() const override { return answer; }
  // The base class runs first here, in OnDisable and in Play, so a note says that the panel's own
  // handling is already done.
  void OnEnable() override {
    Panel::OnEnable();
    Note("shown");
  }
  void OnDisable() override {
    Panel::OnDisable();
    Note("hidden");
  }
  // The instruction becomes part of the note, which lets a test check both that it arrived and
  // when.
  void Configure(const std::string& instruction) override { Note("configure:" + instruction); }
  void Play() override {
    Panel::Play();
    Note("play");
  }

 private:
  void Note(const std::string& what) {
    if (journal) journal->push_back(what);
  }
};

// Builds a menu of probe panels, opens them through Panel's static calls and compares the shared
// journal with the expected order of events.
class PanelTest : public test::UiFixture {
 protected:
  // A menu with a canvas and one hidden probe panel per identifier, in list order. The scene
  // goes live only once everything is wired, as an authored scene does.
  void Build(std::vector<Panel::ID> ids, bool log = true) {
    GameObject* root = GameObject::Create("Menu");
    // Inactive while it is filled, so that no component starts before its identifier, journal and
    // button are set.
    root->SetActive(false);
    menu = root->AddComponent<Menu>();
    GameObject* canvas = GameObject::Create("Canvas", root->transform());
    canvas->AddComponent<RectTransform>()->SetStretched();
    canvas->AddComponent<Canvas>();
    for (Panel::ID id : ids) {
      GameObject* obj = GameObject::Create(detail::EnumToName(id), canvas->transform());
      obj->AddComponent<RectTransform>()->SetStretched();
      auto* p = obj->AddComponent<ProbePanel>();
      p->answer = id;
      p->log = log;
      p->journal = &journal;
      p->btn_Next =
          content::skin::MakeButton(obj->transform(), "btn_Next", "Next", nullptr,
                                    Vector2{0.5f, 0.5f}, Vector2::zero(), Vector2{200, 80});
      obj->SetActive(false);
      // Both lists follow the order of ids, so probes[i] is the panel made for ids[i], even when
      // an identifier occurs twice.
      menu->panels.push_back(p);
      probes.push_back(p);
    }
    root->SetActive(true);
    Frames(1);
    // Drops whatever the probes noted during start-up, so a test sees only what it causes.
    journal.clear();
  }

  // An event carries the panel's name as its only parameter, with the running count as the value.
  // Two openings of Home and one of Shop give {1, 2} for "Home" and {1} for "Shop".
  std::vector<int64_t> OpenedValues(const std::string& parameter) const {
    std::vector<int64_t> values;
    for (const AnalyticsEvent& e : analytics->events()) {
      if (e.name != "Panel_Opened") continue;
      EXPECT_EQ(e.parameters.size(), 1u);
      if (auto* v = e.Find(parameter)) values.push_back(std::get<int64_t>(*v));
    }
    return values;
  }

  Menu* menu = nullptr;
  // Build only appends here. A test that resets the engine and builds again must clear the list
  // first, or probes[0] would still point at a destroyed panel.
  std::vector<ProbePanel*> probes;
  std::vector<std::string> journal;
};

TEST_F(PanelTest, ShowingRunsBeforeTheInstructionAndReopeningTheShownPanelChangesNothing) {
  Build({Panel::ID::PlayerAssembly, Panel::ID::Home});
  ProbePanel* assembly = probes[0];

  EXPECT_EQ(Panel::Open(Panel::ID::PlayerAssembly, "Upgrade"), assembly);
  EXPECT_EQ(journal, (std::vector<std::string>{"shown", "configure:Upgrade"}));
  EXPECT_EQ(Panel::active(), assembly);

  journal.clear();
  // The shown panel is still returned, although a different instruction was passed.
  EXPECT_EQ(Panel::Open(Panel::ID::PlayerAssembly, "Tutorial"), assembly);
  EXPECT_TRUE(journal.empty()) << "no Configure, no showing again: the instruction is dropped";
  EXPECT_EQ(OpenedValues("PlayerAssembly"), (std::vector<int64_t>{1}));
  EXPECT_TRUE(assembly->gameObject()->activeSelf());
}

TEST_F(PanelTest, PanelOpenedCountsEachPanelsLoggedOpenings) {
  struct Case {
    bool log;
    std::vector<int64_t> home, shop;
  };
  for (const Case& c : {Case{true, {1, 2, 3}, {1, 2}}, Case{false, {}, {}}}) {
    SCOPED_TRACE(c.log ? "logged" : "not logged");
    Engine::Reset();
    // Events gathered by the previous row would otherwise be counted with this one's.
    analytics->Clear();
    probes.clear();
    Build({Panel::ID::Home, Panel::ID::Shop}, c.log);
    // For Home the logged counts go 1, 2, then nothing for the repeat, then 3 after None has
    // hidden it. Shop gets 1 and 2.
    for (Panel::ID id : {Panel::ID::Home, Panel::ID::Shop, Panel::ID::Home, Panel::ID::Home,
                         Panel::ID::None, Panel::ID::Home, Panel::ID::Shop})
      Panel::Open(id, "");
    EXPECT_EQ(OpenedValues("Home"), c.home) << "the second Home in a row was already shown";
    EXPECT_EQ(OpenedValues("Shop"), c.shop);
    // The panel's own counter agrees with the events: 3 when logging and 0 when not, so unlogged
    // openings do not advance it.
    EXPECT_EQ(probes[0]->counter(), static_cast<int>(c.home.size()));
  }
}

TEST_F(PanelTest, NoneOrAnUnknownIdentifierHidesTheShownPanel) {
  // CarSelection is a real identifier, but no probe is built for it, so opening it finds nothing
  // and must end just as None does.
  for (Panel::ID closing : {Panel::ID::None, Panel::ID::CarSelection}) {
    SCOPED_TRACE(detail::EnumToName(closing));
    Engine::Reset();
    probes.clear();
    Build({Panel::ID::Home, Panel::ID::Shop});
    Panel::Open(Panel::ID::Home, "");
    journal.clear();

    EXPECT_EQ(Panel::Open(closing, ""), nullptr);
    EXPECT_EQ(Panel::active(), nullptr);
    EXPECT_FALSE(probes[0]->gameObject()->activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden"}));

    // A later opening starts as from a clean state: nothing else to hide.
    journal.clear();
    EXPECT_EQ(Panel::Open(Panel::ID::Shop, "x"), probes[1]);
    EXPECT_EQ(journal, (std::vector<std::string>{"shown", "configure:x"}));
  }
}

TEST_F(PanelTest, GetSkipsDestroyedPanelsAndDropsThemFromTheMenu) {
  // Two panels answer to Shop, at places 0 and 2, so a second one is left to be found after the
  // first is destroyed.
  Build({Panel::ID::Shop, Panel::ID::Home, Panel::ID::Shop});
  EXPECT_EQ(Panel::Get(Panel::ID::Shop), probes[0]) << "the first in list order";
  // Destroyed at once rather than at the end of the frame, as the lookup follows with no frame
  // between. probes[0] must not be used after this.
  DestroyImmediate(probes[0]->gameObject());

  EXPECT_EQ(Panel::Get(Panel::ID::Shop), probes[2]);
  // The lookup also removed the dead entry, so the list went from 3 to 2.
  EXPECT_EQ(menu->panels.size(), 2u);
  EXPECT_EQ(Panel::Get(Panel::ID::Pause), nullptr);
}

TEST_F(PanelTest, NextButtonTapPlaysTheScreen) {
  Build({Panel::ID::Home});
  Panel::Open(Panel::ID::Home, "");
  // Forgets the notes of the opening, so the single "play" left can only come from the tap.
  journal.clear();
  Tap("btn_Next");
  EXPECT_EQ(journal, (std::vector<std::string>{"play"}));
}

TEST_F(PanelTest, AfterASceneLoadTheOldPanelCountsAsNone) {
  EnterWithPopUps("MainMenu");
  ASSERT_EQ(Shown(), Panel::ID::Home);
  // Loads another of the game's scenes while the home panel is still the active one, without
  // closing it first.
  Enter("Gameplay");
  EXPECT_EQ(Panel::active(), nullptr) << "the main menu's home screen is gone";
  Panel* pause = Panel::Open(Panel::ID::Pause, "");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(Panel::active(), pause);
  EXPECT_EQ(Panel::Get(Panel::ID::Home), nullptr) << "panels are looked up in this scene only";
}

}  // namespace
}  // namespace sc
