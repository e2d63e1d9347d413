/*
 * Turns typed C++ calls into calls by name on the current activity. An operation packs its
 * arguments into a list, and invoke looks up the activity and forwards them; invokeString and
 * invokeBool also check the kind of the answer. Callbacks travel as listener objects made by
 * listenerFor, so their results arrive later, apart from the call's own return. The debug sink is
 * the one piece of state kept here.
 */
#include "platform/CallNativeUtil.h"

#include <memory>
#include <utility>

#include "engine/Log.h"
#include "host/XDebug.h"
#include "platform/Activity.h"
#include "platform/ActivityError.h"
#include "platform/CustLocaleInfo.h"

namespace platform {

namespace {

// The type of the action picks the setAction overload, so one of the listener's three slots is
// filled. The activity must report through the matching miCallback method; either of the others
// finds an empty slot and logs an error.
template <typename A>
std::shared_ptr<CustCallbackListener> listenerFor(A action) {
  auto listener = std::make_shared<CustCallbackListener>();
  listener->setAction(std::move(action));
  return listener;
}

}  // namespace

CallNativeUtil::CallNativeUtil() : debugLog_([](std::string_view line) { XDebug::Log(line); }) {}

CallNativeUtil::CallNativeUtil(DebugLog debugLog) : debugLog_(std::move(debugLog)) {}

// Swaps the sink without a lock, so it must not run while another thread writes a debug line.
void CallNativeUtil::setDebugLog(DebugLog debugLog) { debugLog_ = std::move(debugLog); }

void CallNativeUtil::debug(std::string_view line) const {
  if (debugLog_) debugLog_(line);
}

ActivityValue CallNativeUtil::invoke(std::string_view method, std::vector<ActivityValue> args) {
  // The local shared pointer keeps the activity alive until the call returns, even if setCurrent
  // replaces it meanwhile.
  auto activity = Activity::current();
  if (!activity) throw ActivityError::noActivity();
  return activity->call(method, std::move(args));
}

std::string CallNativeUtil::invokeString(std::string_view method, std::vector<ActivityValue> args) {
  ActivityValue result = invoke(method, std::move(args));
  if (auto* s = std::get_if<std::string>(&result)) return std::move(*s);
  // Answers are not converted: an int from vor_getinfo throws "vor_getinfo answered int where
  // String was expected", and a method that returns nothing shows up as void.
  throw ActivityError::wrongResult(method, ActivityType::String, activityTypeOf(result));
}

bool CallNativeUtil::invokeBool(std::string_view method, std::vector<ActivityValue> args) {
  ActivityValue result = invoke(method, std::move(args));
  if (auto* b = std::get_if<bool>(&result)) return *b;
  throw ActivityError::wrongResult(method, ActivityType::Bool, activityTypeOf(result));
}

std::string CallNativeUtil::getLocaleInfo() {
  // Written before the call, so the line appears even when the call throws; getBundleVersionCore
  // logs after its answer and leaves no line on failure.
  debug("调用获取区域方法");
  return invokeString("vor_getinfo");
}

std::string CallNativeUtil::getCountryCode() {
  // Asks the activity anew on every call and so also writes the debug line of getLocaleInfo.
  return CustLocaleInfo::fromJson(getLocaleInfo()).countryCode;
}

std::string CallNativeUtil::getBundleVersionCore() {
  std::string code = invokeString("vor_get_bundleversioncode");
  debug("bundleversioncore：" + code);
  return code;
}

bool CallNativeUtil::canOpenURL(const std::string& urlStr) {
  return invokeBool("isInstallApp", {urlStr});
}

bool CallNativeUtil::isRootSystem() { return invokeBool("isRootSystem"); }

// The answer is dropped here and in the other void operations, so its kind goes unchecked, while
// an exception still reaches the caller.
void CallNativeUtil::restartApp() { invoke("restartApp", {}); }

void CallNativeUtil::setVibrator(std::int32_t feedbacktype) {
  // The braces make a one-element list holding the number as an Int, not a list of that length.
  invoke("vor_call_android_set_vibrator", {feedbacktype});
}

void CallNativeUtil::joinQGroup(const std::string& groupUin, const std::string& key) {
  // Both arguments are of kind String, so matching by kind cannot notice them being swapped; the
  // order here is what counts.
  invoke("vor_call_android_join_q_group", {groupUin, key});
}

void CallNativeUtil::tdRegisterEvent(const std::string& accountid) {
  invoke("vor_call_android_td_event_register", {accountid});
}

void CallNativeUtil::tdLoginEvent(const std::string& accountid) {
  invoke("vor_call_android_td_event_login", {accountid});
}

void CallNativeUtil::tdCreateRoleEvent(const std::string& rolename) {
  invoke("vor_call_android_td_event_createrole", {rolename});
}

void CallNativeUtil::tdCustomEvent(const std::string& eventtype) {
  invoke("vor_call_android_td_event_custom", {eventtype});
}

void CallNativeUtil::miUserAgreed() { invoke("vor_mi_useragreed", {}); }

void CallNativeUtil::miLogin(CustCallbackListener::Action2 callback) {
  // The result comes through miCallback_2. An empty callback still yields a listener, which logs
  // an error when it is called.
  invoke("vor_mi_login", {listenerFor(std::move(callback))});
}

void CallNativeUtil::miExit() { invoke("vor_mi_exit", {}); }

void CallNativeUtil::ovmAdInit(const std::string& state, CustCallbackListener::Action callback) {
  // This listener carries an action without arguments and is answered through miCallback.
  invoke("vor_ovm_ad_init", {state, listenerFor(std::move(callback))});
}

void CallNativeUtil::ovmAdLoad(const std::string& adTagId, const std::string& userId,
                               CustCallbackListener::Action1 loadedCallback,
                               CustCallbackListener::Action2 loadFailCallback) {
  engine::Log::info(" ovm CallNativeUtil ovmAdLoad");
  // The success listener goes before the failure one. Both have the same kind but fill different
  // slots: miCallback_1 for loaded, miCallback_2 for failed. Swapping them would still match the
  // method, and then both reports would hit empty slots.
  invoke("vor_ovm_ad_load", {adTagId, userId, listenerFor(std::move(loadedCallback)),
                             listenerFor(std::move(loadFailCallback))});
}

bool CallNativeUtil::ovmAdIsReady() { return invokeBool("vor_ovm_ad_isReady"); }

void CallNativeUtil::ovmAdShow(const std::string& adTagId,
                               CustCallbackListener::Action1 rewardCallback,
                               CustCallbackListener::Action2 closeCallback,
                               CustCallbackListener::Action1 clickCallback) {
  // The activity expects reward, close, click in this order. Reward and click both use
  // miCallback_1, so exchanging those two would go unnoticed and run the wrong action.
  invoke("vor_ovm_ad_show",
         {adTagId, listenerFor(std::move(rewardCallback)), listenerFor(std::move(closeCallback)),
          listenerFor(std::move(clickCallback))});
}

// Empty even right after saveKeyChain, since none of the key chain operations reaches the
// activity.
std::string CallNativeUtil::getKeyChain() { return {}; }

void CallNativeUtil::saveKeyChain(const std::string& /*keyc*/) {}

void CallNativeUtil::deleteKeyChain() {}

}  // namespace platform
