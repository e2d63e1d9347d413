#include "platform/ActivityStandIn.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

void ActivityStandIn::on(ActivityMethodTable& table,
                         const std::vector<NativeContract::Method>& contract,
                         std::string_view method, ActivityMethodTable::Handler handler) {
  // The first entry of that name wins, and an unknown name throws as soon as the handlers are
  // being defined.
  for (const auto& m : contract) {
    if (m.name == method) {
      table.define(m.name, m.params, std::move(handler));
      return;
    }
  }
  throw std::logic_error("desktop activity: unknown method " + std::string(method));
}

}  // namespace platform
