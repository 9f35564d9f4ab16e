#pragma once
// A component lives on exactly one GameObject, which owns it.
#include <string>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace sc {

class GameObject;
class Transform;

class Component : public Object {
  SC_OBJECT(Component, Object)

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  // A component's name is its object's name.
  const std::string& name() const override;
  void name(std::string value) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  void SendMessage(std::string_view method, const MessageArg& arg = {},
                   bool requireReceiver = true) const;

 protected:
  // Engine lifecycle entry points shared by every component kind. Behaviour turns them into
  // the public hooks; plain components (Transform) ignore them.
  friend class GameObject;
  friend struct detail_lifecycle;
  virtual void EngineAwake() {}
  virtual void EngineActivate() {}    // the component became active and enabled
  virtual void EngineDeactivate() {}  // the component stopped being active and enabled
  virtual void EngineDestroy() {}     // just before deletion

  bool awoken_ = false;
  bool destroyed_ = false;  // destruction has begun (hooks no longer run)

 private:
  GameObject* gameObject_ = nullptr;
};

}  // namespace sc
