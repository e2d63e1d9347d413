/*
 * Turns achievement and score records, and the values in them, into the text form given to
 * scripts.
 */
#include "platform/gamecenter/GameCenterRecords.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>

std::string AchievementObj::toJson() const {
  // ordered_json keeps the fields in the order written here; the plain json type would sort them
  // by name.
  nlohmann::ordered_json j;
  j["id"] = id;
  j["lastReportedDate"] = lastReportedDate;
  j["percentCompleted"] = percentCompleted;
  j["completed"] = completed;
  j["hidden"] = hidden;
  return j.dump();
}

std::string ScoreObj::toJson() const {
  nlohmann::ordered_json j;
  j["Rank"] = Rank;
  j["Value"] = Value;
  j["Category"] = Category;
  j["PlayerID"] = PlayerID;
  j["Date"] = Date;
  return j.dump();
}

namespace GameCenterText {

std::string boolean(bool b) { return b ? "True" : "False"; }

std::string number(double v) {
  std::ostringstream out;
  // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3", and 100.0 gives "100".
  out.precision(15);
  out << v;
  return out.str();
}

std::string date(std::int64_t secondsSinceEpoch) {
  std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  // Uses the device's time zone. The text takes 19 characters plus the terminator, which fits the
  // buffer.
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
  return text;
}

// Elements are inserted unquoted, so each must already be JSON. No elements give "[]".
std::string array(const std::vector<std::string>& objects) {
  std::string out = "[";
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (i) out += ",";
    out += objects[i];
  }
  return out + "]";
}

}  // namespace GameCenterText
