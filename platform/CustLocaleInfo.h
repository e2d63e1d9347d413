#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// The activity's locale answer: a JSON object with string members countryCode, languageCode.
struct CustLocaleInfo {
  std::string countryCode;
  std::string languageCode;

  class FormatError : public std::runtime_error {
   public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
  };

  // A member that is absent or null reads as empty, as the plain-record JSON reader does.
  // Throws FormatError when the text is not a JSON object or a member is not a string.
  static CustLocaleInfo fromJson(std::string_view text);
  std::string toJson() const;

  bool operator==(const CustLocaleInfo&) const = default;
};

}  // namespace platform
