#pragma once

#include <cstdint>
#include <string>

// Process-wide configuration and state: filled at boot from the configuration
// module and by the hot update, read everywhere.
struct AppConst {
  static inline const std::string ExtName = ".ab";
  static inline const std::string HELP_DOMAIN = "";

  static inline std::int32_t launch_count = 0;
  static inline std::string UpdateResUrl;
  static inline std::string UpdateResUrl_mvd;
  static inline std::string miniVersion;
  static inline std::string redirectUrl;
  static inline std::string flyerID = "--";
  static inline std::string ironID = "--";
  static inline std::string adToken = "--";
  static inline std::string helpID = "--";
  static inline bool isDebug = true;
  static inline bool isCanLog = false;
  static inline std::string gameID;
  static inline std::string gameChannel;
  static inline std::int32_t mvd_version = 0;
  static inline std::int32_t mvd_visiSize = 1;
  static inline std::int32_t mvd_visiNum = 15;
  static inline std::int64_t launchTime = 0;
  static inline bool isUpdated = false;
  static inline bool isPrivacy = false;

  // The platform name; part of the update-server addresses and of a content folder.
  static std::string getSystemType() { return "android"; }

  // Back to the values at process start (tests boot many times in one process).
  static void reset();
};
