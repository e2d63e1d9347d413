/*
 * Feeds bytes through an OpenSSL digest context that is set up at construction, filled by update
 * and read out by hex; a failed OpenSSL call becomes an exception.
 */
#include "util/Md5Digest.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace Core::Util {

namespace {

void start(EVP_MD_CTX* ctx) {
  if (!ctx || EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) != 1)
    throw std::runtime_error("Md5: digest unavailable");
}

}  // namespace

void Md5Digest::Free::operator()(evp_md_ctx_st* ctx) const { EVP_MD_CTX_free(ctx); }

Md5Digest::Md5Digest() : ctx_(EVP_MD_CTX_new()) { start(ctx_.get()); }

Md5Digest::~Md5Digest() = default;
Md5Digest::Md5Digest(Md5Digest&&) noexcept = default;
Md5Digest& Md5Digest::operator=(Md5Digest&&) noexcept = default;

void Md5Digest::update(const void* data, std::size_t size) {
  // A moved-from object holds a null context, so update and hex throw on it instead of passing
  // null to OpenSSL.
  if (!ctx_ || EVP_DigestUpdate(ctx_.get(), data, size) != 1)
    throw std::runtime_error("Md5: digest update failed");
}

std::string Md5Digest::hex(Digits digits) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (!ctx_ || EVP_DigestFinal_ex(ctx_.get(), digest.data(), &size) != 1)
    throw std::runtime_error("Md5: digest final failed");
  // Finalising ends the current digest, so the context is initialised again before it can take new
  // input.
  start(ctx_.get());
  const char* const kDigits = digits == Digits::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: byte 0x3A gives "3a" in lower case.
    out.push_back(kDigits[digest[i] >> 4]);
    out.push_back(kDigits[digest[i] & 0x0F]);
  }
  return out;
}

std::string Md5Digest::of(std::string_view bytes, Digits digits) {
  Md5Digest md5;
  md5.update(bytes);
  return md5.hex(digits);
}

}  // namespace Core::Util
