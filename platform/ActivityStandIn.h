#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ActivityMethodTable.h"
#include "platform/CallbackThread.h"
#include "platform/CustCallbackListener.h"
#include "platform/NativeContract.h"

namespace platform {

// One service of the desktop activity (locale and device facts, the store channel, its ads…):
// the activity methods it answers, served from the app settings. Listener calls go through
// the activity's own thread, never the caller's. A subsystem registers its stand-ins in
// ActivityStandIns from its record.
class ActivityStandIn {
 public:
  struct Context {
    const nlohmann::json& settings;  // an object
    CallbackThread& native;
  };

  virtual ~ActivityStandIn() = default;
  // Defines the handlers of its methods on the activity's table.
  virtual void serve(ActivityMethodTable& table) = 0;

 protected:
  // Defines `method`, which must be one of `contract`, with the contract's parameter kinds.
  static void on(ActivityMethodTable& table, const std::vector<NativeContract::Method>& contract,
                 std::string_view method, ActivityMethodTable::Handler handler);

  // A handler for a method that answers nothing.
  template <class F>
  static ActivityMethodTable::Handler answersNothing(F fn) {
    return [fn](std::vector<ActivityValue>& args) -> ActivityValue {
      fn(args);
      return {};
    };
  }
  // Arguments by position; the table has matched their kinds already.
  static const std::string& text(const std::vector<ActivityValue>& args, std::size_t i) {
    return std::get<std::string>(args[i]);
  }
  static const std::shared_ptr<CustCallbackListener>& listener(
      const std::vector<ActivityValue>& args, std::size_t i) {
    return std::get<std::shared_ptr<CustCallbackListener>>(args[i]);
  }
};

}  // namespace platform
