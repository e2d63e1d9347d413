#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/behaviour/Task.h"

namespace engine {

// A behaviour tree on an object: built from its description (TaskRegistry's form), started when
// the component is enabled, ticked once per frame in update. A tree that completes (Success or
// Failure) stops, or starts over when restartWhenComplete is set. An exception out of a node is
// logged with the tree's name; that tick leaves the statuses as they were.
class BehaviorTree : public ComponentOf<BehaviorTree> {
 public:
  std::string behaviorName = "Behavior";
  bool startWhenEnabled = true;
  bool restartWhenComplete = false;

  BehaviorTree() = default;
  BehaviorTree(const BehaviorTree& other);

  // Builds the tree; false (and the old tree kept) when the description does not make one.
  // Called from inside a tick (by a node), the new tree takes over after that tick. A tree
  // built while the component is enabled starts at once when startWhenEnabled is set.
  bool setDescription(const nlohmann::json& description, std::string* error);
  const nlohmann::json& description() const { return description_; }
  Task* root() const { return root_.get(); }

  void onEnable() override;
  void onDisable() override;
  void update() override;

  void enableBehavior();
  void disableBehavior();
  bool running() const { return running_; }
  // Runs one tick now (a frame does this itself while the tree runs).
  TaskStatus tick();
  // The status of the root after the last tick; Inactive before the first.
  TaskStatus executionStatus() const { return status_; }
  long long ticks() const { return ticks_; }
  // Back to before the first tick: running nodes are ended, the status is Inactive, and a tree
  // that stopped because it completed runs again. From inside a tick, after that tick.
  void reset();

 private:
  nlohmann::json description_;
  std::unique_ptr<Task> root_;
  std::unique_ptr<Task> next_;  // built during a tick, takes over after it
  bool ticking_ = false;
  bool awake_ = false;
  bool running_ = false;
  bool completed_ = false;  // stopped because the root finished
  bool resetPending_ = false;
  TaskStatus status_ = TaskStatus::Inactive;
  long long ticks_ = 0;
};

// Registers BehaviorTree and its scene fields ("tree": the description).
void registerBehaviourComponents();

}  // namespace engine
