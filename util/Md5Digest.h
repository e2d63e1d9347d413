#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace Core::Util {

// The MD5 digest of bytes given in one piece or many, read as 32 hexadecimal digits: the one
// way the host writes MD5 (file lists, downloads, scripts). Lower case unless asked.
// Throws std::runtime_error when the platform's digest cannot be had or fails.
class Md5Digest {
 public:
  enum class Digits { Lower, Upper };

  Md5Digest();
  ~Md5Digest();
  Md5Digest(Md5Digest&&) noexcept;
  Md5Digest& operator=(Md5Digest&&) noexcept;

  void update(const void* data, std::size_t size);
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  // The digest of everything given so far; the object starts over afterwards.
  std::string hex(Digits digits = Digits::Lower);

  // The digest of `bytes` in one call.
  static std::string of(std::string_view bytes, Digits digits = Digits::Lower);

 private:
  struct Free {
    void operator()(evp_md_ctx_st* ctx) const;
  };
  std::unique_ptr<evp_md_ctx_st, Free> ctx_;
};

}  // namespace Core::Util
