/*
 * Implements an unlimited-size signed integer that lives in a reference-counted node holding a GMP
 * value and, optionally, its decimal text. Texts enter through readInteger, which checks them and
 * yields value and normal form together; arithmetic works on the values alone and leaves the text
 * unset until Body() formats and caches it. Operators may hand back an operand or the shared zero
 * instead of a new node, so a later setBody can show through several handles. Whoever changes a
 * node must keep text and value describing the same number.
 */
#include "util/ComputeStringInt.h"

#include <functional>
#include <ostream>
#include <stdexcept>

#include "engine/Log.h"
#include "util/ComputeStringFloat.h"

namespace Sqrt {

namespace {

// Reads an integer text; its normal form goes to `normal` when asked for.
mpz_class readInteger(std::string_view text, std::string* normal) {
  const auto pieces = DecimalText::split(text);
  if (!pieces || pieces->hasPoint) {
    NotANumber::raise(ComputeStringInt::kClassName, text, true);
  }
  std::string_view digits = pieces->intDigits;
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  if (!normal) {
    mpz_class value = DecimalText::digitsValue(digits, {});
    if (pieces->negative) value = -value;
    return value;
  }
  normal->clear();
  // "-0" and "000" both end here with no digits left, and returning before the sign is written
  // keeps "-0" out of the normal form.
  if (digits.empty()) {
    normal->push_back('0');
    return mpz_class();
  }
  if (pieces->negative) normal->push_back('-');
  normal->append(digits);
  // The normal form is itself what GMP reads.
  mpz_class value;
  // GMP needs a terminated string and takes no leading "+"; normal has the terminator and at most
  // a "-", so "+007" is read as "7".
  mpz_set_str(value.get_mpz_t(), normal->c_str(), 10);
  return value;
}

}  // namespace

ComputeStringInt::ComputeStringInt() : node_(std::make_shared<Node>()) { node_->body = "0"; }

ComputeStringInt::ComputeStringInt(std::string_view text) : node_(std::make_shared<Node>()) {
  std::string normal;
  node_->value = readInteger(text, &normal);
  node_->body = std::move(normal);
}

ComputeStringInt::ComputeStringInt(const char* text)
    : ComputeStringInt(text ? std::string_view(text) : std::string_view()) {}

ComputeStringInt::ComputeStringInt(FromValue value) : node_(std::make_shared<Node>()) {
  node_->value = std::move(value.value);
}

const ComputeStringInt& ComputeStringInt::Zero() {
  static const ComputeStringInt zero = [] {
    ComputeStringInt z;
    // The flag sits in the node, so handles copied from this one refuse setBody too.
    z.node_->shared = true;
    return z;
  }();
  return zero;
}

std::string ComputeStringInt::Trim(std::string_view text) {
  std::string normal;
  readInteger(text, &normal);
  return normal;
}

void ComputeStringInt::Trim() {
  if (node_->body) node_->body = Trim(*node_->body);
}

const std::string& ComputeStringInt::Body() const {
  if (!node_->body) node_->body = DecimalText::formatInteger(node_->value);
  return *node_->body;
}

void ComputeStringInt::setBody(std::string_view text) {
  if (node_->shared) {
    engine::Log::error(
        "Sqrt.ComputeStringInt.Zero is shared by every zero result; its Body stays \"0\"");
    return;
  }
  // Read first: when it throws, the node keeps its old value and text.
  node_->value = readInteger(text, nullptr);
  node_->body = std::string(text);
}

std::int64_t ComputeStringInt::Length() const {
  const std::string& body = Body();
  const bool sign = !body.empty() && (body[0] == '+' || body[0] == '-');
  return static_cast<std::int64_t>(body.size()) - (sign ? 1 : 0);
}

int ComputeStringInt::operator[](std::int64_t index) const {
  const std::int64_t length = Length();
  if (index < 0 || index >= length) {
    throw std::out_of_range(std::string(kClassName) + ": digit " + std::to_string(index) +
                            " is outside 0.." + std::to_string(length - 1));
  }
  const std::string& body = Body();
  // A length shorter than the body means a sign comes first: for "-42" the length is 2 and the
  // size 3, so index 0 reads '4'.
  const std::size_t offset = static_cast<std::size_t>(length) < body.size() ? 1 : 0;
  return body[static_cast<std::size_t>(index) + offset] - '0';
}

bool ComputeStringInt::IsPositive() const { return sgn(node_->value) >= 0; }

ComputeStringFloat ComputeStringInt::ToComputeStringFloat() const {
  return ComputeStringFloat(*this);
}

ComputeStringInt ComputeStringInt::Absolute() const {
  // An existing text decides, not the value, so "+5" also gives a new number; stripping goes
  // through the text constructor, which turns "-007" into "7".
  if (node_->body) {
    const std::string& body = *node_->body;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
      return ComputeStringInt(std::string_view(body).substr(1));
    }
    return *this;
  }
  if (sgn(node_->value) >= 0) return *this;
  return ComputeStringInt(fromValue(abs(node_->value)));
}

