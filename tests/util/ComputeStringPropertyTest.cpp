// Random integers and fractions of up to 2,000 digits checked against a plain schoolbook
// reference on digit strings, written here without GMP.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "util/ComputeStringFloat.h"
#include "util/ComputeStringInt.h"

namespace {

using Sqrt::ComputeStringFloat;
using Sqrt::ComputeStringInt;

// --- reference: magnitudes are digit strings, most significant first, no leading zeros ------

std::string stripZeros(std::string digits) {
  // Text made up of zeros only, and empty text too, becomes "0", so a magnitude is never empty.
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

int compareMag(const std::string& a, const std::string& b) {
  // Comparing lengths first is right only because there are no leading zeros: "99" is below "100"
  // though it sorts after it. At equal length, character order is numeric order.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string addMag(const std::string& a, const std::string& b) {
  std::string out;
  int carry = 0;
  // The carry keeps the loop going past the longer operand: 99 + 1 writes 0, 0 and then the
  // carried 1, which reversed is "100".
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    int d = carry;
    if (i < a.size()) d += a[a.size() - 1 - i] - '0';
    if (i < b.size()) d += b[b.size() - 1 - i] - '0';
    out += static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  std::reverse(out.begin(), out.end());
  return stripZeros(out);
}

// a >= b
std::string subMag(const std::string& a, const std::string& b) {
  // Digits are produced from the right. For 100 - 1 they are 9, 9, 0, reversed to "099" and
  // stripped to "99". If a were below b, the last borrow would be lost and the result wrong.
  std::string out;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int d = (a[a.size() - 1 - i] - '0') - borrow;
    if (i < b.size()) d -= b[b.size() - 1 - i] - '0';
    borrow = d < 0 ? 1 : 0;
    out += static_cast<char>('0' + d + 10 * borrow);
  }
  std::reverse(out.begin(), out.end());
  return stripZeros(out);
}

std::string mulMag(const std::string& a, const std::string& b) {
  // The product of digits i and j belongs in column i + j + 1, which leaves column 0 for the last
  // carry. For 99 * 9 the columns start as 0, 81, 81; carrying from the right gives 8, 9, 1.
  std::vector<std::int64_t> acc(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      acc[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    }
  }
  // Carries are settled only after all products are summed, from the right, so each column is
  // final once its carry has moved on.
  for (std::size_t k = acc.size() - 1; k > 0; --k) {
    acc[k - 1] += acc[k] / 10;
    acc[k] %= 10;
  }
  std::string out;
  for (std::int64_t d : acc) out += static_cast<char>('0' + d);
  return stripZeros(out);
}

// r -= b in place, for r >= b; r keeps no leading zeros ("" is zero).
void subtractInPlace(std::string& r, const std::string& b) {
  int borrow = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    char& digit = r[r.size() - 1 - i];
    int d = (digit - '0') - borrow;
    if (i < b.size()) d -= b[b.size() - 1 - i] - '0';
    borrow = d < 0 ? 1 : 0;
    digit = static_cast<char>('0' + d + 10 * borrow);
  }
  const std::size_t first = r.find_first_not_of('0');
  // Zero is erased down to "" and not kept as "0", so that the next digit divMag appends does not
  // end up behind a leading zero.
  r.erase(0, first == std::string::npos ? r.size() : first);
}

// Long division by repeated subtraction; b is not zero.
void divMag(const std::string& a, const std::string& b, std::string& quotient, std::string& rest) {
  // One quotient digit is counted up for each dividend digit. For 907 / 25 the running remainder
  // goes 9, then 90 less three times 25 is 15, then 157 less six times 25 is 7: the quotient "036"
  // becomes 36, remainder 7. The remainder is below b before each new digit, so no count passes 9.
  quotient.assign(a.size(), '0');
  std::string r;
  for (std::size_t k = 0; k < a.size(); ++k) {
    // A zero is not appended to an empty remainder, because compareMag relies on there being no
    // leading zeros.
    if (!r.empty() || a[k] != '0') r += a[k];
    while (compareMag(r, b) >= 0) {
      subtractInPlace(r, b);
      ++quotient[k];
    }
  }
  quotient = stripZeros(quotient);
  rest = r.empty() ? "0" : r;
}

// Sign and magnitude, where zero is never negative. Build values through make, which keeps that
// rule; compare depends on it, since it looks at the signs first.
struct Ref {
  bool negative = false;
  std::string mag = "0";

  static Ref make(bool negative, std::string mag) {
    Ref r;
    r.mag = stripZeros(std::move(mag));
    // Tested after stripping, so that "-000" is recognised as zero and loses its sign.
    r.negative = negative && r.mag != "0";
    return r;
  }
  std::string text() const { return (negative ? "-" : "") + mag; }
};

