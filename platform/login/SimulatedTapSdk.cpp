/*
 * Plays the login SDK on a desktop: a call is traced, and its answer is posted to thread_ to
 * arrive after a delay. The constructor turns the settings into a script of login results and
 * anti-addiction reports that stays fixed afterwards. A successful Login fills the token and the
 * profile flag, which the token and profile calls then read. Reports need a callback stored
 * beforehand, or they are dropped. mutex_ guards what posted tasks share with the main thread,
 * while the play-time fields stay on the main thread without it.
 */
#include "platform/login/SimulatedTapSdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/PlatformSettingKeys.h"
#include "platform/PlatformTrace.h"
#include "platform/StandInSettings.h"

namespace platform::login {

namespace {

constexpr const char* kSdk = "taptap";

const char* orientationName(TapOrientation o) {
  switch (o) {
    case TapOrientation::ORIENTATION_PORTRAIT:
      return "portrait";
    case TapOrientation::ORIENTATION_LANDSCAPE:
      return "landscape";
    default:
      return "default";
  }
}

}  // namespace

SimulatedTapSdk::SimulatedTapSdk(const nlohmann::json& settings) {
  StandInSettings s(settings, "taptap");
  // Filled by position as name, avatar, openid, unionid. All four are strings, so reordering
  // Profile's fields would swap them without a compile error.
  profile_ = {"Desktop Player", "", "desktop-openid", "desktop-unionid"};
  StandInSettings p = s.child("profile");
  p.read("openid", profile_.openid);
  p.read("unionid", profile_.unionid);
  p.read("name", profile_.name);
  p.read("avatar", profile_.avatar);
  s.readSteps("login", loginResults_);
  // After this loop only the four known words remain, which lets Login treat its last branch as
  // success. A list of "ok", "cancel", "later" becomes "success", "cancel", "success", with a
  // warning for the third.
  for (auto& result : loginResults_) {
    if (result == "ok") result = "success";
    if (result == "success" || result == "cancel" || result == "error" || result == "failure")
      continue;
    engine::Log::warning(
        "taptap: setting login is not success, cancel, error or failure, "
        "ignored");
    result = "success";
  }
  s.read("loginErrorCode", loginErrorCode_);
  s.read("loginErrorMessage", loginErrorMessage_);
  s.read(keys::kTaptapLatencyMs, latency_);
  bool cached = false;
  s.read("cachedLogin", cached);
  if (cached) {
    // Token and profile flag are set together, here and in Login, so a cached token comes with a
    // cached profile.
    cachedToken_ =
        AccessToken{"desktop-kid", "desktop-token", "mac", "desktop-mac-key", "hmac-sha-1"};
    profileCached_ = true;
  }

  // The default report stays when the key is absent or is not a list. An empty list does replace
  // it, and then no report ever comes.
  anti_ = {AntiReport{}};
  if (auto it = s.json().find("anti"); it != s.json().end()) {
    if (!it->is_array()) {
      engine::Log::warning("taptap: setting anti is not a list, ignored");
    } else {
      anti_.clear();
      for (const auto& entry : *it) {
        StandInSettings e(entry, "taptap.anti");
        // Starts from the struct's defaults, so an entry giving only "on": "enter" still reports
        // code 500 with no delay.
        AntiReport r;
        e.read("code", r.code);
        e.read("message", r.message);
        e.read("on", r.on);
        e.read(keys::kAntiDelayMs, r.delay);
        anti_.push_back(r);
      }
    }
  }
}

bool SimulatedTapSdk::hasCachedLogin() const {
  std::lock_guard lock(mutex_);
  return cachedToken_.has_value();
}

void SimulatedTapSdk::Init(const std::string& clientId) {
  PlatformTrace::record(kSdk, "Init", {{"clientId", clientId}});
}

// The answer is settled at the call, not when it arrives: if a login succeeds 100 ms into a 200 ms
// wait, this still reports that no token is cached.
void SimulatedTapSdk::GetAccessToken(TapCallback<AccessToken> done) {
  std::optional<AccessToken> token;
  {
    std::lock_guard lock(mutex_);
    token = cachedToken_;
  }
  PlatformTrace::record(kSdk, "GetAccessToken", {{"cached", token.has_value()}});
  thread_.post(latency_, [done = std::move(done), token] {
    done(token ? TapOutcome<AccessToken>::ok(*token)
               : TapOutcome<AccessToken>::failed("no access token is cached"));
  });
}

void SimulatedTapSdk::GetProfile(TapCallback<Profile> done) {
  bool cached;
  {
    std::lock_guard lock(mutex_);
    cached = profileCached_;
  }
  PlatformTrace::record(kSdk, "GetProfile", {{"cached", cached}});
  // profile_ is copied without the lock because nothing writes it after construction.
  thread_.post(latency_, [done = std::move(done), cached, p = profile_] {
    done(cached ? TapOutcome<Profile>::ok(p) : TapOutcome<Profile>::failed("no profile is cached"));
  });
}

void SimulatedTapSdk::Login(TapCallback<AccessToken> done) {
  int n;
  {
    std::lock_guard lock(mutex_);
    // Counted at the call, so overlapping logins each keep their own result. With "cancel",
    // "success" the first call takes step 0 and cancels; the second takes step 1 and succeeds.
    n = ++logins_;
  }
  const std::string result = StandInSettings::step(loginResults_, static_cast<std::size_t>(n - 1));
  PlatformTrace::record(kSdk, "Login", {{"result", result}});
  thread_.post(latency_, [this, done = std::move(done), n, result] {
    if (result == "cancel") {
      done(TapOutcome<AccessToken>::error({40001, "login cancelled"}));
    } else if (result == "error") {
      done(TapOutcome<AccessToken>::error({loginErrorCode_, loginErrorMessage_}));
    } else if (result == "failure") {
      done(TapOutcome<AccessToken>::failed("the login page closed unexpectedly"));
    } else {
      // The number counts all logins, failed ones too: a success after one cancel yields
      // "desktop-token-2".
      AccessToken t{"desktop-kid-" + std::to_string(n), "desktop-token-" + std::to_string(n), "mac",
                    "desktop-mac-key-" + std::to_string(n), "hmac-sha-1"};
      {
        // The cache is filled before done runs, so the callback can already ask for the profile.
        // The lock is released first, as a callback that calls back into this class would
        // otherwise deadlock.
        std::lock_guard lock(mutex_);
        cachedToken_ = t;
        profileCached_ = true;
      }
      done(TapOutcome<AccessToken>::ok(t));
    }
  });
}

void SimulatedTapSdk::FetchProfile(TapCallback<Profile> done) {
  bool loggedIn;
  {
    std::lock_guard lock(mutex_);
    loggedIn = cachedToken_.has_value();
  }
  PlatformTrace::record(kSdk, "FetchProfile", {{"loggedIn", loggedIn}});
  // Without a login this answers with the SDK's own error, whereas GetProfile gives a plain
  // failure with no code.
  thread_.post(latency_, [done = std::move(done), loggedIn, p = profile_] {
    done(loggedIn ? TapOutcome<Profile>::ok(p)
                  : TapOutcome<Profile>::error({40003, "not logged in"}));
  });
}

// Posts each configured report tied to the named call. The callback is copied under the lock, so a
// report on its way keeps the one it started with. A StartupWithTapTap before AntiAddictionInit
// reports nothing, and it is not made up for later.
void SimulatedTapSdk::report(const std::string& on) {
  std::function<void(std::int32_t, std::string)> cb;
  {
    std::lock_guard lock(mutex_);
    cb = antiCallback_;
  }
  if (!cb) return;
  // "enter" is left to enterReports, since its delay counts play time.
  for (const auto& r : anti_)
    if (r.on == on && on != "enter") thread_.post(r.delay, [cb, r] { cb(r.code, r.message); });
}

std::chrono::milliseconds SimulatedTapSdk::played() const {
  double ms = playedMs_;
  // Game time is in seconds and the total in milliseconds: with 1500 banked, an enter at 10.0 and
  // now 12.5, the result is 4000.
  if (playingSince_) ms += (engine::Time::unscaledTime() - *playingSince_) * 1000.0;
  return std::chrono::milliseconds(std::llround(ms));
}

// "enter" reports count play time: from enterAnti to leaveAnti, paused in between. One comes
// once the play time reaches its delayMs, and again at each later enter (the limit stays
// reached). A leave drops the reports whose play time was still to come.
void SimulatedTapSdk::enterReports() {
  std::function<void(std::int32_t, std::string)> cb;
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    cb = antiCallback_;
    // Outdates the unreached reports of an earlier enter. With a 60 s limit, a second enter at 20
    // s posts a new report for the remaining 40 s, and the first is dropped when due, so only one
    // arrives.
    generation = ++playGeneration_;
  }
  if (!cb) return;
  const auto played = this->played();
  for (const auto& r : anti_) {
    if (r.on != "enter") continue;
    // A limit of 60000 leaves 15000 after 45000 played, and 0 rather than a negative delay after
    // 70000.
    const auto left = std::max(std::chrono::milliseconds(0), r.delay - played);
    // Already reached: reported whatever follows. Otherwise only while the play goes on.
    const bool reached = left.count() == 0;
    thread_.post(left, [this, cb, r, generation, reached] {
      {
        std::lock_guard lock(mutex_);
        // Checked when the report falls due, because a posted task is not withdrawn, only ignored.
        if (!reached && generation != playGeneration_) return;
      }
      cb(r.code, r.message);
    });
  }
}

