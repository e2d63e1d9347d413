/*
 * Does exact decimal arithmetic on a pair, unscaled and scale, that stands for unscaled /
 * 10^scale, so 7.25 is 725 with scale 2. Texts enter through readFraction, which yields the pair
 * and the normal text. Results of arithmetic enter through the FromValue constructor, which
 * shortens the pair and leaves the text to be made by Body() on first use. The digit properties
 * are read off that text and cached beside it. Copies share one node, so caches and setBody
 * changes show through every copy.
 */
#include "util/ComputeStringFloat.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <ostream>

#include "engine/Log.h"

namespace Sqrt {

namespace {

std::atomic<std::int32_t> gPrecision{ComputeStringFloat::kDefaultPrecision};

mpz_class pow10(std::uint64_t exponent) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(exponent));
  return power;
}

struct Fraction {
  mpz_class unscaled;
  std::uint64_t scale = 0;
};

// Reads a number text; its normal form goes to `normal` when asked for.
Fraction readFraction(std::string_view text, std::string* normal) {
  const auto pieces = DecimalText::split(text);
  if (!pieces) NotANumber::raise(ComputeStringFloat::kClassName, text, false);
  std::string_view intDigits = pieces->intDigits;
  // Noted before the leading zeros go, since afterwards "0.5" and ".5" both have no integer
  // digits. It decides whether the normal form gets a "0" before the point.
  const bool pointFirst = pieces->hasPoint && intDigits.empty();
  while (!intDigits.empty() && intDigits.front() == '0') intDigits.remove_prefix(1);
  Fraction fraction{DecimalText::digitsValue(intDigits, pieces->fracDigits),
                    pieces->fracDigits.size()};
  // A zero is written as a bare "0", so "-0" loses its sign in the text as it does in the value.
  const bool zero = sgn(fraction.unscaled) == 0;
  if (pieces->negative) fraction.unscaled = -fraction.unscaled;
  if (normal) {
    normal->clear();
    if (zero) {
      normal->push_back('0');
    } else {
      if (pieces->negative) *normal += '-';
      if (intDigits.empty() && !pointFirst) {
        *normal += '0';
      } else {
        normal->append(intDigits);
      }
      if (!pieces->fracDigits.empty()) {
        *normal += '.';
        normal->append(pieces->fracDigits);
      }
    }
  }
  return fraction;
}

// Drops factors of ten that only give trailing fractional zeros.
void dropTrailingZeros(mpz_class& unscaled, std::uint64_t& scale) {
  // Zero is divisible by any power of ten, so it is settled first and gets scale 0.
  if (sgn(unscaled) == 0) {
    scale = 0;
    return;
  }
  // At scale 0 the trailing zeros belong to the integer: 100 must stay 100.
  if (scale == 0 || !mpz_divisible_ui_p(unscaled.get_mpz_t(), 10)) return;
  mpz_class ten(10);
  const std::uint64_t removed =
      mpz_remove(unscaled.get_mpz_t(), unscaled.get_mpz_t(), ten.get_mpz_t());
  // mpz_remove takes out every factor of ten, even those left of the point. 12000 with scale 2 is
  // 120: three factors go, one too many, so 12 is multiplied by 10 again and the scale ends at 0.
  // 1500 with scale 3 simply becomes 15 with scale 1.
  if (removed > scale) {
    unscaled *= pow10(removed - scale);
    scale = 0;
  } else {
    scale -= removed;
  }
}

// Brings both to the larger scale.
void align(const mpz_class& a, std::uint64_t sa, const mpz_class& b, std::uint64_t sb,
           mpz_class& outA, mpz_class& outB) {
  // Works on copies because the inputs belong to shared nodes. 1.5 and 0.25 come in as 15 (scale
  // 1) and 25 (scale 2) and leave as 150 and 25.
  outA = a;
  outB = b;
  if (sa < sb) outA *= pow10(sb - sa);
  if (sb < sa) outB *= pow10(sa - sb);
}

}  // namespace

ComputeStringFloat::ComputeStringFloat() : node_(std::make_shared<Node>()) { node_->body = "0"; }

ComputeStringFloat::ComputeStringFloat(std::string_view text) : node_(std::make_shared<Node>()) {
  std::string normal;
  Fraction fraction = readFraction(text, &normal);
  node_->unscaled = std::move(fraction.unscaled);
  node_->scale = fraction.scale;
  // The text is stored now because the pair cannot tell ".5" from "0.5".
  node_->body = std::move(normal);
}

ComputeStringFloat::ComputeStringFloat(const char* text)
    : ComputeStringFloat(text ? std::string_view(text) : std::string_view()) {}

ComputeStringFloat::ComputeStringFloat(const ComputeStringInt& integer)
    : ComputeStringFloat(FromValue{integer.value(), 0}) {}

ComputeStringFloat::ComputeStringFloat(FromValue value) : node_(std::make_shared<Node>()) {
  node_->unscaled = std::move(value.unscaled);
  node_->scale = value.scale;
  dropTrailingZeros(node_->unscaled, node_->scale);
}

