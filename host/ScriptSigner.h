#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/PublicKeyBlob.h"

// The publisher's side of module signing: holds an RSA-1024 private key and
// produces the 128-byte signature that the host's loader checks.
class ScriptSigner {
 public:
  // A fresh RSA-1024 key with exponent 65537.
  static std::optional<ScriptSigner> generate();
  static std::optional<ScriptSigner> fromPem(std::string_view pem, std::string* error);
  static std::optional<ScriptSigner> fromPemFile(const std::string& path, std::string* error);

  std::string privateKeyPem() const;
  // The `pk` setting text for this key's public half.
  std::string publicKeyText() const { return PublicKeyBlob::encode(key_.get()); }
  // Signature of `content`; empty on failure.
  std::string sign(std::string_view content) const;
  // Signature followed by the content: the bytes of a module file.
  std::string signModule(std::string_view content) const {
    return sign(content) + std::string(content);
  }

 private:
  explicit ScriptSigner(PublicKeyBlob::Key key) : key_(std::move(key)) {}
  PublicKeyBlob::Key key_;
};
