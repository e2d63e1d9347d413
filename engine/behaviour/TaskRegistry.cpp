/*
 * Maps task names to factories and turns a JSON description into a tree of owned tasks. Each node
 * is checked, created, given its fields and then its children, depth first. The first problem ends
 * the whole build with null and a reason, and the parts already built are freed by their owners on
 * the way out.
 */
#include "engine/behaviour/TaskRegistry.h"

#include "engine/behaviour/Wait.h"

namespace engine {

TaskRegistry& TaskRegistry::instance() {
  // Never deleted, so it stays usable while other statics are destroyed at exit.
  static TaskRegistry* r = new TaskRegistry();
  return *r;
}

TaskRegistry::TaskRegistry() {
  add("Sequence", [] { return std::make_unique<SequenceTask>(); });
  add("Selector", [] { return std::make_unique<Selector>(); });
  add("Parallel", [] { return std::make_unique<Parallel>(); });
  add("Inverter", [] { return std::make_unique<Inverter>(); });
  add("Wait", [] { return std::make_unique<Wait>(); });
  add("ReturnStatus", [] { return std::make_unique<ReturnStatus>(); });
}

void TaskRegistry::add(std::string name, std::function<std::unique_ptr<Task>()> factory) {
  // Adding a name again replaces its factory, the built-in ones included; trees already built keep
  // their tasks.
  factories_[std::move(name)] = std::move(factory);
}

std::unique_ptr<Task> TaskRegistry::create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> TaskRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [n, f] : factories_) out.push_back(n);
  return out;
}

std::unique_ptr<Task> TaskRegistry::build(const nlohmann::json& description,
                                          std::string* error) const {
  // One counter is shared by the whole recursion, so the node limit covers the entire tree and not
  // each branch.
  int nodes = 0;
  return buildNode(description, 0, nodes, error);
}

std::unique_ptr<Task> TaskRegistry::buildNode(const nlohmann::json& j, int depth, int& nodes,
                                              std::string* error) const {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Task> {
    if (error) *error = why;
    return nullptr;
  };
  // The root is depth 0, so exactly kMaxDepth levels pass. Checking before going deeper bounds the
  // recursion.
  if (depth >= kMaxDepth) return fail("the tree is deeper than " + std::to_string(kMaxDepth));
  if (++nodes > kMaxNodes)
    return fail("the tree has more than " + std::to_string(kMaxNodes) + " nodes");
  if (!j.is_object() || !j.contains("task") || !j["task"].is_string())
    return fail("a node without a \"task\" name: " + j.dump().substr(0, 80));
  const std::string type = j["task"].get<std::string>();
  std::unique_ptr<Task> task = create(type);
  if (!task) return fail("unknown task " + type);
  task->setName(j.value("name", type));
  if (auto f = j.find("fields"); f != j.end()) {
    if (!f->is_object()) return fail(type + ": \"fields\" is not an object");
    // readFields reports its own reason, so error is not overwritten here.
    if (!task->readFields(*f, error)) return nullptr;
  }
  // Children are accepted by type: a leaf with a "children" key is refused, even when the array is
  // empty, while a composite may leave the key out.
  auto* composite = dynamic_cast<Composite*>(task.get());
  auto kids = j.find("children");
  if (kids != j.end()) {
    if (!composite) return fail(type + " takes no children");
    if (!kids->is_array()) return fail(type + ": \"children\" is not an array");
    for (const auto& k : *kids) {
      auto child = buildNode(k, depth + 1, nodes, error);
      if (!child) return nullptr;
      composite->children.push_back(std::move(child));
    }
  }
  return task;
}

}  // namespace engine
