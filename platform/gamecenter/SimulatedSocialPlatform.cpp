/*
 * Plays a social platform from settings held in memory. The constructor fills the user,
 * achievements, boards and friends; afterwards each request is traced, its outcome is fixed on the
 * calling thread, and later runs the work on the platform's thread after the latency. That work
 * reads or changes the shared state under mutex_ and returns a closure with its own copies, which
 * the engine runs to call done. Reports therefore show up in loads answered after them.
 */
#include "platform/gamecenter/SimulatedSocialPlatform.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/PlatformSettingKeys.h"
#include "platform/PlatformTrace.h"
#include "platform/StandInSettings.h"

namespace platform::gamecenter {

namespace {

constexpr const char* kSdk = "gameCenter";

// Dates of scores and progress: the wall clock, or in deterministic runs a fixed day
// (2024-01-01 00:00 UTC) plus the game clock, so a repeated run reports the same dates.
std::time_t now() {
  // In a deterministic run the fraction of the game clock is cut off: 90.7 seconds gives
  // 1704067290.
  if (!engine::Engine::instance().deterministic()) return std::time(nullptr);
  constexpr std::time_t kDeterministicEpoch = 1704067200;
  return kDeterministicEpoch + static_cast<std::time_t>(engine::Time::time());
}

}  // namespace

SimulatedSocialPlatform::SimulatedSocialPlatform(const nlohmann::json& settings) {
  StandInSettings s(settings, "gameCenter");
  s.read("authenticated", authenticated_);
  s.readSteps("authenticateSucceeds", authenticateSucceeds_);
  s.readSteps("friendsFail", friendsFail_);
  s.readSteps("reportsFail", reportsFail_);
  s.read("verify", verify_);
  s.read("verifyText", verifyText_);
  s.read(keys::kGameCenterLatencyMs, latency_);
  // The defaults are set before the user object is read, so a key left out of the settings keeps
  // its default.
  user_ = {"desktop-player", "Desktop Player", false};
  StandInSettings u = s.child("user");
  u.read("id", user_.id);
  u.read("userName", user_.userName);
  u.read("underage", user_.underage);

  // Taken once, so all achievements and scores from the settings carry the same date.
  const std::time_t today = now();
  for (const auto& a : s.objects("achievements")) {
    StandInSettings e(a, "gameCenter.achievements");
    SocialAchievement sa;
    e.read("id", sa.id);
    e.read("percentCompleted", sa.percentCompleted);
    e.read("completed", sa.completed);
    e.read("hidden", sa.hidden);
    sa.lastReportedDate = today;
    achievements_.push_back(sa);
  }
  const StandInSettings boards = s.child("leaderboards");
  for (const auto& [board, list] : boards.json().items()) {
    // Creates the board even when its list is empty.
    auto& entries = boards_[board];
    for (const auto& e : boards.objects(board.c_str())) {
      StandInSettings scoreSettings(e, "gameCenter.leaderboards." + board);
      Entry entry;
      scoreSettings.read("userId", entry.userId);
      scoreSettings.read("value", entry.value);
      entry.date = today;
      entries.push_back(entry);
    }
  }
  for (const auto& f : s.objects("friends")) {
    StandInSettings e(f, "gameCenter.friends");
    SocialUser user;
    e.read("id", user.id);
    e.read("userName", user.userName);
    friends_.push_back(user);
  }
}

// Returns the index before the increment, so the first call gets 0 and the first scenario entry.
// With {true, false}, successive calls get true, false, false.
std::size_t SimulatedSocialPlatform::count(std::size_t& calls) {
  std::lock_guard lock(mutex_);
  return calls++;
}

// Two stages: answer runs on the platform's thread and returns the closure that is then posted to
// the engine. Script-facing callbacks therefore run without mutex_ held and may call this object
// again.
void SimulatedSocialPlatform::later(std::function<std::function<void()>()> answer) {
  thread_.post(latency_,
               [answer = std::move(answer)] { engine::Engine::instance().post(answer()); });
}

bool SimulatedSocialPlatform::localUserAuthenticated() {
  std::lock_guard lock(mutex_);
  return authenticated_;
}

SocialUser SimulatedSocialPlatform::localUser() {
  std::lock_guard lock(mutex_);
  return user_;
}

void SimulatedSocialPlatform::authenticate(std::function<void(bool)> done) {
  // The outcome is chosen at the time of the call, so the order of requests decides which scenario
  // entry each one takes.
  const bool ok = StandInSettings::step(authenticateSucceeds_, count(authentications_));
  PlatformTrace::record(kSdk, "authenticate", {{"succeeds", ok}});
  later([this, ok, done = std::move(done)] {
    {
      std::lock_guard lock(mutex_);
      // A failed attempt does not sign out a user who is already signed in.
      if (ok) authenticated_ = true;
    }
    return std::function<void()>([done, ok] { done(ok); });
  });
}

void SimulatedSocialPlatform::loadAchievements(
    std::function<void(std::vector<SocialAchievement>)> done) {
  PlatformTrace::record(kSdk, "loadAchievements");
  later([this, done = std::move(done)] {
    std::vector<SocialAchievement> list;
    {
      std::lock_guard lock(mutex_);
      list = achievements_;
    }
    return std::function<void()>([done, list] { done(list); });
  });
}

// The caller must hold mutex_; it is not recursive, so locking here as well would deadlock.
// Sorting works on a copy and leaves the stored order alone. Equal values keep their stored order
// but get separate ranks: 300, 200, 200 become ranks 1, 2, 3.
std::vector<SocialScore> SimulatedSocialPlatform::ranked(const std::string& board) const {
  std::vector<SocialScore> out;
  auto it = boards_.find(board);
  if (it == boards_.end()) return out;
  auto entries = it->second;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.value > b.value; });
  std::int32_t rank = 0;
  for (const auto& e : entries) out.push_back({++rank, e.value, board, e.userId, e.date});
  return out;
}

