#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Result of reading JSON: the value, or the reason there is none.
template <class T>
struct JsonResult {
  std::optional<T> value;
  std::string error;
  explicit operator bool() const { return value.has_value(); }
};

// Reader and writer for plain records. Records convert through nlohmann's to_json/from_json
// (e.g. NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT). Nothing here throws.
class JsonUtility {
 public:
  // Text nested deeper than BoundedJson::kMaxDepth is refused like text that is not JSON.
  static JsonResult<nlohmann::json> parse(std::string_view text);

  template <class T>
  static JsonResult<T> fromJson(std::string_view text) {
    JsonResult<T> out;
    auto parsed = parse(text);
    if (!parsed) {
      out.error = std::move(parsed.error);
      return out;
    }
    try {
      out.value = parsed.value->template get<T>();
    } catch (const std::exception& e) {
      out.error = e.what();
    }
    return out;
  }

  // Text of a record; "" with `error` set when it cannot be written (e.g. invalid UTF-8).
  template <class T>
  static std::string toJson(const T& record, bool pretty = false, std::string* error = nullptr) {
    try {
      return dump(nlohmann::json(record), pretty, error);
    } catch (const std::exception& e) {
      if (error) *error = e.what();
      return {};
    }
  }
  static std::string dump(const nlohmann::json& value, bool pretty = false,
                          std::string* error = nullptr);
};

}  // namespace engine
