#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {

// A text label: the characters it shows. Layout and drawing are the presenter's business.
class Text : public ComponentOf<Text> {
 public:
  std::string text;

  static void registerType();
};

}  // namespace engine