std::int32_t ComputeStringFloat::DividResaultPrecision() { return gPrecision.load(); }

void ComputeStringFloat::setDividResaultPrecision(std::int32_t digits) {
  // Stored as given, so the getter returns even an out-of-range setting; divide() does the
  // clamping.
  gPrecision.store(digits);
  if (digits < 0) {
    engine::Log::warning("Sqrt.ComputeStringFloat.DividResaultPrecision " + std::to_string(digits) +
                         " is below 0; division keeps no fraction");
  } else if (digits > kMaxPrecision) {
    engine::Log::warning("Sqrt.ComputeStringFloat.DividResaultPrecision " + std::to_string(digits) +
                         " is above " + std::to_string(kMaxPrecision) + "; division keeps " +
                         std::to_string(kMaxPrecision) + " digits");
  }
}

std::string ComputeStringFloat::Trim(std::string_view text) {
  std::string normal;
  readFraction(text, &normal);
  return normal;
}

// Fills the cache in the shared node although the method is const. The returned reference refers
// to the node's own string, so a later setBody through any copy changes what it shows.
const std::string& ComputeStringFloat::Body() const {
  if (!node_->body) node_->body = DecimalText::formatScaled(node_->unscaled, node_->scale);
  return *node_->body;
}

void ComputeStringFloat::setBody(std::string_view text) {
  // Parsed before the node is touched, so a text that throws leaves the number as it was.
  Fraction fraction = readFraction(text, nullptr);
  node_->unscaled = std::move(fraction.unscaled);
  node_->scale = fraction.scale;
  node_->body = std::string(text);
  // Without this reset, DotIndex, IntPart and the others would go on describing the previous text.
  node_->digits.reset();
}

const ComputeStringFloat::Digits& ComputeStringFloat::digits() const {
  if (node_->digits) return *node_->digits;
  const std::string& body = Body();
  const std::size_t first = body.find_first_of("123456789");
  const std::size_t s = first == std::string::npos ? 0 : first;
  const std::size_t p = body.find('.');
  Digits d;
  if (p == std::string::npos) {
    d.dotIndex = static_cast<std::int64_t>(body.size() - s);
  } else {
    // When the point stands before the first nonzero digit, the point itself must not be counted,
    // hence the added 1. "12.5" has p 2 and s 0, giving 2; "0.5" has p 1 and s 2, giving 0;
    // "0.0012" has p 1 and s 4, giving -2.
    d.dotIndex = static_cast<std::int64_t>(p) - static_cast<std::int64_t>(s) + (p <= s ? 1 : 0);
  }
  std::string significant;
  for (std::size_t i = s; i < body.size(); ++i) {
    if (body[i] >= '0' && body[i] <= '9') significant += body[i];
  }
  const std::size_t nonZero = significant.find_first_not_of('0');
  d.significant = nonZero == std::string::npos ? "0" : significant.substr(nonZero);
  node_->digits = std::move(d);
  return *node_->digits;
}

std::int64_t ComputeStringFloat::DotIndex() const { return digits().dotIndex; }

const std::string& ComputeStringFloat::BodyNoDotNoSignal() const { return digits().significant; }

std::string ComputeStringFloat::IntPart() const {
  const Digits& d = digits();
  if (d.dotIndex <= 0) return "0";
  return d.significant.substr(0, static_cast<std::size_t>(d.dotIndex));
}

std::string ComputeStringFloat::FloatPart() const {
  const Digits& d = digits();
  const auto length = static_cast<std::int64_t>(d.significant.size());
  if (d.dotIndex == length) return "0";
  if (d.dotIndex == 0) return d.significant;
  if (d.dotIndex > 0) {
    // Reached by zeros that setBody kept with extra digits: "000" has dotIndex 3 but the single
    // significant digit "0".
    if (d.dotIndex > length) return "0";
    return d.significant.substr(static_cast<std::size_t>(d.dotIndex));
  }
  // A negative index counts the zeros right after the point: 0.0012 has index -2 and digits "12",
  // giving "0012".
  return std::string(static_cast<std::size_t>(-d.dotIndex), '0') + d.significant;
}

// A number below one has length 1 here, since IntPart gives "0" for it.
std::int64_t ComputeStringFloat::IntPartLength() const {
  return static_cast<std::int64_t>(IntPart().size());
}

std::int64_t ComputeStringFloat::FloatPartLength() const {
  const std::string part = FloatPart();
  return part == "0" ? 0 : static_cast<std::int64_t>(part.size());
}

bool ComputeStringFloat::IsPositive() const { return sgn(node_->unscaled) >= 0; }

ComputeStringInt ComputeStringFloat::ToComputeStringInt() const {
  mpz_class whole;
  // tdiv rounds toward zero; a floor division would turn -2.7 into -3.
  mpz_tdiv_q(whole.get_mpz_t(), node_->unscaled.get_mpz_t(), pow10(node_->scale).get_mpz_t());
  return ComputeStringInt(ComputeStringInt::fromValue(std::move(whole)));
}

