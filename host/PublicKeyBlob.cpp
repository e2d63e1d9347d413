/*
 * Converts an RSA public key between its fixed-layout base64 text and an OpenSSL key object.
 * decode() checks the text length, the base64, the header fields and the numbers in that order,
 * and builds the key only once they all pass. encode() writes the same layout back, but with the
 * key-exchange algorithm id whichever of the two accepted ids a decoded text carried, so a round
 * trip need not reproduce the text.
 */
#include "host/PublicKeyBlob.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/param_build.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint8_t kPublicKeyBlobType = 0x06;
constexpr std::uint8_t kBlobVersion = 0x02;
constexpr std::uint32_t kAlgRsaKeyExchange = 0x0000A400;
constexpr std::uint32_t kAlgRsaSign = 0x00002400;
constexpr std::uint32_t kMagicRsa1 = 0x31415352;  // "RSA1" little-endian
constexpr std::uint32_t kBits = 1024;
constexpr std::size_t kModulusBytes = kBits / 8;

std::uint32_t readLe32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

// Lowest byte first whatever the machine's byte order: 1024 (0x400) is stored as 00 04 00 00.
void writeLe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// Callers may pass a null error when they don't want the reason.
bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

struct BnFree {
  void operator()(BIGNUM* b) const { BN_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

}  // namespace

PublicKeyBlob::Key PublicKeyBlob::decode(std::string_view text, std::string* error) {
  if (text.size() != kTextSize) {
    fail(error, "not 200 characters of base64");
    return nullptr;
  }
  // 200 characters are 50 groups of 4, each decoding to 3 bytes, so 150 bytes are written and one
  // is spare.
  std::array<std::uint8_t, kTextSize / 4 * 3 + 1> raw{};
  int n = EVP_DecodeBlock(raw.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          int(text.size()));
  // 148 bytes encode with two "=" of padding; EVP_DecodeBlock counts them as zero bytes.
  if (n != 150 || text.substr(kTextSize - 2) != "==") {
    fail(error, "not a base64 key blob of 148 bytes");
    return nullptr;
  }
  const std::uint8_t* b = raw.data();
  std::uint32_t alg = readLe32(b + 4);
  if (b[0] != kPublicKeyBlobType || b[1] != kBlobVersion ||
      (alg != kAlgRsaKeyExchange && alg != kAlgRsaSign)) {
    fail(error, "not a public-key blob");
    return nullptr;
  }
  if (readLe32(b + 8) != kMagicRsa1 || readLe32(b + 12) != kBits) {
    fail(error, "not a 1024-bit RSA1 key");
    return nullptr;
  }
  // An RSA exponent must be odd and above 1, hence 3 as the smallest accepted value.
  std::uint32_t exponent = readLe32(b + 16);
  if (exponent < 3 || exponent % 2 == 0) {
    fail(error, "bad public exponent");
    return nullptr;
  }
  // The modulus starts at 20, after the 8-byte and 12-byte headers. Requiring exactly 1024
  // significant bits means the top bit of its last byte must be set.
  Bn n_bn(BN_lebin2bn(b + 20, int(kModulusBytes), nullptr));
  Bn e_bn(BN_new());
  if (!n_bn || !e_bn || !BN_set_word(e_bn.get(), exponent) ||
      BN_num_bits(n_bn.get()) != int(kBits)) {
    fail(error, "bad modulus");
    return nullptr;
  }
  OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
  OSSL_PARAM* params = nullptr;
  EVP_PKEY* key = nullptr;
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
  if (bld && ctx && OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, n_bn.get()) &&
      OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, e_bn.get()) &&
      (params = OSSL_PARAM_BLD_to_param(bld)) && EVP_PKEY_fromdata_init(ctx) > 0) {
    if (EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params) <= 0) key = nullptr;
  }
  // These free functions accept null, so one cleanup path serves every partial failure above.
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(bld);
  EVP_PKEY_CTX_free(ctx);
  if (!key) fail(error, "the key could not be built");
  // Ownership passes to the caller; a null key here is the failure result.
  return Key(key);
}

std::string PublicKeyBlob::encode(EVP_PKEY* key) {
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  if (!key || EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) != 1 ||
      EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e) != 1) {
    // The first read may have allocated n before the second failed; BN_free ignores null.
    BN_free(n);
    BN_free(e);
    return {};
  }
  Bn nOwned(n), eOwned(e);
  // The exponent field has four bytes, so a wider exponent is refused rather than truncated.
  if (BN_num_bits(n) != int(kBits) || BN_num_bits(e) > 32) return {};
  std::array<std::uint8_t, kBlobSize> blob{};
  blob[0] = kPublicKeyBlobType;
  blob[1] = kBlobVersion;
  writeLe32(blob.data() + 4, kAlgRsaKeyExchange);
  writeLe32(blob.data() + 8, kMagicRsa1);
  writeLe32(blob.data() + 12, kBits);
  writeLe32(blob.data() + 16, std::uint32_t(BN_get_word(e)));
  // Pads with zeros to the full 128 bytes and fails if the number doesn't fit.
  if (BN_bn2lebinpad(n, blob.data() + 20, int(kModulusBytes)) != int(kModulusBytes)) return {};
  // EVP_EncodeBlock also writes a terminating NUL, which needs the extra byte; its returned length
  // leaves the NUL out, and the resize drops it.
  std::string out(kTextSize + 1, '\0');
  int len =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), blob.data(), int(blob.size()));
  out.resize(std::size_t(len));
  return out;
}