int compare(const Ref& a, const Ref& b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const int c = compareMag(a.mag, b.mag);
  // Among negatives the larger magnitude is the smaller number, so the result is turned round.
  return a.negative ? -c : c;
}

Ref add(const Ref& a, const Ref& b) {
  if (a.negative == b.negative) return Ref::make(a.negative, addMag(a.mag, b.mag));
  // With unlike signs the smaller magnitude is taken from the larger, as subMag requires, and the
  // larger one's sign wins: 5 + -7 gives -2. Equal magnitudes give "0", whose sign make clears.
  if (compareMag(a.mag, b.mag) >= 0) return Ref::make(a.negative, subMag(a.mag, b.mag));
  return Ref::make(b.negative, subMag(b.mag, a.mag));
}

Ref negate(const Ref& a) { return Ref::make(!a.negative, a.mag); }

Ref mul(const Ref& a, const Ref& b) {
  return Ref::make(a.negative != b.negative, mulMag(a.mag, b.mag));
}

// Truncating division; the remainder takes the dividend's sign.
void divide(const Ref& a, const Ref& b, Ref& quotient, Ref& rest) {
  std::string q, r;
  divMag(a.mag, b.mag, q, r);
  quotient = Ref::make(a.negative != b.negative, q);
  rest = Ref::make(a.negative, r);
}

// A fraction: mag / 10^scale.
struct RefFraction {
  Ref unscaled;
  // The count of digits after the point: -0.05 is held as unscaled -5 with scale 2. The same value
  // can have several scales, so anything that reads digits calls reduced() first.
  std::size_t scale = 0;

  RefFraction shifted(std::size_t extra) const {
    if (unscaled.mag == "0") return {unscaled, scale + extra};
    return {Ref::make(unscaled.negative, unscaled.mag + std::string(extra, '0')), scale + extra};
  }
  // Without trailing fractional zeros.
  RefFraction reduced() const {
    RefFraction r = *this;
    // The size check stops a zero from being popped down to an empty magnitude. Unscaled 1500 with
    // scale 3 becomes 15 with scale 1.
    while (r.scale > 0 && r.unscaled.mag.size() > 1 && r.unscaled.mag.back() == '0') {
      r.unscaled.mag.pop_back();
      --r.scale;
    }
    if (r.unscaled.mag == "0") r.scale = 0;
    return r;
  }
  std::string text() const {
    const RefFraction r = reduced();
    if (r.scale == 0) return r.unscaled.text();
    std::string digits = r.unscaled.mag;
    // Pads with zeros until one digit stands before the point: 5 with scale 3 becomes "0005",
    // which splits into "0" and "005".
    if (digits.size() <= r.scale) digits = std::string(r.scale - digits.size() + 1, '0') + digits;
    const std::size_t point = digits.size() - r.scale;
    return (r.unscaled.negative ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
  }
  std::int64_t dotIndex() const {
    const RefFraction r = reduced();
    if (r.unscaled.mag == "0") return 1;
    // Counted from the first significant digit, so it goes negative when zeros follow the point:
    // 12.5 gives 2, 0.5 gives 0 and 0.005 gives -2. Zero is set to 1 above.
    return static_cast<std::int64_t>(r.unscaled.mag.size()) - static_cast<std::int64_t>(r.scale);
  }
  std::string intPart() const {
    const RefFraction r = reduced();
    const std::int64_t dot = dotIndex();
    if (dot <= 0) return "0";
    return r.unscaled.mag.substr(0, static_cast<std::size_t>(dot));
  }
  std::string floatPart() const {
    const RefFraction r = reduced();
    if (r.scale == 0) return "0";
    const std::int64_t dot = dotIndex();
    // The zeros between the point and the first significant digit are not in the magnitude and
    // have to be put back: 0.005 has dot -2, giving "00" + "5".
    if (dot < 0) return std::string(static_cast<std::size_t>(-dot), '0') + r.unscaled.mag;
    return r.unscaled.mag.substr(static_cast<std::size_t>(dot));
  }
};

void alignBoth(const RefFraction& a, const RefFraction& b, Ref& x, Ref& y, std::size_t& scale) {
  // Brings both to the larger scale so that the unscaled integers can be added or compared
  // directly: 1.5 and 0.25 become 150 and 25 at scale 2.
  scale = std::max(a.scale, b.scale);
  x = a.shifted(scale - a.scale).unscaled;
  y = b.shifted(scale - b.scale).unscaled;
}

RefFraction addF(const RefFraction& a, const RefFraction& b) {
  Ref x, y;
  std::size_t scale;
  alignBoth(a, b, x, y, scale);
  return {add(x, y), scale};
}

int compareF(const RefFraction& a, const RefFraction& b) {
  Ref x, y;
  std::size_t scale;
  alignBoth(a, b, x, y, scale);
  return compare(x, y);
}

RefFraction mulF(const RefFraction& a, const RefFraction& b) {
  return {mul(a.unscaled, b.unscaled), a.scale + b.scale};
}

// Truncated after `precision` fractional digits.
RefFraction divF(const RefFraction& a, const RefFraction& b, std::size_t precision) {
  Ref x, y;
  std::size_t scale;
  alignBoth(a, b, x, y, scale);
  // Once aligned, the scales cancel out, so x / y is the true quotient. Multiplying by
  // 10^precision first lets the integer division truncate at the wanted digit: 2 / 0.3 at
  // precision 2 is 2000 / 3 = 666, or 6.66. b must not be zero.
  const Ref numerator = RefFraction{x, 0}.shifted(precision).unscaled;
  Ref q, r;
  divide(numerator, y, q, r);
  return {q, precision};
}

// --- random inputs ------------------------------------------------------------------------

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : rng_(seed) {}

