#pragma once

#include <string>
#include <string_view>

namespace Core::Resource {

class Stream;

// MD5 digests as 32 lowercase hexadecimal digits.
class Utils {
 public:
  Utils() = delete;

  // Digest of the text's bytes (UTF-8).
  static std::string Md5(std::string_view text);
  // Digest of the stream from its position to its end; the stream is left at its
  // end. An unreadable stream or a read error logs and answers an empty text.
  static std::string Md5(Stream& stream);
};

}  // namespace Core::Resource
