#include "platform/NativeContract.h"

#include "platform/ActivityStandIns.h"

namespace platform {

const std::vector<NativeContract::Method>& NativeContract::methods() {
  // Built once, on first use: later registrations don't appear, and pointers from find() stay
  // valid.
  static const std::vector<Method> all = [] {
    std::vector<Method> methods;
    for (const auto& standIn : ActivityStandIns::all())
      methods.insert(methods.end(), standIn.contract->begin(), standIn.contract->end());
    return methods;
  }();
  return all;
}

const NativeContract::Method* NativeContract::find(std::string_view name) {
  for (const auto& m : methods())
    if (m.name == name) return &m;
  return nullptr;
}

}  // namespace platform
