/*
 * Splits a module file into signature and chunk, and hands back the chunk only when the signature
 * matches under the held key.
 */
#include "host/SignatureCheck.h"

#include <openssl/evp.h>

SignatureCheck::Result SignatureCheck::check(const std::string& name,
                                             std::string_view fileBytes) const {
  // A file of exactly 128 bytes passes this test and is verified as a signature over an empty
  // chunk.
  if (fileBytes.size() < kSignatureSize) return {false, {}, name + " length less than 128!"};
  std::string_view signature = fileBytes.substr(0, kSignatureSize);
  std::string_view content = fileBytes.substr(kSignatureSize);
  if (!verify(content, signature)) return {false, {}, name + " has invalid signature!"};
  return {true, std::string(content), {}};
}

bool SignatureCheck::verify(std::string_view content, std::string_view signature) const {
  // Without a key every check fails.
  if (!key_) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (!ctx) return false;
  // Only 1 means a match; OpenSSL reports mismatches and errors with other values.
  bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, key_.get()) == 1 &&
            EVP_DigestVerify(
                ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                reinterpret_cast<const unsigned char*>(content.data()), content.size()) == 1;
  EVP_MD_CTX_free(ctx);
  return ok;
}
