#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The scripts' leaderboards and achievements on the social platform.
class XGameCenterWaper {
 public:
  static constexpr std::int32_t AUTH_SUCCESS = 0;
  static constexpr std::int32_t AUTH_ED = 1;
  static constexpr std::int32_t AUTH_FAILED = 2;
  static inline bool gameCenterState = false;  // nothing reads or writes it

  using PlatformLoginCallback =
      std::function<void(std::int32_t, std::string, std::string, std::string)>;

  // type "achievement", "leaderboard", "score", "progress" or "friend"; `call` names the
  // global function that gets the JSON of the first two.
  static void doGameCenter(const std::string& type, const std::string& id, std::int32_t num,
                           const std::string& call);
  // Does nothing.
  static void authenticateGameCenter(PlatformLoginCallback on_callback);
};

// The other platform's sign-in: it does nothing, so scripts may call it everywhere.
class XGoogleGameWaper {
 public:
  static void authenticateGoogle(XGameCenterWaper::PlatformLoginCallback on_callback);
};
