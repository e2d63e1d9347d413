/*
 * Turns the JSON library's failures into return values: a discarded parse leaves the value empty
 * beside its error text, and a throwing dump gives an empty string.
 */
#include "engine/JsonUtility.h"

#include "engine/BoundedJson.h"

namespace engine {

JsonResult<nlohmann::json> JsonUtility::parse(std::string_view text) {
  JsonResult<nlohmann::json> out;
  auto value = BoundedJson::parse(text, &out.error);
  if (!value.is_discarded()) out.value = std::move(value);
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
