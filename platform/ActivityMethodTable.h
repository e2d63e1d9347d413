#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ActivityValue.h"

namespace platform {

// Methods an activity stand-in serves, each with the exact kinds of its parameters; a call
// is matched on name and argument kinds together, like an overloaded native method.
class ActivityMethodTable {
 public:
  using Handler = std::function<ActivityValue(std::vector<ActivityValue>& args)>;

  // Adds the method, or replaces the handler of the same name and parameter list.
  void define(std::string name, std::vector<ActivityType> params, Handler handler);
  // Removes every overload of `name`.
  void remove(std::string_view name);
  bool has(std::string_view name, const std::vector<ActivityType>& params) const;

  // The handler matching the name and the kinds of `args`; throws ActivityError when none does.
  Handler resolve(std::string_view name, const std::vector<ActivityValue>& args) const;
  // resolve, then run; whatever the handler throws passes through.
  ActivityValue invoke(std::string_view name, std::vector<ActivityValue>& args) const;

 private:
  struct Method {
    std::string name;
    std::vector<ActivityType> params;
    Handler handler;
  };
  const Method* find(std::string_view name, const std::vector<ActivityType>& params) const;

  std::vector<Method> methods_;
};

}  // namespace platform
