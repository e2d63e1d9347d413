#pragma once

#include "engine/behaviour/Task.h"

namespace engine {

// Running until `duration` seconds of game time have passed since it started, then Success.
class Wait : public Action {
 public:
  float duration = 1;
  void onStart() override;
  TaskStatus onUpdate() override;
  bool readFields(const nlohmann::json& fields, std::string* error) override;

 private:
  double startedAt_ = 0;
};

// Always the status it was given ("Success", "Failure" or "Running"): a placeholder for a
// branch not written yet, and a way to shape a tree in tests.
class ReturnStatus : public Action {
 public:
  TaskStatus result = TaskStatus::Success;
  TaskStatus onUpdate() override { return result; }
  bool readFields(const nlohmann::json& fields, std::string* error) override;
};

}  // namespace engine
