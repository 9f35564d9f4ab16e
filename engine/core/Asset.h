#pragma once
// A catalogue asset: a reflected object that lives outside every scene, loaded from JSON by
// Resources::Load on first use and kept for the whole run.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace sc {

class Asset : public Object {
  SC_OBJECT(Asset, Object)
  // Called once after the asset's fields were loaded.
  virtual void OnLoaded() {}
};

}  // namespace sc