void SimulatedTapSdk::AntiAddictionInit(const AntiAddictionConfig& config,
                                        std::function<void(std::int32_t, std::string)> cb) {
  PlatformTrace::record(kSdk, "AntiAddictionInit",
                        {{"gameId", config.gameId},
                         {"useTapLogin", config.useTapLogin},
                         {"showSwitchAccount", config.showSwitchAccount},
                         {"region", config.region}});
  {
    std::lock_guard lock(mutex_);
    // Must be stored before report("init"), which picks the callback up from here.
    antiCallback_ = std::move(cb);
  }
  report("init");
}

void SimulatedTapSdk::StartupWithTapTap(const std::string& userId) {
  PlatformTrace::record(kSdk, "StartupWithTapTap", {{"userId", userId}});
  report("startup");
}

void SimulatedTapSdk::EnterGame() {
  // A repeated enter keeps the first start time, so the play time already running is not lost.
  if (!playingSince_) playingSince_ = engine::Time::unscaledTime();
  PlatformTrace::record(kSdk, "EnterGame", {{"playedMs", played().count()}});
  enterReports();
}

void SimulatedTapSdk::LeaveGame() {
  if (playingSince_) {
    playedMs_ += (engine::Time::unscaledTime() - *playingSince_) * 1000.0;
    playingSince_.reset();
  }
  {
    std::lock_guard lock(mutex_);
    // Done even when no play was running. It silences enter reports still waiting for play time,
    // but not the "leave" reports posted below, which carry no generation.
    ++playGeneration_;
  }
  PlatformTrace::record(kSdk, "LeaveGame", {{"playedMs", played().count()}});
  report("leave");
}

