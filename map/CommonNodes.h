#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/behaviour/Task.h"
#include "map/AIInterface.h"
#include "script/FunctionRef.h"

namespace AI {

// The two behaviour-tree leaves that hand their decision to the scripts: every tick calls one
// global function with (node name, unit idx, target idx) and maps its first result to a task
// state. A missing function or a failing call is an error raised into the tree, which logs it
// and leaves that tick's states as they were.
class ScriptNode {
 public:
  std::weak_ptr<AIInterface> aiInterface;
  script::FunctionRef luaGlobalFun;

 protected:
  // Finds the unit's AIInterface and the global function.
  void wake(engine::GameObject* unit, const char* globalName);
  engine::TaskStatus ask(const std::string& nodeName, std::int32_t& counter) const;
};

class CommonAction : public engine::Action, public ScriptNode {
 public:
  std::string ActionName = "Common";
  static std::int32_t CommonActionCount;

  void onAwake() override;
  engine::TaskStatus onUpdate() override;
  bool readFields(const nlohmann::json& fields, std::string* error) override;
};

class CommonCondition : public engine::Conditional, public ScriptNode {
 public:
  std::string ConditionName = "Common";
  static std::int32_t CommonConditionCount;

  void onAwake() override;
  engine::TaskStatus onUpdate() override;
  bool readFields(const nlohmann::json& fields, std::string* error) override;
};

// Makes both nodes known to scene files' trees as "AI.CommonAction" and "AI.CommonCondition".
void registerCommonNodes();

}  // namespace AI
