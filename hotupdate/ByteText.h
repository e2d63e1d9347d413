#pragma once

#include <string>
#include <string_view>

#include "hotupdate/ParseError.h"

namespace HotUpdate {

// The text form of the manifest and the list: the payload's ASCII bytes as decimal numbers
// separated by single spaces ("100|" is "49 48 48 124").
class ByteText {
 public:
  ByteText() = delete;

  // A character outside ASCII (one UTF-8 sequence, or a stray byte) becomes "?".
  static std::string encode(std::string_view payload);

  struct Decoded {
    std::string payload;
    ParseError error = ParseError::None;
    bool ok() const { return error == ParseError::None; }
  };
  // Pieces are split at every single space; white space around a piece is ignored; bytes
  // above 127 become "?". An empty piece is a Format error, a piece above 255 an Overflow.
  // The empty text decodes to the empty payload.
  static Decoded decode(std::string_view encoded);
};

}  // namespace HotUpdate
