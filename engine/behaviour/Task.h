#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class BehaviorTree;
class GameObject;

// What a node of a behaviour tree reports after a tick.
enum class TaskStatus { Inactive = 0, Failure = 1, Success = 2, Running = 3 };

// A node of a behaviour tree. A tick of a node that is not running starts it (onStart), then
// asks onUpdate; when that reports anything but Running the node ends (onEnd) and the next tick
// starts it afresh. onAwake runs once, when the tree first starts.
class Task {
 public:
  virtual ~Task() = default;

  virtual void onAwake() {}
  virtual void onStart() {}
  virtual TaskStatus onUpdate() = 0;
  virtual void onEnd() {}
  // Field values from the tree's description ("fields" of the node); false when one does not
  // fit (the tree then is not built).
  virtual bool readFields(const nlohmann::json& /*fields*/, std::string* /*error*/) { return true; }

  // Runs one tick of this node (and, for composites, of its children).
  virtual TaskStatus tick();
  // Ends the node if it is running (a parent gave up on it).
  virtual void abort();

  TaskStatus status() const { return status_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  BehaviorTree* tree() const { return tree_; }
  // The object the tree is on; null outside a tree.
  GameObject* gameObject() const;

  // Sets the tree of this node and its children, and wakes them.
  virtual void attach(BehaviorTree* tree);

 protected:
  TaskStatus status_ = TaskStatus::Inactive;

 private:
  std::string name_;
  BehaviorTree* tree_ = nullptr;
};

// A node with children.
class Composite : public Task {
 public:
  std::vector<std::unique_ptr<Task>> children;
  TaskStatus onUpdate() override { return TaskStatus::Failure; }
  void attach(BehaviorTree* tree) override;
  void abort() override;
};

// Runs its children in order until one fails (Failure) or all succeed (Success). Named apart
// from the tweening package's Sequence: both live in engine.
class SequenceTask : public Composite {
 public:
  TaskStatus tick() override;

 private:
  std::size_t current_ = 0;
};

// Runs its children in order until one succeeds (Success) or all fail (Failure).
class Selector : public Composite {
 public:
  TaskStatus tick() override;

 private:
  std::size_t current_ = 0;
};

// Ticks every unfinished child each tick: Failure as soon as one fails (the running ones are
// ended), Success once all have succeeded, Running meanwhile.
class Parallel : public Composite {
 public:
  TaskStatus tick() override;

 private:
  std::vector<TaskStatus> done_;
};

// A leaf that does something; a condition is a leaf that checks something and does not run on.
class Action : public Task {};
class Conditional : public Task {};

}  // namespace engine

namespace engine {

// Turns its one child's Success into Failure and back; Running stays.
class Inverter : public Composite {
 public:
  TaskStatus tick() override;
};

}  // namespace engine
