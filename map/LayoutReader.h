#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// Reads the members of a layout file: one JSON object whose members are strings or arrays of
// strings. A missing (or null) member reads as empty. Text that is not JSON, a top level that
// is not an object, and a member of another type raise MapError(Json) before anything is used.
class LayoutReader {
 public:
  explicit LayoutReader(std::string_view text);

  std::string text(const char* member) const;
  std::vector<std::string> texts(const char* member) const;

 private:
  nlohmann::json root_;
};
