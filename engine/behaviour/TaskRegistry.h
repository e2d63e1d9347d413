#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour/Task.h"

namespace engine {

// Task type name → factory, and trees built from their descriptions:
//   {"task": "Sequence", "name": "Attack", "children": [
//      {"task": "AI.CommonCondition", "fields": {"ConditionName": "SeeEnemy"}},
//      {"task": "Wait", "fields": {"duration": 0.5}}]}
// Built in: Sequence, Selector, Parallel, Inverter (composites), Wait and ReturnStatus.
class TaskRegistry {
 public:
  // Trees deeper or larger than this are refused rather than built.
  static constexpr int kMaxDepth = 64;
  static constexpr int kMaxNodes = 4096;

  static TaskRegistry& instance();

  void add(std::string name, std::function<std::unique_ptr<Task>()> factory);
  std::unique_ptr<Task> create(std::string_view name) const;
  std::vector<std::string> names() const;

  // Null with `error` set when a node is malformed, names an unknown task, has fields that do
  // not fit, or the tree is too big.
  std::unique_ptr<Task> build(const nlohmann::json& description, std::string* error) const;

 private:
  TaskRegistry();
  std::unique_ptr<Task> buildNode(const nlohmann::json& j, int depth, int& nodes,
                                  std::string* error) const;
  std::map<std::string, std::function<std::unique_ptr<Task>()>, std::less<>> factories_;
};

}  // namespace engine
