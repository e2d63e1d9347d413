/*
 * Runs the scripts' login, play-time-limit and community calls against the current TapSdk. A login
 * first tries the cached token and profile, and if either is missing it goes on to the login page
 * and a fetched profile; both routes end in loggedIn, which stores the user id and queues the
 * script's callback. SDK results arrive on other threads, so login steps are posted back to the
 * main thread before they touch the manager's fields. The client id read in awake must be there
 * before the init calls, and startupWithTapTap needs a finished login.
 */
#include "platform/login/XTapTapManager.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "host/XCallbackLuaManager.h"
#include "host/XDebug.h"
#include "platform/login/SimulatedTapSdk.h"

using platform::login::AccessToken;
using platform::login::Profile;
using platform::login::TapOrientation;
using platform::login::TapOutcome;
using platform::login::TapSdk;

namespace {

// The token as the log shows it: its secret members masked, so no credential reaches a log.
std::string redacted(const std::string& tokenJson) {
  // With exceptions turned off, bad JSON gives a discarded value instead of throwing; that is not
  // an object, so the log shows "{}".
  auto j = nlohmann::json::parse(tokenJson, nullptr, false);
  if (!j.is_object()) return "{}";
  // The contains check matters because indexing a missing key would add it, and the log would then
  // show a member the token never had.
  for (const char* secret : {"access_token", "mac_key"})
    if (j.contains(secret)) j[secret] = "***";
  return j.dump();
}

}  // namespace

void XTapTapManager::awake() {
  Core::PersistentSingleton<XTapTapManager>::awake();
  // An instance that is not the holder leaves its clientID untouched.
  if (!isHolder()) return;
  clientID = engine::Application::settings().getString("tapClientId");
}

std::shared_ptr<TapSdk> XTapTapManager::sdk() {
  // An SDK installed through setCurrent before first use wins. Otherwise the one made here is
  // installed, so later calls share the same object and its state.
  if (auto current = TapSdk::current()) return current;
  auto made = std::make_shared<platform::login::SimulatedTapSdk>(
      engine::Application::settings().get("taptap"));
  TapSdk::setCurrent(made);
  return made;
}

template <class T>
platform::login::TapCallback<T> XTapTapManager::onMain(
    std::function<void(XTapTapManager&, TapOutcome<T>)> next) {
  // A weak pointer, so a pending SDK task does not keep the manager alive.
  std::weak_ptr<XTapTapManager> self = std::static_pointer_cast<XTapTapManager>(shared_from_this());
  return [self, next = std::move(next)](TapOutcome<T> outcome) {
    engine::Engine::instance().post([self, next, outcome = std::move(outcome)]() mutable {
      // The lock happens inside the posted action, on the main thread, and holds the manager for
      // the whole step. If the manager is gone or destroyed by then, the result is dropped and the
      // script's callback is not called.
      auto m = self.lock();
      if (m && !m->isDestroyed()) next(*m, std::move(outcome));
    });
  };
}

void XTapTapManager::initLogin() { sdk()->Init(clientID); }

void XTapTapManager::login(LoginCallback loginCallback) {
  std::weak_ptr<XTapTapManager> self = std::static_pointer_cast<XTapTapManager>(shared_from_this());
  // Queued rather than run directly, so the caller returns before any SDK call is made.
  XCallbackLuaManager::Instance()->addAsyncAction([self, loginCallback] {
    if (auto m = self.lock()) m->cacheLogin(loginCallback);
  });
}

void XTapTapManager::loggedIn(const Profile& profile, const LoginCallback& loginCallback) {
  // Set before the callback is queued, so a script that calls startupWithTapTap from its login
  // callback already finds the id.
  userID = profile.openid;
  XCallbackLuaManager::Instance()->addCallbackLua(
      std::function<void(std::string, std::string, std::string)>(loginCallback), profile.openid,
      profile.unionid, profile.name);
}

