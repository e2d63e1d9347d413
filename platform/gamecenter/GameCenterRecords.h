#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The records the game center functions write as JSON for the scripts; every member is text
// in the platform's default form except Rank.
struct AchievementObj {
  std::string id;
  std::string lastReportedDate;
  std::string percentCompleted;
  std::string completed;
  std::string hidden;

  std::string toJson() const;
};

struct ScoreObj {
  std::int32_t Rank = 0;
  std::string Value;
  std::string Category;
  std::string PlayerID;
  std::string Date;

  std::string toJson() const;
};

// No host code fills it; published for the scripts' own use.
struct UserInfoObj {
  std::string id;
  std::string userName;
  std::string underage;
};

namespace GameCenterText {
// "True" / "False"
std::string boolean(bool b);
// Decimal, without a trailing ".0": 50, 62.5
std::string number(double v);
// The device's default date form: MM/dd/yyyy HH:mm:ss, local time.
std::string date(std::int64_t secondsSinceEpoch);
// "[" + the objects joined by "," + "]"; "[]" for none.
std::string array(const std::vector<std::string>& objects);
}  // namespace GameCenterText
