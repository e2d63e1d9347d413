#pragma once

#include <string>
#include <utility>

namespace engine {

// The system clipboard: one text for the process.
class Clipboard {
 public:
  static const std::string& text() { return text_; }
  static void setText(std::string text) { text_ = std::move(text); }

 private:
  static inline std::string text_;
};

}  // namespace engine