// Answers all community calls through the one callback from MomentSetCallback; until that is set,
// they are traced but get no answer.
void SimulatedTapSdk::moment(std::int32_t code, std::string msg) {
  std::function<void(std::int32_t, std::string)> cb;
  {
    std::lock_guard lock(mutex_);
    cb = momentCallback_;
  }
  if (cb) thread_.post(latency_, [cb, code, msg = std::move(msg)] { cb(code, msg); });
}

void SimulatedTapSdk::MomentSetCallback(std::function<void(std::int32_t, std::string)> cb) {
  PlatformTrace::record(kSdk, "MomentSetCallback");
  std::lock_guard lock(mutex_);
  momentCallback_ = std::move(cb);
}

void SimulatedTapSdk::MomentInit(const std::string& clientId) {
  PlatformTrace::record(kSdk, "MomentInit", {{"clientId", clientId}});
}

void SimulatedTapSdk::MomentOpen(TapOrientation orientation) {
  PlatformTrace::record(kSdk, "MomentOpen", {{"orientation", orientationName(orientation)}});
  moment(20000, "moment page opened");
}

void SimulatedTapSdk::MomentDirectlyOpen(TapOrientation orientation, const std::string& page,
                                         const std::map<std::string, std::string>& extras) {
  PlatformTrace::record(
      kSdk, "MomentDirectlyOpen",
      {{"orientation", orientationName(orientation)}, {"page", page}, {"extras", extras}});
  // Same code and text as MomentOpen, so the callback cannot tell which of the two opened the
  // page.
  moment(20000, "moment page opened");
}

void SimulatedTapSdk::MomentClose(const std::string& title, const std::string& content) {
  PlatformTrace::record(kSdk, "MomentClose", {{"title", title}, {"content", content}});
  moment(20100, "moment page closed");
}

void SimulatedTapSdk::MomentPublish(TapOrientation orientation,
                                    const std::vector<std::string>& imagePaths,
                                    const std::string& content) {
  PlatformTrace::record(kSdk, "MomentPublish",
                        {{"orientation", orientationName(orientation)},
                         {"imagePaths", imagePaths},
                         {"content", content}});
  moment(30000, "moment published");
}

void SimulatedTapSdk::MomentFetchNotification() {
  PlatformTrace::record(kSdk, "MomentFetchNotification");
  moment(40000, "0");
}

void SimulatedTapSdk::drain() { thread_.drain(); }

}  // namespace platform::login
