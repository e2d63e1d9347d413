/*
 * Runs a tree of tasks from the component's frame update. setDescription() builds the nodes,
 * enableBehavior() sets the tree running, and update() calls tick() while it runs. Nodes may call
 * back into the component during a tick, so replacing or resetting the tree is then only noted, in
 * next_ or resetPending_, and carried out once the root has returned.
 */
#include "engine/behaviour/BehaviorTree.h"

#include <exception>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/behaviour/TaskRegistry.h"

namespace engine {

BehaviorTree::BehaviorTree(const BehaviorTree& other)
    : ComponentOf<BehaviorTree>(other),
      behaviorName(other.behaviorName),
      startWhenEnabled(other.startWhenEnabled),
      restartWhenComplete(other.restartWhenComplete) {
  // The copy builds its own nodes from the description; the other tree's progress is not carried
  // over.
  if (!other.description_.is_null()) setDescription(other.description_, nullptr);
}

bool BehaviorTree::setDescription(const nlohmann::json& description, std::string* error) {
  auto built = TaskRegistry::instance().build(description, error);
  if (!built) return false;
  description_ = description;
  // Replacing root_ now would destroy nodes whose tick() is still on the call stack.
  if (ticking_) {
    next_ = std::move(built);
    return true;
  }
  if (root_) root_->abort();
  root_ = std::move(built);
  awake_ = false;
  status_ = TaskStatus::Inactive;
  completed_ = false;
  if (startWhenEnabled && isActiveAndEnabled()) enableBehavior();
  return true;
}

void BehaviorTree::reset() {
  if (ticking_) {
    resetPending_ = true;
    return;
  }
  resetPending_ = false;
  if (root_) root_->abort();
  status_ = TaskStatus::Inactive;
  // Only a tree that stopped by completing is restarted. disableBehavior() clears completed_, so a
  // tree stopped that way stays stopped.
  if (completed_) running_ = root_ != nullptr;
  completed_ = false;
}

void BehaviorTree::onEnable() {
  if (startWhenEnabled) enableBehavior();
}

void BehaviorTree::onDisable() { disableBehavior(); }

void BehaviorTree::enableBehavior() {
  running_ = root_ != nullptr;
  completed_ = false;
}

void BehaviorTree::disableBehavior() {
  running_ = false;
  completed_ = false;
  if (root_) root_->abort();
}

void BehaviorTree::update() {
  if (running_) tick();
}

TaskStatus BehaviorTree::tick() {
  if (!root_) return status_;
  if (ticking_) {
    // A node asked for a tick of its own tree: that would run the nodes inside themselves.
    Log::warning("BehaviorTree " + behaviorName + ": a tick from inside a tick is ignored");
    return status_;
  }
  const std::string where = "BehaviorTree " + behaviorName + " on " +
                            (gameObject() ? gameObject()->name() : std::string("?"));
  ticking_ = true;
  try {
    if (!awake_) {
      // Set before attach(), so an exception thrown while waking the nodes does not make the next
      // tick wake them again.
      awake_ = true;
      root_->attach(this);
    }
    ++ticks_;
    status_ = root_->tick();
  } catch (const std::exception& e) {
    Log::error(where + ": " + e.what());
  }
  ticking_ = false;
  // The new tree starts clean, so a pending reset is dropped. Returning here also skips the
  // completion check: if the old root just succeeded, running_ stays true and the new tree is
  // ticked on the next update.
  if (next_) {
    root_->abort();
    root_ = std::move(next_);
    awake_ = false;
    status_ = TaskStatus::Inactive;
    resetPending_ = false;
    return status_;
  }
  if (status_ == TaskStatus::Success || status_ == TaskStatus::Failure) {
    // With restartWhenComplete, running_ stays set and the next update ticks the finished root
    // again, which starts it afresh.
    if (!restartWhenComplete && running_) {
      running_ = false;
      completed_ = true;
    }
  }
  // Comes after the completion check on purpose: if a node asks for a reset in the tick that ends
  // in Success, completed_ is already true, so reset() sets the tree running again.
  if (resetPending_) {
    reset();
    return status_;
  }
  return status_;
}

void registerBehaviourComponents() {
  ComponentRegistry::instance()
      .add<BehaviorTree>()
      .field("behaviorName", &BehaviorTree::behaviorName)
      .field("startWhenEnabled", &BehaviorTree::startWhenEnabled)
      .field("restartWhenComplete", &BehaviorTree::restartWhenComplete)
      .setter<nlohmann::json>("tree",
                              [](BehaviorTree& t, nlohmann::json j) {
                                std::string error;
                                if (!t.setDescription(j, &error))
                                  Log::warning("BehaviorTree tree: " + error);
                              })
      .describe("tree", "{\"task\": NAME, \"fields\": {...}, \"children\": [...]}");
}

}  // namespace engine
