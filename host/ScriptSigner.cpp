/*
 * Produces signatures with a 1024-bit RSA private key that is either generated or read from PEM.
 * Both routes end in the private constructor, which takes ownership of the key, so a signer from
 * either holds a key of the size sign() relies on. The digest and default padding match what
 * SignatureCheck::verify uses, and the two must change together.
 */
#include "host/ScriptSigner.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fstream>
#include <sstream>

std::optional<ScriptSigner> ScriptSigner::generate() {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
  EVP_PKEY* key = nullptr;
  bool ok = ctx && EVP_PKEY_keygen_init(ctx) > 0 &&
            EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, 1024) > 0 && EVP_PKEY_generate(ctx, &key) > 0;
  EVP_PKEY_CTX_free(ctx);
  if (!ok) {
    EVP_PKEY_free(key);
    return std::nullopt;
  }
  return ScriptSigner(PublicKeyBlob::Key(key));
}

std::optional<ScriptSigner> ScriptSigner::fromPem(std::string_view pem, std::string* error) {
  // The BIO reads the caller's bytes in place without copying them, so it is freed before pem can
  // go away.
  BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
  EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  if (!key) {
    if (error) *error = "not a PEM private key";
    return std::nullopt;
  }
  // Another size would give signatures that don't fill the fixed 128-byte prefix of a module file.
  if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA || EVP_PKEY_get_bits(key) != 1024) {
    EVP_PKEY_free(key);
    if (error) *error = "the key is not a 1024-bit RSA key";
    return std::nullopt;
  }
  return ScriptSigner(PublicKeyBlob::Key(key));
}

std::optional<ScriptSigner> ScriptSigner::fromPemFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return fromPem(text.str(), error);
}

std::string ScriptSigner::privateKeyPem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  std::string out;
  // With no cipher and no passphrase the key is written as unencrypted PEM.
  if (bio && PEM_write_bio_PrivateKey(bio, key_.get(), nullptr, nullptr, 0, nullptr, nullptr)) {
    char* data = nullptr;
    long len = BIO_get_mem_data(bio, &data);
    // The memory belongs to the BIO, so it is copied out before the free.
    out.assign(data, std::size_t(len));
  }
  BIO_free(bio);
  return out;
}

std::string ScriptSigner::sign(std::string_view content) const {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  std::string sig(128, '\0');
  // Goes in as the buffer's capacity and comes back as the bytes written; 1024 bits make 128.
  size_t len = sig.size();
  bool ok =
      ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, key_.get()) == 1 &&
      EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                     reinterpret_cast<const unsigned char*>(content.data()), content.size()) == 1 &&
      len == sig.size();
  EVP_MD_CTX_free(ctx);
  return ok ? sig : std::string();
}
