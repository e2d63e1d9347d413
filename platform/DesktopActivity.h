#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "platform/Activity.h"
#include "platform/ActivityCall.h"
#include "platform/ActivityMethodTable.h"
#include "platform/ActivityStandIn.h"
#include "platform/CallbackThread.h"

namespace platform {

// The activity of a desktop run: it records every call and hands it to the stand-in that
// serves the method (ActivityStandIns: locale and device facts, phone actions, analytics, the
// store channel and its ads, and whatever later subsystems register). Each stand-in reads its
// own keys of the app settings; a value of the wrong kind is logged and ignored. Listener
// calls run on a thread of the activity's own, never the caller's.
class DesktopActivity : public Activity {
 public:
  explicit DesktopActivity(const nlohmann::json& settings = nlohmann::json::object());
  ~DesktopActivity() override = default;

  ActivityValue call(std::string_view method, std::vector<ActivityValue> args) override;

  std::vector<ActivityCall> calls() const;
  // Waits until every listener call issued so far has run.
  void drain();

 private:
  void record(std::string_view method, const std::vector<ActivityValue>& args);

  ActivityMethodTable methods_;
  std::vector<std::unique_ptr<ActivityStandIn>> standIns_;
  mutable std::mutex mutex_;
  std::vector<ActivityCall> calls_;

  // Last, so its thread stops before anything it touches goes away.
  CallbackThread native_;
};

}  // namespace platform
