/*
 * Lets scripts decide the outcome of behaviour-tree leaves. On awake a node looks up its unit's
 * AIInterface and one global script function, and on each update it calls that function and
 * converts the first result to a task state. Both node kinds share this path through ScriptNode
 * and differ in the function they call, the name they pass and the counter they raise. Waking must
 * come before updating, since an update without a unit gives Failure.
 */
#include "map/CommonNodes.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/behaviour/TaskRegistry.h"
#include "host/LuaEnvSingleton.h"
#include "map/AIUtils.h"
#include "script/Runtime.h"

namespace AI {

// Shared by all nodes of a kind; ask raises them once for each update that finds its unit.
std::int32_t CommonAction::CommonActionCount = 0;
std::int32_t CommonCondition::CommonConditionCount = 0;

namespace {

constexpr double kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr double kMaxInt = std::numeric_limits<std::int32_t>::max();

// The first result as an int32 the way the scripts expect: numbers round to the nearest, halves
// to even; texts must hold a whole number; anything else that is not a number is an error.
std::int32_t toInt32(const script::Value& v) {
  using K = script::Value::Kind;
  switch (v.kind()) {
    case K::Nil:
      return 0;
    case K::Bool:
      return v.boolean() ? 1 : 0;
    case K::Integer:
    case K::Number: {
      // For example 2.5 becomes 2 and 3.5 becomes 4. The range is tested after rounding, so
      // 2147483647.4 still fits while 2147483647.5 rounds up and is refused.
      const double d = std::nearbyint(*v.number());  // default rounding: to nearest, ties even
      // Written as a negated test so that NaN, for which both comparisons are false, is refused
      // too instead of reaching the cast.
      if (!(d >= kMinInt && d <= kMaxInt))
        throw std::overflow_error("Value was either too large or too small for an Int32.");
      return static_cast<std::int32_t>(d);
    }
    case K::Text: {
      const std::string s = *v.text();
      char* end = nullptr;
      // strtoll sets errno on overflow but does not reset it on success, so an older ERANGE would
      // otherwise be taken for this text's.
      errno = 0;
      const long long n = std::strtoll(s.c_str(), &end, 10);
      while (end && (*end == ' ' || *end == '\t')) ++end;
      // Blanks around the number are accepted, anything else after it is not: " 12 " gives 12,
      // while "12a" and "3.0" are errors.
      if (s.empty() || !end || *end != '\0')
        throw std::invalid_argument("Input string was not in a correct format.");
      if (errno == ERANGE || n < kMinInt || n > kMaxInt)
        throw std::overflow_error("Value was either too large or too small for an Int32.");
      return static_cast<std::int32_t>(n);
    }
    default:
      throw std::invalid_argument("Unable to cast object to an Int32.");
  }
}

bool readName(const nlohmann::json& fields, const char* key, std::string& out, std::string* error) {
  auto it = fields.find(key);
  // A missing field is no error and leaves the node's default name in place.
  if (it == fields.end()) return true;
  if (!it->is_string()) {
    if (error) *error = std::string(key) + " is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

void ScriptNode::wake(engine::GameObject* unit, const char* globalName) {
  aiInterface = unit ? unit->getComponent<AIInterface>() : nullptr;
  // Cleared first, so that waking without a runtime does not keep a function from an earlier wake.
  luaGlobalFun = script::FunctionRef();
  if (script::Runtime* rt = LuaEnvSingleton::current())
    luaGlobalFun = rt->globalFunction(globalName);
}

engine::TaskStatus ScriptNode::ask(const std::string& nodeName, std::int32_t& counter) const {
  // The node holds its unit's component weakly, so a unit that has gone gives Failure here, before
  // anything is counted or called.
  auto ai = aiInterface.lock();
  if (!ai) return engine::TaskStatus::Failure;
  ++counter;
  if (!luaGlobalFun) throw std::runtime_error("attempt to call a nil value (luaGlobalFun)");
  script::CallResult r = luaGlobalFun.call(nodeName, ai->idx, ai->target_idx);
  if (!r.ok) throw std::runtime_error(r.error);
  // No result at all means Failure, whereas an explicit nil converts to 0 and so selects state 0.
  // A result of true selects state 1, and 7 is out of range and gives Failure.
  if (r.values.empty()) return engine::TaskStatus::Failure;
  return AIUtils::getTaskStatusById(toInt32(r.values.front()));
}

void CommonAction::onAwake() { wake(gameObject(), "AI_CommonAction_CsharpCall"); }
engine::TaskStatus CommonAction::onUpdate() { return ask(ActionName, CommonActionCount); }
bool CommonAction::readFields(const nlohmann::json& fields, std::string* error) {
  return readName(fields, "ActionName", ActionName, error);
}

void CommonCondition::onAwake() { wake(gameObject(), "AI_CommonCondition_CsharpCall"); }
engine::TaskStatus CommonCondition::onUpdate() { return ask(ConditionName, CommonConditionCount); }
bool CommonCondition::readFields(const nlohmann::json& fields, std::string* error) {
  return readName(fields, "ConditionName", ConditionName, error);
}

void registerCommonNodes() {
  auto& registry = engine::TaskRegistry::instance();
  registry.add("AI.CommonAction", [] { return std::make_unique<CommonAction>(); });
  registry.add("AI.CommonCondition", [] { return std::make_unique<CommonCondition>(); });
}

}  // namespace AI
