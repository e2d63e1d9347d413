#include "platform/NativeContract.h"

namespace platform {

const std::vector<NativeContract::Method>& NativeContract::methods() {
  using T = ActivityType;
  static const std::vector<Method> all = {
      {"vor_getinfo", {}, T::String},
      {"vor_get_bundleversioncode", {}, T::String},
      {"isInstallApp", {T::String}, T::Bool},
      {"isRootSystem", {}, T::Bool},
      {"restartApp", {}, T::None},
      {"vor_call_android_set_vibrator", {T::Int}, T::None},
      {"vor_call_android_join_q_group", {T::String, T::String}, T::None},
      {"vor_call_android_td_event_register", {T::String}, T::None},
      {"vor_call_android_td_event_login", {T::String}, T::None},
      {"vor_call_android_td_event_createrole", {T::String}, T::None},
      {"vor_call_android_td_event_custom", {T::String}, T::None},
      {"vor_mi_useragreed", {}, T::None},
      {"vor_mi_login", {T::Listener}, T::None},
      {"vor_mi_exit", {}, T::None},
      {"vor_ovm_ad_init", {T::String, T::Listener}, T::None},
      {"vor_ovm_ad_load", {T::String, T::String, T::Listener, T::Listener}, T::None},
      {"vor_ovm_ad_isReady", {}, T::Bool},
      {"vor_ovm_ad_show", {T::String, T::Listener, T::Listener, T::Listener}, T::None},
  };
  return all;
}

const NativeContract::Method* NativeContract::find(std::string_view name) {
  for (const auto& m : methods())
    if (m.name == name) return &m;
  return nullptr;
}

}  // namespace platform
