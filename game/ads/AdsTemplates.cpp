#include "game/ads/AdsTemplates.h"

#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace sc {

namespace {
// Above every game screen, below the test advert.
constexpr int kFadeSortingOrder = 900;

GameObject* BuildFadePanel() {
  GameObject* root = GameObject::Create("AdsFadePanel");
  root->AddComponent<Canvas>()->sortingOrder(kFadeSortingOrder);
  GameObject* shade = GameObject::Create("img_Fade", root->transform());
  // Opaque enough to hide the banner and swallow touches while the advert starts.
  shade->AddComponent<Image>()->color(Color(0.f, 0.f, 0.f, 0.85f));
  root->SetActive(false);
  return root;
}
}  // namespace

void RegisterAdsTemplates() {
  if (!Resources::HasTemplate(kAdsFadePanelPath))
    Resources::RegisterTemplate(kAdsFadePanelPath, &BuildFadePanel);
}

}  // namespace sc
