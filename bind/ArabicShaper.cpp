/*
 * Gives scripts a single static function, Fix, which passes its text to engine::ArabicShaper::fix
 * and returns the shaped result.
 */
#include "engine/text/ArabicShaper.h"

#include <string>

#include "script/Class.h"

namespace bind {

namespace {
struct ArabicShaperFacade {};
}  // namespace

void publishArabicShaper(script::Runtime& rt) {
  script::Class<ArabicShaperFacade>(rt, "Engine.Text.ArabicShaper",
                                    "Arabic letters in their joined forms, in display order.")
      .function("Fix", [](std::string text) { return engine::ArabicShaper::fix(text); },
                {"The text with each Arabic letter in its contextual form and each line in "
                 "display order.",
                 {"text"}});
}

}  // namespace bind
