#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/PublicKeyBlob.h"

// Verifies signed script modules: a 128-byte RSA signature (PKCS #1 v1.5 over
// SHA-1) followed by the chunk it signs.
class SignatureCheck {
 public:
  static constexpr std::size_t kSignatureSize = 128;

  struct Result {
    bool ok = false;
    std::string content;  // the chunk, when ok
    std::string error;    // the load error text, when not ok
  };

  explicit SignatureCheck(PublicKeyBlob::Key key) : key_(std::move(key)) {}

  // `name` is the full path the loader used; it appears in the error texts.
  Result check(const std::string& name, std::string_view fileBytes) const;
  bool verify(std::string_view content, std::string_view signature) const;

 private:
  PublicKeyBlob::Key key_;
};