// Works on the text if there is one, so "-.5" gives ".5", and otherwise on the value, which avoids
// formatting a text just to look at its sign. When *this is returned, the result shares the node,
// and setBody on either changes both.
ComputeStringFloat ComputeStringFloat::Absolute() const {
  if (node_->body) {
    const std::string& body = *node_->body;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
      return ComputeStringFloat(std::string_view(body).substr(1));
    }
    return *this;
  }
  if (sgn(node_->unscaled) >= 0) return *this;
  return ComputeStringFloat(FromValue{abs(node_->unscaled), node_->scale});
}

ComputeStringFloat ComputeStringFloat::negated() const {
  // Through the text, so ".5" turns into "-.5" and back.
  if (node_->body) {
    if (!IsPositive()) return Absolute();
    // Absolute() first strips a "+" that setBody may have kept, so the new text does not begin
    // with "-+".
    return ComputeStringFloat("-" + Absolute().Body());
  }
  return ComputeStringFloat(FromValue{-node_->unscaled, node_->scale});
}

// Hashes the node's address to agree with Equals: copies hash alike, and setBody does not change
// the hash. The upper half is folded into the lower so that both take part.
std::int32_t ComputeStringFloat::GetHashCode() const {
  const auto hash = static_cast<std::uint64_t>(std::hash<const void*>{}(node_.get()));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(hash ^ (hash >> 32)));
}

std::ostream& operator<<(std::ostream& out, const ComputeStringFloat& number) {
  return out << number.Body();
}

// Differing signs settle the order without any scaling. Otherwise the values are compared at one
// scale, so a body of "1.50" equals "1.5". Callers may rely only on the sign of the result.
int ComputeStringFloat::compare(const ComputeStringFloat& a, const ComputeStringFloat& b) {
  const int sa = sgn(a.node_->unscaled);
  const int sb = sgn(b.node_->unscaled);
  if (sa != sb) return sa < sb ? -1 : 1;
  if (a.node_->scale == b.node_->scale) return cmp(a.node_->unscaled, b.node_->unscaled);
  mpz_class x, y;
  align(a.node_->unscaled, a.node_->scale, b.node_->unscaled, b.node_->scale, x, y);
  return cmp(x, y);
}

ComputeStringFloat ComputeStringFloat::add(const ComputeStringFloat& a,
                                           const ComputeStringFloat& b) {
  // Returns the operand's own handle, so the sum shares its node.
  if (a.isZero()) return b;
  if (b.isZero()) return a;
  mpz_class x, y;
  align(a.node_->unscaled, a.node_->scale, b.node_->unscaled, b.node_->scale, x, y);
  // The larger scale fits both aligned values: 1.5 + 0.25 is 150 + 25 = 175 with scale 2. The
  // constructor then shortens results such as 0.5 + 0.5, which is 10 with scale 1, to 1.
  return ComputeStringFloat(FromValue{x + y, std::max(a.node_->scale, b.node_->scale)});
}

ComputeStringFloat ComputeStringFloat::subtract(const ComputeStringFloat& a,
                                                const ComputeStringFloat& b) {
  if (b.isZero()) return a;
  // With a zero on the left, add() hands back the negated b as it is.
  return add(a, b.negated());
}

ComputeStringFloat ComputeStringFloat::multiply(const ComputeStringFloat& a,
                                                const ComputeStringFloat& b) {
  // Scales add up: 0.5 * 0.2 is 10 with scale 2, shortened to 1 with scale 1.
  return ComputeStringFloat(
      FromValue{a.node_->unscaled * b.node_->unscaled, a.node_->scale + b.node_->scale});
}

ComputeStringFloat ComputeStringFloat::divide(const ComputeStringFloat& a,
                                              const ComputeStringFloat& b) {
  // Must come before the GMP division, which cannot take a zero divisor.
  if (b.isZero()) DivideByZero::raise();
  const std::int32_t setting = gPrecision.load();
  const auto precision =
      static_cast<std::uint64_t>(std::clamp<std::int32_t>(setting, 0, kMaxPrecision));
  // a / b = (A / 10^sa) / (B / 10^sb); keep `precision` fractional digits of it.
  const std::uint64_t sa = a.node_->scale;
  const std::uint64_t sb = b.node_->scale;
  mpz_class numerator = a.node_->unscaled;
  mpz_class denominator = b.node_->unscaled;
  // The exponents are unsigned, so the branch picks the side that keeps the difference from
  // wrapping. With precision 2, 1 / 0.3 becomes 1000 / 3 = 333, that is 3.33, while 0.12345 / 1
  // becomes 12345 / 1000 = 12, that is 0.12.
  if (sb + precision >= sa) {
    numerator *= pow10(sb + precision - sa);
  } else {
    denominator *= pow10(sa - sb - precision);
  }
  mpz_class quotient;
  mpz_tdiv_q(quotient.get_mpz_t(), numerator.get_mpz_t(), denominator.get_mpz_t());
  // The quotient counts units of 10^-precision, so precision is its scale; trailing zeros drop in
  // the constructor, and 1 / 2 ends as 0.5.
  return ComputeStringFloat(FromValue{std::move(quotient), precision});
}

}  // namespace Sqrt
