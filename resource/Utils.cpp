#include "resource/Utils.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "engine/Log.h"
#include "resource/Stream.h"

namespace Core::Resource {

namespace {

class Md5Context {
 public:
  Md5Context() : ctx_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_md5(), nullptr) != 1)
      throw std::runtime_error("Md5: digest unavailable");
  }

  void update(const void* data, std::size_t size) {
    if (EVP_DigestUpdate(ctx_.get(), data, size) != 1)
      throw std::runtime_error("Md5: digest update failed");
  }

  std::string hex() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx_.get(), digest.data(), &size) != 1)
      throw std::runtime_error("Md5: digest final failed");
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
      out.push_back(kDigits[digest[i] >> 4]);
      out.push_back(kDigits[digest[i] & 0x0F]);
    }
    return out;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx_;
};

}  // namespace

std::string Utils::Md5(std::string_view text) {
  try {
    Md5Context md5;
    md5.update(text.data(), text.size());
    return md5.hex();
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
    return {};
  }
}

std::string Utils::Md5(Stream& stream) {
  try {
    if (!stream.canRead()) throw std::runtime_error("Md5: stream can not be read");
    Md5Context md5;
    std::array<std::uint8_t, 8192> block{};
    for (std::size_t got; (got = stream.read(block)) > 0;) md5.update(block.data(), got);
    return md5.hex();
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
    return {};
  }
}

}  // namespace Core::Resource
