#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/SdkThread.h"
#include "platform/gamecenter/SocialPlatform.h"

namespace platform::gamecenter {

// The social platform of a desktop run. It keeps the local user, achievements, leaderboards
// and friends of the settings, takes reported scores and progress into them, works out each
// answer on a thread of its own after the latency and hands it to the main thread. Every call
// is written to the platform trace.
//
// Settings (the "gameCenter" object of the app settings; every key optional):
//   authenticated         the local user is signed in from the start (true)
//   authenticateSucceeds  signing in succeeds (true)
//   user                  {id, userName, underage} ("desktop-player", "Desktop Player", false)
//   achievements          [{id, percentCompleted, completed, hidden}] ([])
//   leaderboards          {board id: [{userId, value}]}, ranked by value, highest first ({})
//   friends               [{id, userName}] ([])
//   friendsFail           loading the friends fails (false)
//   reportsFail           score and progress reports fail (false)
//   verify                what the identity check answers: "info", "success", "fail" or
//                         "none" (no answer) ("success"), with the text verifyText ("verified")
//   latencyMs             time each answer takes (100)
// authenticateSucceeds, friendsFail and reportsFail may be lists for successive calls (score
// and progress reports count together), the last entry repeating.
class SimulatedSocialPlatform : public SocialPlatform {
 public:
  explicit SimulatedSocialPlatform(const nlohmann::json& settings = nlohmann::json::object());
  ~SimulatedSocialPlatform() override = default;

  bool localUserAuthenticated() override;
  SocialUser localUser() override;
  void authenticate(std::function<void(bool)> done) override;
  void loadAchievements(std::function<void(std::vector<SocialAchievement>)> done) override;
  void loadScores(const std::string& leaderboardID,
                  std::function<void(std::vector<SocialScore>)> done) override;
  void reportScore(std::int64_t score, const std::string& leaderboardID,
                   std::function<void(bool)> done) override;
  void reportProgress(const std::string& achievementID, double progress,
                      std::function<void(bool)> done) override;
  void loadFriends(std::function<void(bool, std::vector<SocialUser>)> done) override;
  void verifyIdentity(std::function<void(std::string, std::string)> report) override;

  // Waits until every answer due so far has been handed to the main thread.
  void drain();

 private:
  struct Entry {
    std::string userId;
    std::int64_t value = 0;
    std::time_t date = 0;
  };
  // The number of `calls` before this one, counting this one.
  std::size_t count(std::size_t& calls);
  // Runs `answer` on the platform's thread after the latency, then `deliver` on the main one.
  void later(std::function<std::function<void()>()> answer);
  std::vector<SocialScore> ranked(const std::string& board) const;

  // Scenarios: successive calls take the entries in turn, the last repeating.
  std::vector<bool> authenticateSucceeds_{true};
  std::vector<bool> friendsFail_{false};
  std::vector<bool> reportsFail_{false};
  std::size_t authentications_ = 0;  // calls so far, under mutex_
  std::size_t reports_ = 0;
  std::size_t friendLoads_ = 0;
  std::string verify_ = "success";
  std::string verifyText_ = "verified";
  std::chrono::milliseconds latency_{100};

  mutable std::mutex mutex_;
  bool authenticated_ = true;
  SocialUser user_;
  std::vector<SocialAchievement> achievements_;
  std::map<std::string, std::vector<Entry>> boards_;
  std::vector<SocialUser> friends_;

  SdkThread thread_;  // last: stops before the state it reads goes away
};

}  // namespace platform::gamecenter
