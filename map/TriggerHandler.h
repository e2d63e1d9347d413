#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/physics/Collider2D.h"

namespace vesk::ExComponent {

enum class TriggerContact { Enter, Stay, Exit };

// The engine's three trigger hooks as one, so that the handler's fields can carry the hooks'
// names, as the scenes spell them.
class TriggerContacts : public engine::TriggerListener2D {
 public:
  void onTriggerEnter2D(engine::Collider2D& other) override {
    contact(TriggerContact::Enter, other);
  }
  void onTriggerStay2D(engine::Collider2D& other) override { contact(TriggerContact::Stay, other); }
  void onTriggerExit2D(engine::Collider2D& other) override { contact(TriggerContact::Exit, other); }

 protected:
  virtual void contact(TriggerContact kind, engine::Collider2D& other) = 0;
};

// Hands 2D trigger contacts of its object to global script functions named in the scene, for
// other objects tagged targetTag. A name that is not a global function is logged at the contact.
class TriggerHandler : public engine::ComponentOf<TriggerHandler>, public TriggerContacts {
 public:
  std::string onTriggerEnter2D;
  std::string onTriggerStay2D;
  std::string onTriggerExit2D;
  std::string targetTag = "_";

 protected:
  void contact(TriggerContact kind, engine::Collider2D& other) override;
};

}  // namespace vesk::ExComponent
