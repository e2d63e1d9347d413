#pragma once

#include <stdexcept>
#include <string>

// A failure of a grid map or path operation that reaches its caller (a script, through the
// binding layer, or C++ code). raise() logs the message on the engine log, then throws.
class MapError : public std::runtime_error {
 public:
  enum class Kind {
    Json,    // the layout text is not a JSON object of the expected shape
    Number,  // a number in the layout is not valid decimal text
    Index,   // a cell index or cell outside the grid
    Grid,    // the grid has not been created, or its rows no longer match gridX / gridY
    NoMap,   // a path query needs a map and there is none
  };

  MapError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

  [[noreturn]] static void raise(Kind kind, const std::string& message);

 private:
  Kind kind_;
};