void XTapTapManager::cacheLogin(LoginCallback loginCallback) {
  // The manager comes in as an argument instead of being captured, so the lambda can be copied
  // into both steps without owning or outliving it.
  auto fallBack = [loginCallback](XTapTapManager& m, const std::string& why) {
    XDebug::Log("当前未登录" + why);
    m.loginAsync(loginCallback);
  };
  sdk()->GetAccessToken(
      onMain<AccessToken>([loginCallback, fallBack](XTapTapManager& m, TapOutcome<AccessToken> t) {
        if (!t.value) return fallBack(m, t.errorText());
        // Stored before the profile is known; if GetProfile then fails, this token stays until a
        // successful Login overwrites it.
        m.accessToken = t.value->toJson();
        XDebug::Log("已登录:" + redacted(m.accessToken));
        m.sdk()->GetProfile(
            m.onMain<Profile>([loginCallback, fallBack](XTapTapManager& m2, TapOutcome<Profile> p) {
              if (!p.value) return fallBack(m2, p.errorText());
              XDebug::Log("添加回调函数：" + p.value->openid + " - " + p.value->unionid + " - " +
                          p.value->name);
              m2.loggedIn(*p.value, loginCallback);
            }));
      }));
}

void XTapTapManager::loginAsync(LoginCallback loginCallback) {
  // Only the SDK's own errors are reported; any other failure ends the flow silently.
  auto failed = [](const auto& outcome) {
    if (outcome.sdkError)
      XDebug::Log(" 异步登陆encounter exception:" + std::to_string(outcome.sdkError->code) +
                  " message:" + outcome.sdkError->message);
  };
  XDebug::Log("调用登陆。。await 前。。。。。");
  // Two chained tasks: the profile is fetched only once Login has given a token, and loggedIn runs
  // only once both have succeeded.
  sdk()->Login(
      onMain<AccessToken>([loginCallback, failed](XTapTapManager& m, TapOutcome<AccessToken> t) {
        if (!t.value) return failed(t);
        XDebug::Log("调用登陆。。await 后。。。。。");
        m.accessToken = t.value->toJson();
        m.sdk()->FetchProfile(
            m.onMain<Profile>([loginCallback, failed](XTapTapManager& m2, TapOutcome<Profile> p) {
              if (!p.value) return failed(p);
              XDebug::Log("Tolvanek 登录成功 profile: " + p.value->toJson());
              m2.loggedIn(*p.value, loginCallback);
            }));
      }));
}

void XTapTapManager::initAnti(AntiCallback antiCallback) {
  platform::login::AntiAddictionConfig config;
  config.gameId = clientID;
  config.showSwitchAccount = false;
  engine::Log::info("初始化防沉迷！！！！");
  // Taken here, on the main thread: the SDK's thread only adds to it.
  auto queue = XCallbackLuaManager::Instance();
  sdk()->AntiAddictionInit(config, [queue, antiCallback](std::int32_t code, std::string msg) {
    engine::Log::info("防沉迷返回: " + std::to_string(code) + " ，error Message: " + msg);
    // Scripts get the code as text, so 500 arrives as "500"; the message goes to the log only.
    queue->addCallbackLua(std::function<void(std::string)>(antiCallback), std::to_string(code));
  });
}

void XTapTapManager::startupWithTapTap() {
  // Empty until loggedIn has run, so a call before login does nothing.
  if (userID.empty()) return;
  sdk()->StartupWithTapTap(userID);
}

void XTapTapManager::enterAnti() { sdk()->EnterGame(); }

void XTapTapManager::leaveAnti() { sdk()->LeaveGame(); }

void XTapTapManager::initMoment() {
  // Set before MomentInit, so a report made during initialisation already has a receiver.
  sdk()->MomentSetCallback([](std::int32_t code, std::string msg) {
    XDebug::Log("Tap论坛回调：" + std::to_string(code) + "---" + msg);
  });
  sdk()->MomentInit(clientID);
}

void XTapTapManager::openMoment(const std::optional<std::string>& sceneId) {
  // No scene, an empty one and "0" all open the community's front page; an id such as "12" opens
  // that scene, passed as scene_id=12.
  if (!sceneId || sceneId->empty() || *sceneId == "0") {
    sdk()->MomentOpen(TapOrientation::ORIENTATION_PORTRAIT);
    return;
  }
  sdk()->MomentDirectlyOpen(
      TapOrientation::ORIENTATION_PORTRAIT,
      platform::login::TapMomentConstants::TapMomentPageShortCut,
      {{platform::login::TapMomentConstants::TapMomentPageShortCutKey, *sceneId}});
}

void XTapTapManager::closeMoment(const std::string& title, const std::string& content) {
  sdk()->MomentClose(title, content);
}

void XTapTapManager::publishMoment(const std::string& content) {
  sdk()->MomentPublish(TapOrientation::ORIENTATION_PORTRAIT,
                       {"imgpath01", "imgpath02", "imgpath03"}, content);
}

void XTapTapManager::fetchNotification() { sdk()->MomentFetchNotification(); }
