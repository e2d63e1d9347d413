#include "engine/JsonUtility.h"

namespace engine {

JsonResult<nlohmann::json> JsonUtility::parse(std::string_view text) {
  JsonResult<nlohmann::json> out;
  try {
    out.value = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  return out;
}

std::string JsonUtility::dump(const nlohmann::json& value, bool pretty, std::string* error) {
  try {
    return value.dump(pretty ? 2 : -1);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return {};
  }
}

}  // namespace engine