void SimulatedSocialPlatform::loadScores(const std::string& leaderboardID,
                                         std::function<void(std::vector<SocialScore>)> done) {
  PlatformTrace::record(kSdk, "loadScores", {{"leaderboard", leaderboardID}});
  later([this, leaderboardID, done = std::move(done)] {
    std::vector<SocialScore> list;
    {
      std::lock_guard lock(mutex_);
      list = ranked(leaderboardID);
    }
    return std::function<void()>([done, list] { done(list); });
  });
}

// A report keeps the player's best score on the board.
void SimulatedSocialPlatform::reportScore(std::int64_t score, const std::string& leaderboardID,
                                          std::function<void(bool)> done) {
  PlatformTrace::record(kSdk, "reportScore", {{"leaderboard", leaderboardID}, {"score", score}});
  const bool ok = !StandInSettings::step(reportsFail_, count(reports_));
  later([this, ok, score, leaderboardID, done = std::move(done)] {
    if (ok) {
      std::lock_guard lock(mutex_);
      // A report to an unknown board creates it.
      auto& entries = boards_[leaderboardID];
      auto mine = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.userId == user_.id; });
      // With 120 stored, a report of 90 or 120 leaves both value and date untouched, yet done
      // still receives true.
      if (mine == entries.end())
        entries.push_back({user_.id, score, now()});
      else if (score > mine->value)
        *mine = {user_.id, score, now()};
    }
    return std::function<void()>([done, ok] { done(ok); });
  });
}

void SimulatedSocialPlatform::reportProgress(const std::string& achievementID, double progress,
                                             std::function<void(bool)> done) {
  PlatformTrace::record(kSdk, "reportProgress",
                        {{"achievement", achievementID}, {"percent", progress}});
  const bool ok = !StandInSettings::step(reportsFail_, count(reports_));
  later([this, ok, achievementID, progress, done = std::move(done)] {
    if (ok) {
      std::lock_guard lock(mutex_);
      auto a = std::find_if(achievements_.begin(), achievements_.end(),
                            [&](const SocialAchievement& x) { return x.id == achievementID; });
      // An achievement missing from the settings is added on its first report. The iterator is
      // taken again because push_back may have moved the elements.
      if (a == achievements_.end()) {
        achievements_.push_back({achievementID, 0, false, false, 0});
        a = achievements_.end() - 1;
      }
      // Unlike a score, progress is overwritten even by a lower value: 100 followed by 40 leaves
      // 40 and not completed. A report of 130 is stored as 100 and counts as completed.
      a->percentCompleted = std::clamp(progress, 0.0, 100.0);
      a->completed = a->percentCompleted >= 100;
      a->lastReportedDate = now();
    }
    return std::function<void()>([done, ok] { done(ok); });
  });
}

void SimulatedSocialPlatform::loadFriends(std::function<void(bool, std::vector<SocialUser>)> done) {
  PlatformTrace::record(kSdk, "loadFriends");
  // On failure the list stays empty and done receives false with it.
  const bool ok = !StandInSettings::step(friendsFail_, count(friendLoads_));
  later([this, ok, done = std::move(done)] {
    std::vector<SocialUser> list;
    if (ok) {
      std::lock_guard lock(mutex_);
      list = friends_;
    }
    return std::function<void()>([done, ok, list] { done(ok, list); });
  });
}

void SimulatedSocialPlatform::verifyIdentity(std::function<void(std::string, std::string)> report) {
  PlatformTrace::record(kSdk, "verifyIdentity", {{"answer", verify_}});
  std::string entry;
  if (verify_ == "info")
    entry = "IOSGameGameCenterVerifyInfo";
  else if (verify_ == "success")
    entry = "IOSGameGameCenterVerifySuccess";
  else if (verify_ == "fail")
    entry = "IOSGameGameCenterVerifyFail";
  // "none" or any unrecognised setting leaves entry empty, so report is never called and the
  // caller gets no answer.
  if (entry.empty()) return;
  later([entry, text = verifyText_, report = std::move(report)] {
    return std::function<void()>([entry, text, report] { report(entry, text); });
  });
}

// Waits for the platform's thread only; callbacks already handed to the engine may still be
// waiting to run.
void SimulatedSocialPlatform::drain() { thread_.drain(); }

}  // namespace platform::gamecenter