std::int32_t ComputeStringInt::GetHashCode() const {
  // Hashes the node's address, so handles that are Equals share a hash; folding in the upper half
  // lets the high address bits count.
  const auto hash = static_cast<std::uint64_t>(std::hash<const void*>{}(node_.get()));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(hash ^ (hash >> 32)));
}

std::ostream& operator<<(std::ostream& out, const ComputeStringInt& number) {
  return out << number.Body();
}

ComputeStringInt ComputeStringInt::add(const ComputeStringInt& a, const ComputeStringInt& b) {
  return ComputeStringInt(fromValue(a.value() + b.value()));
}

ComputeStringInt ComputeStringInt::subtract(const ComputeStringInt& a, const ComputeStringInt& b) {
  // Tested before the zero check, so 0 - 0 gives a new zero rather than a itself.
  if (a == b) return ComputeStringInt();
  if (sgn(b.value()) == 0) return a;
  return ComputeStringInt(fromValue(a.value() - b.value()));
}

ComputeStringInt ComputeStringInt::multiply(const ComputeStringInt& a, const ComputeStringInt& b) {
  if (sgn(a.value()) == 0 || sgn(b.value()) == 0) return Zero();
  return ComputeStringInt(fromValue(a.value() * b.value()));
}

ComputeStringInt ComputeStringInt::divide(const ComputeStringInt& a, const ComputeStringInt& b) {
  if (sgn(b.value()) == 0) DivideByZero::raise();
  if (sgn(a.value()) == 0) return Zero();
  if (b.value() == 1) return a;
  if (mpz_cmpabs(a.value().get_mpz_t(), b.value().get_mpz_t()) < 0) {
    // Same signs divide the magnitudes and meet the shared zero; a "-" in front of the zero
    // quotient makes a new one.
    if ((sgn(a.value()) > 0) == (sgn(b.value()) > 0)) return Zero();
    return ComputeStringInt();
  }
  mpz_class quotient;
  mpz_tdiv_q(quotient.get_mpz_t(), a.value().get_mpz_t(), b.value().get_mpz_t());
  return ComputeStringInt(fromValue(std::move(quotient)));
}

ComputeStringInt ComputeStringInt::remainder(const ComputeStringInt& a, const ComputeStringInt& b) {
  if (sgn(b.value()) == 0) DivideByZero::raise();
  if (sgn(a.value()) == 0) return ComputeStringInt();
  // A zero quotient leaves a - Zero, which is a.
  if (mpz_cmpabs(a.value().get_mpz_t(), b.value().get_mpz_t()) < 0) return a;
  mpz_class rest;
  // Truncates as divide does, so (a / b) * b + rest is a; an exact division gives a new zero here,
  // not Zero().
  mpz_tdiv_r(rest.get_mpz_t(), a.value().get_mpz_t(), b.value().get_mpz_t());
  return ComputeStringInt(fromValue(std::move(rest)));
}

}  // namespace Sqrt
