#include "resource/Utils.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "engine/Log.h"
#include "resource/Stream.h"
#include "util/Md5Digest.h"

namespace Core::Resource {

using Core::Util::Md5Digest;

std::string Utils::Md5(std::string_view text) {
  try {
    return Md5Digest::of(text);
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
    return {};
  }
}

std::string Utils::Md5(Stream& stream) {
  try {
    if (!stream.canRead()) throw std::runtime_error("Md5: stream can not be read");
    Md5Digest md5;
    std::array<std::uint8_t, 8192> block{};
    // Feeds at most 8192 bytes at a time, so memory use does not grow with the stream's length.
    for (std::size_t got; (got = stream.read(block)) > 0;) md5.update(block.data(), got);
    return md5.hex();
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
    return {};
  }
}

}  // namespace Core::Resource
