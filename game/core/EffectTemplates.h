#pragma once
// The shared short-lived effect templates the catalogue names by path: the sparks of impacts
// and the dust cloud of a collapsing building. Both are one-shot particle bursts on the
// engine's particle sprites, made to be spawned through the shared effect pool (which takes
// them back after two seconds, by when every particle has faded).
namespace sc {

class EffectTemplates {
 public:
  static constexpr const char* kSparks = "Effects/Sparks";
  static constexpr const char* kDust = "Effects/Dust";

  // Registers the templates once; the catalogue loader calls it before it resolves paths.
  static void Register();
};

}  // namespace sc
