#include "platform/StandInSettings.h"

#include "engine/Log.h"

namespace platform::StandInSettings {

void badSetting(const char* key, const char* wanted) {
  engine::Log::warning(std::string("desktop activity: setting ") + key + " is not " + wanted +
                       ", ignored");
}

void readString(const nlohmann::json& s, const char* key, std::string& out) {
  auto it = s.find(key);
  if (it == s.end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else
    badSetting(key, "a string");
}

void readBool(const nlohmann::json& s, const char* key, bool& out) {
  auto it = s.find(key);
  if (it == s.end()) return;
  if (it->is_boolean())
    out = it->get<bool>();
  else
    badSetting(key, "true or false");
}

}  // namespace platform::StandInSettings
