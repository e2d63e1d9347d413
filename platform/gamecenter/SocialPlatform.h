#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::gamecenter {

struct SocialUser {
  std::string id;
  std::string userName;
  bool underage = false;

  // How the platform describes a user: "name (id)".
  std::string description() const { return userName + " (" + id + ")"; }
};

struct SocialAchievement {
  std::string id;
  double percentCompleted = 0;
  bool completed = false;
  bool hidden = false;
  std::time_t lastReportedDate = 0;
};

struct SocialScore {
  std::int32_t rank = 0;
  std::int64_t value = 0;
  std::string leaderboardID;
  std::string userID;
  std::time_t date = 0;
};

// The engine's social platform (leaderboards, achievements, the local user and friends) with
// the native side's identity check. Called on the main thread; every answer comes back on
// the main thread, later, as the engine delivers them.
class SocialPlatform {
 public:
  virtual ~SocialPlatform() = default;

  virtual bool localUserAuthenticated() = 0;
  virtual SocialUser localUser() = 0;
  virtual void authenticate(std::function<void(bool success)> done) = 0;
  virtual void loadAchievements(std::function<void(std::vector<SocialAchievement>)> done) = 0;
  virtual void loadScores(const std::string& leaderboardID,
                          std::function<void(std::vector<SocialScore>)> done) = 0;
  virtual void reportScore(std::int64_t score, const std::string& leaderboardID,
                           std::function<void(bool success)> done) = 0;
  virtual void reportProgress(const std::string& achievementID, double progress,
                              std::function<void(bool success)> done) = 0;
  virtual void loadFriends(std::function<void(bool success, std::vector<SocialUser>)> done) = 0;
  // The native side's check of the signed-in identity: it answers by naming one of its three
  // entry points ("IOSGameGameCenterVerifyInfo", "...VerifySuccess", "...VerifyFail") with a
  // text.
  virtual void verifyIdentity(std::function<void(std::string entry, std::string text)> report) = 0;

  // The process-wide platform; safe from any thread.
  static std::shared_ptr<SocialPlatform> current();
  static std::shared_ptr<SocialPlatform> setCurrent(std::shared_ptr<SocialPlatform> platform);
};

}  // namespace platform::gamecenter
