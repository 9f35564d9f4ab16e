/*
 * Records which star was pressed and treats high ratings as a trip to the store. Star presses go
 * through Rate, while the rate button sets its rating and goes straight to SendToStore.
 */
#include "game/ui/RateUs.h"

#include "engine/services/KeyValueStore.h"
#include "engine/services/Platform.h"
#include "game/core/SavedKeys.h"

namespace sc {

namespace {

// Stars above this index (the fourth and the fifth) count as a good rating.
constexpr int kGoodRatingAbove = 2;

}  // namespace

bool RateUs::HasRated() { return KeyValueStore::Current().GetInt(SavedKeys::RateUs, 0) == 1; }
void RateUs::HasRated(bool value) {
  KeyValueStore::Current().SetInt(SavedKeys::RateUs, value ? 1 : 0);
}

void RateUs::SendToStore() {
  if (!storeURL.empty()) Platform::OpenURL(storeURL);
  HasRated(true);
  PopUp::Open(ID::None);
}

void RateUs::Rate(int r) {
  rating_ = r;
  // With the threshold at 2, index 2 (the third star) stays on the pop-up and index 3 goes to the
  // store.
  if (rating_ > kGoodRatingAbove) SendToStore();
}

void RateUs::Awake() {
  PopUp::Awake();
  Ref<RateUs> self(this);
  for (size_t i = 0; i < Stars.size(); ++i) {
    // An empty slot still uses up its index, so later stars keep their rating.
    if (!Stars[i]) continue;
    Stars[i]->onClick.AddListener([self, i] {
      if (self) self->Rate(static_cast<int>(i));
    });
  }
  if (btnRate)
    btnRate->onClick.AddListener([self] {
      if (!self) return;
      self->rating_ = 4;
      self->SendToStore();
    });
}

}  // namespace sc
