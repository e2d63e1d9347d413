/*
 * Times a wait against the engine clock and reads the settings of two leaf tasks from JSON; a bad
 * field returns false with a message and leaves the setting as it was.
 */
#include "engine/behaviour/Wait.h"

#include "engine/Time.h"

namespace engine {

void Wait::onStart() { startedAt_ = Time::time(); }

TaskStatus Wait::onUpdate() {
  // A duration of zero or less succeeds on the first update, since no time needs to have passed.
  return Time::time() - startedAt_ >= duration ? TaskStatus::Success : TaskStatus::Running;
}

bool Wait::readFields(const nlohmann::json& fields, std::string* error) {
  // A missing key keeps the current value.
  if (auto d = fields.find("duration"); d != fields.end()) {
    if (!d->is_number()) {
      if (error) *error = "Wait: duration is not a number";
      return false;
    }
    duration = d->get<float>();
  }
  return true;
}

bool ReturnStatus::readFields(const nlohmann::json& fields, std::string* error) {
  const auto s = fields.find("status");
  if (s == fields.end()) return true;
  const std::string v = s->is_string() ? s->get<std::string>() : "";
  if (v == "Success")
    result = TaskStatus::Success;
  else if (v == "Failure")
    result = TaskStatus::Failure;
  else if (v == "Running")
    result = TaskStatus::Running;
  else {
    if (error) *error = "ReturnStatus: status is not Success, Failure or Running: " + s->dump();
    return false;
  }
  return true;
}

}  // namespace engine
