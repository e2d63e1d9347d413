/*
 * Routes a 2D trigger contact to the script function chosen by its kind, provided the other
 * object's tag matches. The function is looked up at each contact, so a redefined global takes
 * effect at once.
 */
#include "map/TriggerHandler.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "host/LuaEnvSingleton.h"
#include "script/Runtime.h"

namespace vesk::ExComponent {

void TriggerHandler::contact(TriggerContact kind, engine::Collider2D& other) {
  const std::string& function = kind == TriggerContact::Enter  ? onTriggerEnter2D
                                : kind == TriggerContact::Stay ? onTriggerStay2D
                                                               : onTriggerExit2D;
  // An empty name means that no script wants this kind of contact, so it is dropped without a log
  // line.
  if (function.empty()) return;
  engine::GameObject* go = other.gameObject();
  if (!go || go->tag() != targetTag) return;
  script::Runtime* rt = LuaEnvSingleton::current();
  script::FunctionRef fn = rt ? rt->globalFunction(function) : script::FunctionRef();
  if (!fn) {
    engine::Log::error("TriggerHandler: " + function + " is not a global function");
    return;
  }
  fn.invoke(std::weak_ptr<engine::GameObject>(go->shared()));
}

}  // namespace vesk::ExComponent
