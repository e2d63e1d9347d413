#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform {

// Reading a stand-in's values from the app settings: a key that is absent keeps the default;
// a value of the wrong kind is logged ("desktop activity: setting <key> is not <kind>,
// ignored") and keeps it too.
namespace StandInSettings {

void badSetting(const char* key, const char* wanted);
void readString(const nlohmann::json& settings, const char* key, std::string& out);
void readBool(const nlohmann::json& settings, const char* key, bool& out);

}  // namespace StandInSettings

}  // namespace platform
