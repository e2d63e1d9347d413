/*
 * Converts between language values and their names through one table, where a name's position is
 * its numeric value.
 */
#include "engine/SystemLanguage.h"

#include <array>

namespace engine {

namespace {

// Order matters: "English" at position 10 is value 10, and an entry inserted in the middle would
// shift all those after it.
constexpr std::array<std::string_view, 45> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
    "Hindi",
    "Malay",
};

}  // namespace

std::string_view systemLanguageName(SystemLanguage language) {
  // A negative value turns into a huge index, so the bounds check catches it as well.
  const auto i = static_cast<std::size_t>(language);
  return i < kNames.size() ? kNames[i] : "Unknown";
}

// The match is exact, including case. "Unknown" is itself an entry and returns a value; only
// unlisted names return nothing.
std::optional<SystemLanguage> systemLanguageFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<SystemLanguage>(i);
  return std::nullopt;
}

}  // namespace engine
