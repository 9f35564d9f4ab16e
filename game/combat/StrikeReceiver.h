#pragma once
// The part a component plays in its object being struck, for kinds that move their object by
// themselves or take its death themselves (population kinds, bosses, minions). The damage
// manager finds these on the struck object; a component opts in by also deriving from
// StrikeReceiver:
//
//   class Boss : public Behaviour, public StrikeReceiver {
//     void OnStruck() override { agent->enabled(false); }
//     bool OnDeath() override { onDead(); return true; }
//   };
//
// The engine packages (vehicle controller and AI driver, navigation agent, shooter AI) and the
// population's AIItem are switched off by the damage manager itself.
namespace sc {

class StrikeReceiver {
 public:
  // The object has just been knocked away (before its impulse): stop moving it yourself.
  virtual void OnStruck() {}
  // The object's death, once per life, after its death effect. True when this component took
  // the death over (the building, enemy, traffic reports and removal are then skipped).
  virtual bool OnDeath() { return false; }

 protected:
  ~StrikeReceiver() = default;
};

}  // namespace sc
