#pragma once

#include <openssl/evp.h>

#include <memory>
#include <string>
#include <string_view>

// The script-signature public key travels as base64 text (200 characters) of a
// 148-byte key blob: 8-byte public-key blob header, 12-byte RSA header ("RSA1",
// bit length, public exponent), then the 128-byte modulus least significant byte first.
class PublicKeyBlob {
 public:
  struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
  };
  using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;

  static constexpr std::size_t kBlobSize = 148;
  static constexpr std::size_t kTextSize = 200;

  // Parses the base64 text; on failure returns null and sets `error` to a short reason.
  static Key decode(std::string_view base64Text, std::string* error);
  // Encodes a 1024-bit RSA key (public part) as the base64 blob text.
  static std::string encode(EVP_PKEY* key);
};