  std::size_t below(std::size_t n) {
    // n must be at least 1, since n - 1 would wrap round for zero. The mapping done by the
    // distribution is left to the standard library, so one seed may give other inputs on another
    // platform.
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }

  // Digit counts: a few tiny, many medium, many up to 2,000.
  std::size_t length() {
    switch (below(4)) {
      case 0:
        return 1 + below(4);
      case 1:
        return 1 + below(40);
      default:
        return 1 + below(2000);
    }
  }
  std::string digits(std::size_t n) {
    // Long runs of random digits would hardly ever be zero, so one in twenty is made so on
    // purpose. The zeros appended below can make the result longer than n.
    if (below(20) == 0) return std::string(n, '0');
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + below(10));
    if (below(3) == 0) s.append(below(30), '0');  // runs of trailing zeros
    return s;
  }
  std::string decorate(const std::string& core, bool negative) {
    // Adds only what parsing must drop: blanks outside, then the sign, then extra zeros directly
    // before the core. The value stays that of the core.
    std::string text(below(3), ' ');
    if (negative) {
      text += '-';
    } else if (below(4) == 0) {
      text += '+';
    }
    text.append(below(4) == 0 ? below(5) : 0, '0');
    text += core;
    text.append(below(3), '\t');
    return text;
  }
  bool coin() { return below(2) == 0; }

 private:
  std::mt19937_64 rng_;
};

struct IntSample {
  std::string text;
  Ref ref;
};

IntSample randomInt(Generator& gen) {
  const bool negative = gen.coin();
  const std::string mag = gen.digits(gen.length());
  // The reference is made from the undecorated digits, so comparing bodies also tests the handling
  // of blanks, signs and leading zeros.
  return {gen.decorate(mag, negative), Ref::make(negative, mag)};
}

struct FloatSample {
  std::string text;
  RefFraction ref;
  std::string body;  // the normal form the text must give
};

FloatSample randomFloat(Generator& gen) {
  const bool negative = gen.coin();
  const bool noIntDigits = gen.below(8) == 0;
  // Up to 2,000 digits in all, shared between the two sides of the point.
  const std::size_t total = gen.length();
  const bool hasPoint = noIntDigits || gen.below(5) != 0;
  const std::size_t intLength = noIntDigits ? 0 : (hasPoint ? 1 + gen.below(total) : total);
  const std::string intDigits = noIntDigits ? "" : gen.digits(intLength);
  // intLength may use up the whole total, so at least one digit is forced after the point.
  const std::string fracDigits =
      hasPoint ? gen.digits(std::max<std::size_t>(1, total - intLength)) : "";
  FloatSample s;
  std::string core = intDigits;
  if (hasPoint) core += "." + fracDigits;
  s.text = gen.decorate(core, negative);
  // For a core that begins with its point, the first digit or point lies before the core only if
  // decorate put zeros there. "+.5" finds both at 1, while "+00.5" finds 1 and 3 and so counts as
  // having an integer part.
  const bool leadingZeros = s.text.find_first_of("0123456789.") != s.text.find(core);
  s.ref = {Ref::make(negative, intDigits + fracDigits), fracDigits.size()};
  s.body = s.ref.text();
  // A text that starts with its point keeps that form.
  if (noIntDigits && !leadingZeros && s.ref.unscaled.mag != "0") {
    const std::size_t zero = s.body.find("0.");
    // Drops the 0 that text() writes before the point, keeping any sign: "-0.5" becomes "-.5".
    s.body.erase(zero, 1);
  }
  return s;
}

// --- the properties -----------------------------------------------------------------------

constexpr int kIntRounds = 150;
constexpr int kFloatRounds = 150;

