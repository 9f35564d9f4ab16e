// The ambient population as the gameplay scene builds it: every kind wears its model (traffic
// the taxi and sedan, pedestrians the skinned walker with its walk), enemies never look like
// the player, and a pack whose template is missing costs one error line, not the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/GameplayPopulation.h"
#include "content/templates/PopulationTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Model.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/population/AIController.h"
#include "game/population/AIItem.h"
#include "game/population/Enemy.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

class PopulationLooksTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    content::RegisterPopulationTemplates();
  }
  // The paint colours of a model as its file has them.
  static std::vector<Color> FilePaints(const char* model) {
    std::vector<Color> out;
    for (const MaterialPtr& m : Models::Load(model)->materials)
      if (m && m->name.find("Paint") != std::string::npos) out.push_back(m->color);
    return out;
  }
  // The first object named `name` anywhere under `t`.
  static Transform* FindDeep(Transform* t, const std::string& name) {
    if (t->name() == name) return t;
    for (Transform* c : t->children())
      if (Transform* f = FindDeep(c, name)) return f;
    return nullptr;
  }
  static std::vector<Renderer*> Looks(GameObject* go) {
    return go->GetComponentsInChildren<Renderer>(true);
  }
};

TEST_F(PopulationLooksTest, EveryKindWearsItsModel) {
  struct Case {
    std::string path;
    const char* node;  // a node only the model has
    bool skinned;
  };
  std::vector<Case> cases = {{content::TrafficCarTemplates()[0], "Wheel.FL", false},
                             {content::TrafficCarTemplates()[1], "Wheel.RR", false},
                             {content::PedestrianTemplates()[0], "Hips", true},
                             {content::kDinoTemplate, "Hips", true},
                             {content::kEnemyTemplate, "Wheel.FL", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    GameObject* root = Resources::LoadTemplate(k.path);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(FindDeep(root->transform(), k.node), nullptr) << "no model node " << k.node;
    // No box look left behind.
    for (const char* box : {"Cabin", "Torso", "Legs", "Glass"})
      EXPECT_EQ(FindDeep(root->transform(), box), nullptr) << box;
    EXPECT_EQ(!root->GetComponentsInChildren<SkinnedMeshRenderer>(true).empty(), k.skinned);
    // (The enemy's root is no body: its bodies carry their own.)
    if (k.path != content::kEnemyTemplate)
      EXPECT_TRUE(root->GetComponent<AIItem>()->myBody) << "myBody is the model's first renderer";
  }
  // The pedestrian walks with the model's own walk clip.
  auto* anim = Resources::LoadTemplate(content::PedestrianTemplates()[0])->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  ASSERT_TRUE(anim->controller);
  EXPECT_GE(anim->controller->FindState("Walk"), 0);
}

// Each enemy body is one of the player's shapes: it must be told apart at a glance.
TEST_F(PopulationLooksTest, EnemyBodiesWearTheirOwnPaintAndGlow) {
  GameObject* enemy = Resources::LoadTemplate(content::kEnemyTemplate);
  const std::vector<Color> playerPaints = [] {
    std::vector<Color> all;
    for (const char* m :
         {"Models/robot", "Models/car", "Models/truck", "Models/dino", "Models/flyer"})
      for (const MaterialPtr& mat : Models::Load(m)->materials)
        if (mat && mat->name.find("Paint") != std::string::npos) all.push_back(mat->color);
    return all;
  }();
  int bodies = 0;
  for (Transform* child : enemy->transform()->children()) {
    if (!child->gameObject()->GetComponent<Enemy>()) continue;
    SCOPED_TRACE(child->name());
    ++bodies;
    int paints = 0, glows = 0;
    for (Renderer* r : Looks(child->gameObject()))
      for (const MaterialPtr& m : r->sharedMaterials) {
        if (!m) continue;
        if (m->name.find("Paint") != std::string::npos) {
          ++paints;
          for (const Color& c : playerPaints) EXPECT_NE(m->color, c) << m->name;
        }
        if (m->emissionColor != Color::black()) ++glows;
      }
    EXPECT_GT(paints, 0);
    EXPECT_GT(glows, 0) << "no glowing markings";
  }
  EXPECT_GE(bodies, 5);
  // The models themselves are untouched: the player still wears the file's paint.
  for (const Color& c : FilePaints("Models/robot")) EXPECT_NE(c, Color(0.42f, 0.06f, 0.07f));
}

TEST_F(PopulationLooksTest, APackWhoseTemplateIsMissingLogsOneLineAndTheOthersGoOn) {
  // The dinosaur's template no longer makes an item (put back afterwards: the registry outlives
  // the test).
  struct PutBack {
    TemplateBuilder real = Resources::TemplateBuilderAt(content::kDinoTemplate);
    ~PutBack() { Resources::RegisterTemplate(content::kDinoTemplate, real); }
  } putBack;
  ASSERT_TRUE(putBack.real);
  Resources::RegisterTemplate(content::kDinoTemplate,
                              [] { return GameObject::Create("NotAnItem"); });
  LogCapture log;
  content::BuildGameplayPopulation(nullptr);
  Frames(2);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Population/Dino"));
  AIController* manager = AIController::Inst();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Pack(ShapeID::Dino), nullptr);
  for (ShapeID shape : {ShapeID::Car, ShapeID::Robot, ShapeID::Fly, ShapeID::Transformable}) {
    AIPack* pack = manager->Pack(shape);
    ASSERT_NE(pack, nullptr) << ToString(shape);
    EXPECT_TRUE(pack->pool) << ToString(shape);
  }
}

}  // namespace
}  // namespace sc
