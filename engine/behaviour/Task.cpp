/*
 * Implements the node life cycle and the control nodes built on it. A parent ticks its children,
 * and each node's stored status decides whether its next tick resumes or starts over. The
 * composites here override tick whole, so their own onStart, onUpdate and onEnd are not called by
 * it.
 */
#include "engine/behaviour/Task.h"

#include "engine/behaviour/BehaviorTree.h"

namespace engine {

GameObject* Task::gameObject() const { return tree_ ? tree_->gameObject() : nullptr; }

void Task::attach(BehaviorTree* tree) {
  // Set before onAwake, so that it can already reach the tree and its object.
  tree_ = tree;
  onAwake();
}

TaskStatus Task::tick() {
  // A task reporting Running, Running, Success gets one onStart, three onUpdate calls and one
  // onEnd.
  if (status_ != TaskStatus::Running) onStart();
  status_ = onUpdate();
  if (status_ != TaskStatus::Running) onEnd();
  return status_;
}

void Task::abort() {
  if (status_ == TaskStatus::Running) onEnd();
  status_ = TaskStatus::Inactive;
}

void Composite::attach(BehaviorTree* tree) {
  Task::attach(tree);
  for (auto& c : children) c->attach(tree);
}

void Composite::abort() {
  for (auto& c : children) c->abort();
  status_ = TaskStatus::Inactive;
}

TaskStatus SequenceTask::tick() {
  // If the second child was Running, the next tick resumes there without ticking the first again.
  // With no children the result is Success.
  if (status_ != TaskStatus::Running) current_ = 0;
  while (current_ < children.size()) {
    const TaskStatus s = children[current_]->tick();
    if (s == TaskStatus::Running) return status_ = TaskStatus::Running;
    if (s == TaskStatus::Failure) return status_ = TaskStatus::Failure;
    ++current_;
  }
  return status_ = TaskStatus::Success;
}

TaskStatus Selector::tick() {
  if (status_ != TaskStatus::Running) current_ = 0;
  while (current_ < children.size()) {
    const TaskStatus s = children[current_]->tick();
    if (s == TaskStatus::Running) return status_ = TaskStatus::Running;
    if (s == TaskStatus::Success) return status_ = TaskStatus::Success;
    ++current_;
  }
  return status_ = TaskStatus::Failure;
}

TaskStatus Parallel::tick() {
  // Sized once per run, so the child list must keep its length while this node is Running.
  if (status_ != TaskStatus::Running) done_.assign(children.size(), TaskStatus::Inactive);
  bool running = false;
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Ticking a finished child again would restart it.
    if (done_[i] == TaskStatus::Success) continue;
    done_[i] = children[i]->tick();
    if (done_[i] == TaskStatus::Failure) {
      for (auto& c : children) c->abort();
      return status_ = TaskStatus::Failure;
    }
    running = running || done_[i] == TaskStatus::Running;
  }
  return status_ = running ? TaskStatus::Running : TaskStatus::Success;
}

}  // namespace engine

namespace engine {

TaskStatus Inverter::tick() {
  // Only the first child is ticked, and having none counts as Failure.
  if (children.empty()) return status_ = TaskStatus::Failure;
  const TaskStatus s = children.front()->tick();
  status_ = s == TaskStatus::Success   ? TaskStatus::Failure
            : s == TaskStatus::Failure ? TaskStatus::Success
                                       : s;
  return status_;
}

}  // namespace engine
