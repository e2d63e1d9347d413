#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/SystemLanguage.h"

namespace HotUpdate {

// The update screen's texts in its twenty languages, by language index:
// 0 follows the system language, 1..20 name a language, anything else is English.
class UpdateTexts {
 public:
  UpdateTexts() = delete;

  static constexpr std::size_t kKeyCount = 9;
  // whz maintenance, jcwl check the connection, azzx update the client (status line),
  // djtz tap to download (dialog), jcbb checking the version, ksgx start of the progress line,
  // zbgx preparing, gxwc update complete, zzcsh initializing.
  static constexpr std::array<std::string_view, kKeyCount> kKeys = {
      "whz", "jcwl", "azzx", "djtz", "jcbb", "ksgx", "zbgx", "gxwc", "zzcsh"};

  // The index of a system language (index 0 resolved); English for the ones without texts.
  static std::int32_t indexForSystemLanguage(engine::SystemLanguage language);
  // The nine texts of `index`, in key order; 0 is resolved through `system`.
  static const std::array<std::string_view, kKeyCount>& texts(std::int32_t index,
                                                              engine::SystemLanguage system);
  // The same texts by key.
  static std::map<std::string, std::string> dictionary(std::int32_t index,
                                                       engine::SystemLanguage system);
};

}  // namespace HotUpdate