TEST(ComputeStringIntProperty, AgreesWithSchoolbookReference) {
  Generator gen(0x5EED1234u);
  for (int round = 0; round < kIntRounds; ++round) {
    const IntSample a = randomInt(gen);
    const IntSample b = randomInt(gen);
    // Puts both input texts into any failure message, so a failing pair can be tried on its own.
    SCOPED_TRACE("round " + std::to_string(round) + ": a=[" + a.text + "] b=[" + b.text + "]");
    const ComputeStringInt x(a.text);
    const ComputeStringInt y(b.text);
    ASSERT_EQ(x.Body(), a.ref.text());
    ASSERT_EQ(x.Length(), static_cast<std::int64_t>(a.ref.mag.size()));
    const std::size_t at = gen.below(a.ref.mag.size());
    EXPECT_EQ(x[static_cast<std::int64_t>(at)], a.ref.mag[at] - '0');

    EXPECT_EQ((x + y).Body(), add(a.ref, b.ref).text());
    EXPECT_EQ((x - y).Body(), add(a.ref, negate(b.ref)).text());
    EXPECT_EQ((x * y).Body(), mul(a.ref, b.ref).text());
    const int order = compare(a.ref, b.ref);
    EXPECT_EQ(x < y, order < 0);
    EXPECT_EQ(x == y, order == 0);
    EXPECT_EQ(x > y, order > 0);
    // A zero divisor would break the precondition of divMag, so such rounds skip division.
    if (b.ref.mag != "0") {
      Ref q, r;
      divide(a.ref, b.ref, q, r);
      EXPECT_EQ((x / y).Body(), q.text());
      EXPECT_EQ((x % y).Body(), r.text());
    }
  }
}

TEST(ComputeStringFloatProperty, AgreesWithSchoolbookReference) {
  // The precision is a static setting that each round changes; the last statement of the test puts
  // this value back.
  const std::int32_t saved = ComputeStringFloat::DividResaultPrecision();
  Generator gen(0xF4AC7105u);
  for (int round = 0; round < kFloatRounds; ++round) {
    const FloatSample a = randomFloat(gen);
    const FloatSample b = randomFloat(gen);
    // Ranges from 0 to 60 digits; at 0 the quotient is cut to an integer.
    const auto precision = static_cast<std::int32_t>(gen.below(61));
    ComputeStringFloat::setDividResaultPrecision(precision);
    SCOPED_TRACE("round " + std::to_string(round) + ": a=[" + a.text + "] b=[" + b.text +
                 "] precision " + std::to_string(precision));
    const ComputeStringFloat x(a.text);
    const ComputeStringFloat y(b.text);
    ASSERT_EQ(x.Body(), a.body);
    EXPECT_EQ(x.DotIndex(), a.ref.dotIndex());
    EXPECT_EQ(x.IntPart(), a.ref.intPart());
    EXPECT_EQ(x.FloatPart(), a.ref.floatPart());

    const RefFraction sum = addF(a.ref, b.ref);
    const ComputeStringFloat s = x + y;
    if (a.ref.unscaled.mag == "0" || b.ref.unscaled.mag == "0") {
      // Adding zero returns the other operand's body as it stands, so a form such as ".5" survives
      // where the reference sum would say "0.5". If both are zero either body would be "0".
      EXPECT_EQ(s.Body(), a.ref.unscaled.mag == "0" ? b.body : a.body);
    } else {
      EXPECT_EQ(s.Body(), sum.text());
      EXPECT_EQ(s.DotIndex(), sum.dotIndex());
      EXPECT_EQ(s.FloatPart(), sum.floatPart());
    }
    // Left out when an operand is zero, because the reference text writes a 0 before the point and
    // could not match a body such as ".5" handed through unchanged.
    if (b.ref.unscaled.mag != "0" && a.ref.unscaled.mag != "0") {
      EXPECT_EQ((x - y).Body(), addF(a.ref, {negate(b.ref.unscaled), b.ref.scale}).text());
    }
    EXPECT_EQ((x * y).Body(), mulF(a.ref, b.ref).text());
    const int order = compareF(a.ref, b.ref);
    EXPECT_EQ(x < y, order < 0);
    EXPECT_EQ(x == y, order == 0);
    EXPECT_EQ(x > y, order > 0);
    if (b.ref.unscaled.mag != "0") {
      const RefFraction q = divF(a.ref, b.ref, static_cast<std::size_t>(precision));
      const ComputeStringFloat d = x / y;
      // Zeros left at the end by the truncation are not kept: 1 / 4 at precision 5 is 25000 with
      // scale 5, which reads "0.25".
      EXPECT_EQ(d.Body(), q.text());
      EXPECT_EQ(d.IntPart(), q.intPart());
    }
  }
  ComputeStringFloat::setDividResaultPrecision(saved);
}

}  // namespace
