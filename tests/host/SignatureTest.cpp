/*
 * Checks the text form of the public key, the signature check on script modules and the signer's
 * PEM round trip. The tests share one generated key pair: the signer puts a 128-byte signature in
 * front of the content, and the check, which knows only the public key, returns the content or an
 * error naming the file.
 */
#include <gtest/gtest.h>

#include "host/PublicKeyBlob.h"
#include "host/ScriptSigner.h"
#include "host/SignatureCheck.h"

namespace {

// The static is filled on first use and kept, so a module signed in a test and the key decoded in
// checker() belong to the same pair.
const ScriptSigner& signer() {
  static ScriptSigner s = *ScriptSigner::generate();
  return s;
}

// Takes the key through its text form, as a program given only that text would, so the signature
// tests depend on PublicKeyBlob::decode as well.
SignatureCheck checker() {
  std::string error;
  auto key = PublicKeyBlob::decode(signer().publicKeyText(), &error);
  EXPECT_TRUE(key) << error;
  return SignatureCheck(std::move(key));
}

TEST(PublicKeyBlob, TextIs200CharactersAndRoundTrips) {
  std::string text = signer().publicKeyText();
  ASSERT_EQ(text.size(), 200u);
  std::string error;
  auto key = PublicKeyBlob::decode(text, &error);
  ASSERT_TRUE(key) << error;
  EXPECT_EQ(PublicKeyBlob::encode(key.get()), text);
}

TEST(PublicKeyBlob, LayoutHasHeaderMagicAndLittleEndianModulus) {
  std::string text = signer().publicKeyText();
  unsigned char raw[152] = {};
  // 200 base64 characters stand for 150 bytes. The blob has 148 of them, 20 of header and 128 of
  // modulus; EVP_DecodeBlock counts the two padding characters as zero bytes.
  ASSERT_EQ(EVP_DecodeBlock(raw, reinterpret_cast<const unsigned char*>(text.data()), 200), 150);
  EXPECT_EQ(raw[0], 0x06);  // public-key blob
  EXPECT_EQ(raw[1], 0x02);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(raw + 8), 4), "RSA1");
  EXPECT_EQ(raw[12] | raw[13] << 8, 1024);
  // The exponent is little-endian too: bytes 01 00 01 give 1 + 65536 = 65537.
  EXPECT_EQ(raw[16] | raw[17] << 8 | raw[18] << 16, 65537);
  // A 1024-bit modulus has its top bit set: the last byte of a little-endian modulus.
  EXPECT_GE(raw[20 + 127], 0x80);
  // An RSA modulus is odd: the first byte of a little-endian modulus.
  EXPECT_EQ(raw[20] & 1, 1);
}

TEST(PublicKeyBlob, RejectsBadTexts) {
  std::string good = signer().publicKeyText();
  std::string wrongMagic = good;
  // Characters 8 to 11 encode bytes 6 to 8, so character 11 carries the low six bits of byte 8,
  // the "R". The text stays valid base64 of the right length.
  wrongMagic[11] = wrongMagic[11] == 'A' ? 'B' : 'A';  // inside the "RSA1" magic
  // Besides wrong lengths, the list has texts of exactly 200 characters: one that is not base64,
  // and one of all 'A' that decodes to zero bytes and so has no valid header.
  const std::vector<std::string> bad = {"",
                                        "abc",
                                        good.substr(0, 199),
                                        good + "A",
                                        std::string(200, '!'),
                                        wrongMagic,
                                        std::string(200, 'A')};
  for (const auto& text : bad) {
    std::string error;
    EXPECT_FALSE(PublicKeyBlob::decode(text, &error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(SignatureCheck, AcceptsSignedAndRejectsTamperedOrShort) {
  SignatureCheck check = checker();
  std::string module = signer().signModule("return 42");

  auto ok = check.check("/app/a.lu", module);
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.content, "return 42");

  std::string tampered = module;
  // The content becomes "return 43" under the signature made for "return 42".
  tampered.back() = '3';
  auto bad = check.check("/app/a.lu", tampered);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.error, "/app/a.lu has invalid signature!");

  std::string badSig = module;
  // The opposite case: the content is untouched and one bit of the signature is flipped.
  badSig[5] ^= 1;
  EXPECT_FALSE(check.check("x", badSig).ok);

  // 127 is the longest length that is refused for being short; below 128 the error speaks of the
  // length, not of the signature.
  for (std::size_t len : {0u, 1u, 64u, 127u}) {
    auto shortFile = check.check("/app/b.lu", module.substr(0, len));
    EXPECT_FALSE(shortFile.ok);
    EXPECT_EQ(shortFile.error, "/app/b.lu length less than 128!");
  }
}

// The lower boundary: 128 bytes are a signature with nothing behind it. Empty content is a valid
// result here, so success has to be read from ok and not from content.
TEST(SignatureCheck, ExactlySignatureOverEmptyChunkLoadsEmpty) {
  std::string module = signer().signModule("");
  ASSERT_EQ(module.size(), 128u);
  auto r = checker().check("e.lu", module);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.content, "");
}

TEST(SignatureCheck, OtherKeyFails) {
  auto other = ScriptSigner::generate();
  ASSERT_TRUE(other);
  EXPECT_FALSE(checker().check("m.lu", other->signModule("x=1")).ok);
}

// Equal public key texts show that the key read back from PEM is the same one.
TEST(ScriptSigner, PemRoundTripKeepsKey) {
  std::string pem = signer().privateKeyPem();
  std::string error;
  auto again = ScriptSigner::fromPem(pem, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->publicKeyText(), signer().publicKeyText());
  EXPECT_FALSE(ScriptSigner::fromPem("not a key", &error));
}

}  // namespace
