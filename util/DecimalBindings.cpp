/*
 * Publishes the integer and fraction classes to the script runtime, members first and operators
 * second. Arithmetic and ordering operators are registered for a range of operand pairings in both
 * orders: script numbers, texts and other values are turned into the class being registered, while
 * a pairing of the two decimal classes is computed as a fraction, except for %, which computes on
 * integers. Equality compares the decimal classes by value and converts nothing else.
 * publishDecimal is the entry point and reopens each class by its kClassName, so the names must
 * match those used when the members were published.
 */
#include "util/DecimalBindings.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "script/Class.h"
#include "script/Value.h"
#include "util/ComputeStringFloat.h"
#include "util/ComputeStringInt.h"

using Sqrt::ComputeStringFloat;
using Sqrt::ComputeStringInt;

namespace {

// Any other script value reads as a number of class N through its text form, as a plain
// number or text would; values without one (tables, functions, other objects) cannot.
template <class N>
N fromValue(const script::Value& v) {
  // A value that has a text still goes through N's constructor, so a text like "abc" is refused
  // there; the error below is for values without one.
  if (auto text = v.text()) return N(*text);
  throw std::runtime_error(std::string(N::kClassName) +
                           ": a table, function or object is not a number");
}

// Characters of Body without its sign.
std::int64_t digitCount(const std::string& body) {
  // The point of a fraction counts as a character: "-12.5" gives 4.
  const bool sign = !body.empty() && (body[0] == '+' || body[0] == '-');
  return static_cast<std::int64_t>(body.size()) - (sign ? 1 : 0);
}

// The digit of Body at i, counted without the sign: what the indexer of either class reads.
int digitAt(const std::string& body, std::int64_t i) {
  const bool sign = !body.empty() && (body[0] == '+' || body[0] == '-');
  const std::int64_t length = digitCount(body);
  if (i < 0 || i >= length)
    throw std::out_of_range("digit index " + std::to_string(i) + " outside 0.." +
                            std::to_string(length - 1));
  // For "-2.5" index 0 skips the sign and gives 2, and index 2 gives 5; index 1 is the point,
  // which comes out as '.' - '0', that is -2.
  return body[static_cast<std::size_t>(i + (sign ? 1 : 0))] - '0';
}

// Registers `f` (a function of two numbers of class C) as the operator `op` of C, for every mix
// of operands a script can write: C with C, with a script integer, a script float, a text and,
// last, any other value. `mixed` takes the two decimal classes in either order.
template <class C, class Other, class F, class M>
void binary(script::Class<C>& cls, script::Op op, F f, M mixed) {
  // Each lambda owns a copy of f or mixed, so the callables outlive this call. Script operands are
  // converted to C, not to the wider class: with the integer class a script float 2.5 throws
  // NotANumber, whereas with the fraction class it is simply 2.5. The result type is whatever f
  // returns, which lets comparisons share this path.
  cls.op(op, [f](const C& a, const C& b) { return f(a, b); })
      .op(op, [mixed](const C& a, const Other& b) { return mixed(a, b); })
      .op(op, [mixed](const Other& a, const C& b) { return mixed(a, b); })
      .op(op, [f](const C& a, std::int64_t b) { return f(a, C(b)); })
      .op(op, [f](std::int64_t a, const C& b) { return f(C(a), b); })
      .op(op, [f](const C& a, double b) { return f(a, C(b)); })
      .op(op, [f](double a, const C& b) { return f(C(a), b); })
      .op(op, [f](const C& a, const std::string& b) { return f(a, C(b)); })
      .op(op, [f](const std::string& a, const C& b) { return f(C(a), b); })
      .op(op, [f](const C& a, const script::Value& b) { return f(a, fromValue<C>(b)); })
      .op(op, [f](const script::Value& a, const C& b) { return f(fromValue<C>(a), b); });
}

// + - * / < <= on class C; an integer mixed with a fraction computes as a fraction.
template <class C, class Other>
void arithmetic(script::Class<C>& cls) {
  using script::Op;
  using Float = ComputeStringFloat;
  // f has to be a generic lambda because it runs on two kinds of pairs: two C operands as they
  // are, and two fractions in the mixed case.
  auto both = [&cls](Op op, auto f) {
    binary<C, Other>(cls, op, f,
                     [f](const auto& a, const auto& b) { return f(Float(a), Float(b)); });
  };
  both(Op::Add, [](const auto& a, const auto& b) { return a + b; });
  both(Op::Sub, [](const auto& a, const auto& b) { return a - b; });
  both(Op::Mul, [](const auto& a, const auto& b) { return a * b; });
  // The operand classes decide the kind of division: integer 7 / integer 2 is 3, but integer 7 /
  // fraction 2 widens to fractions and is 3.5 with at least one digit of division precision.
  both(Op::Div, [](const auto& a, const auto& b) { return a / b; });
  both(Op::Lt, [](const auto& a, const auto& b) { return a < b; });
  both(Op::Le, [](const auto& a, const auto& b) { return a <= b; });
}

// Scripts compare two objects with ==; anything that is not a decimal number is unequal.
template <class C, class Other>
void equality(script::Class<C>& cls) {
  using Float = ComputeStringFloat;
  using script::Op;
  // An integer 3 equals a fraction 3.0, since mixed pairs are widened first. Script numbers and
  // texts are not converted as they are for arithmetic, so a decimal 5 == "5" is false. The last
  // two overloads never call fromValue, so comparing with a table does not throw.
  cls.op(Op::Eq, [](const C& a, const C& b) { return a == b; })
      .op(Op::Eq, [](const C& a, const Other& b) { return Float(a) == Float(b); })
      .op(Op::Eq, [](const Other& a, const C& b) { return Float(a) == Float(b); })
      .op(Op::Eq, [](const C&, const script::Value&) { return false; })
      .op(Op::Eq, [](const script::Value&, const C&) { return false; });
}

// Covers the integer class except its arithmetic, ordering and equality operators, which involve
// both classes and are added by publishDecimal.
void publishInt(script::Runtime& rt) {
  using Int = ComputeStringInt;
  script::Class<Int> cls(rt, Int::kClassName,
                         "Signed integer of any size, kept as decimal text. Operators take "
                         "numbers of either decimal class, script numbers and texts.");
  // Trim without an argument rewrites this object's Body, seen through every handle, while with a
  // text it returns the normal form and leaves the object alone. Equals has a catch-all overload
  // so that a foreign value gives false. Zero hands scripts a handle to the shared node, so
  // assigning its Body is refused and logged.
  cls.constructor<>("Zero.")
      .constructor<std::string>({"The integer normal form of a text.", {"text"}})
      .constructor<std::int64_t>({"A script integer.", {"value"}})
      .constructor<double>({"A script float without fraction.", {"value"}})
      .property(
          "Body", [](Int& n) { return n.Body(); },
          [](Int& n, std::string text) { n.setBody(text); },
          "The decimal text; assigning is trusted to give a normal form.")
      .property(
          "Length", [](Int& n) { return n.Length(); }, "Number of digits.")
      .property(
          "IsPositive", [](Int& n) { return n.IsPositive(); }, "Not negative (zero included).")
      .indexer([](Int& n, std::int64_t i) { return n[i]; }, nullptr)
      .method(
          "ToComputeStringFloat", [](Int& n) { return n.ToComputeStringFloat(); },
          "The same number as a fraction.")
      .method(
          "Absolute", [](Int& n) { return n.Absolute(); },
          "Without the sign (this very object when there is none).")
      .method(
          "Trim", [](Int& n) { n.Trim(); }, "Puts Body in normal form.")
      .method("Trim", [](Int&, std::string text) { return Int::Trim(text); },
              {"The integer normal form of a text.", {"text"}})
      .method(
          "ToString", [](Int& n) { return n.ToString(); }, "Body.")
      .method("Equals", [](Int& n, const Int& other) { return n.Equals(other); },
              {"The same object (not the same value: that is ==).", {"other"}})
      .method("Equals", [](Int&, const script::Value&) { return false; },
              {"False: not a number of this kind.", {"other"}})
      .method(
          "GetHashCode", [](Int& n) { return n.GetHashCode(); }, "Of the object's identity.")
      .function("Trim", [](std::string text) { return Int::Trim(text); },
                {"The integer normal form of a text.", {"text"}})
      .staticProperty(
          "Zero", [] { return Int::Zero(); }, "The shared zero some operators return.")
      .op(script::Op::ToString, [](const Int& n) { return n.Body(); });
}

void publishFloat(script::Runtime& rt) {
  using Float = ComputeStringFloat;
  script::Class<Float> cls(rt, Float::kClassName,
                           "Signed decimal fraction of any size, kept as decimal text; "
                           "division stops after DividResaultPrecision fractional digits.");
  // Length and the indexer both work on the Body text through digitCount and digitAt, so they
  // agree on the range and include the point. Trim without an argument goes through setBody and
  // changes this object, whereas ToComputeStringFloat builds a separate one from the same text.
  // Setting DividResaultPrecision affects later divisions in the whole process, including mixed
  // ones that start from an integer.
  cls.constructor<>("Zero.")
      .constructor<std::string>({"The fraction normal form of a text.", {"text"}})
      .constructor<std::int64_t>({"A script integer.", {"value"}})
      .constructor<double>({"A script float.", {"value"}})
      .constructor<ComputeStringInt>({"The same number as an integer.", {"integer"}})
      .property(
          "Body", [](Float& n) { return n.Body(); },
          [](Float& n, std::string text) { n.setBody(text); },
          "The decimal text; assigning is trusted to give a normal form.")
      .property(
          "Length", [](Float& n) { return digitCount(n.Body()); },
          "Characters of Body without its sign (the point included).")
      .property(
          "IsPositive", [](Float& n) { return n.IsPositive(); }, "Not negative (zero included).")
      .property(
          "IntPart", [](Float& n) { return n.IntPart(); }, "Digits before the point.")
      .property(
          "FloatPart", [](Float& n) { return n.FloatPart(); }, "Digits after the point.")
      .property(
          "IntPartLength", [](Float& n) { return n.IntPartLength(); },
          "Digits before the decimal point.")
      .property(
          "FloatPartLength", [](Float& n) { return n.FloatPartLength(); },
          "Number of fractional digits.")
      .property(
          "DotIndex", [](Float& n) { return n.DotIndex(); }, "The value is 0.digits x 10^DotIndex.")
      .property(
          "BodyNoDotNoSignal", [](Float& n) { return n.BodyNoDotNoSignal(); },
          "The significant digits.")
      .indexer([](Float& n, std::int64_t i) { return digitAt(n.Body(), i); }, nullptr)
      .method(
          "ToComputeStringInt", [](Float& n) { return n.ToComputeStringInt(); },
          "Truncated toward zero.")
      .method(
          "ToComputeStringFloat", [](Float& n) { return Float(n.Body()); },
          "A new fraction made from Body.")
      .method(
          "Absolute", [](Float& n) { return n.Absolute(); },
          "Without the sign (this very object when there is none).")
      .method(
          "Trim", [](Float& n) { n.setBody(Float::Trim(n.Body())); }, "Puts Body in normal form.")
      .method("Trim", [](Float&, std::string text) { return Float::Trim(text); },
              {"The fraction normal form of a text.", {"text"}})
      .method(
          "ToString", [](Float& n) { return n.ToString(); }, "Body.")
      .method("Equals", [](Float& n, const Float& other) { return n.Equals(other); },
              {"The same object (not the same value: that is ==).", {"other"}})
      .method("Equals", [](Float&, const script::Value&) { return false; },
              {"False: not a number of this kind.", {"other"}})
      .method(
          "GetHashCode", [](Float& n) { return n.GetHashCode(); }, "Of the object's identity.")
      .function("Trim", [](std::string text) { return Float::Trim(text); },
                {"The fraction normal form of a text.", {"text"}})
      .staticProperty(
          "DividResaultPrecision", [] { return Float::DividResaultPrecision(); },
          [](std::int32_t digits) { Float::setDividResaultPrecision(digits); },
          "Fractional digits that division computes, for the whole process (50 at start).")
      .op(script::Op::ToString, [](const Float& n) { return n.Body(); });
}

}  // namespace

void publishDecimal(script::Runtime& rt) {
  using Int = ComputeStringInt;
  using Float = ComputeStringFloat;
  // Both classes are published before their arithmetic operators, because the overloads of each
  // take the other as an operand type.
  publishInt(rt);
  publishFloat(rt);

  // Reopened by name to add operators to the class published above. % is registered on this class
  // alone, and its mixed form reads both Body texts as integers: a fraction with Body "7" %
  // integer 4 is the integer 3.
  script::Class<Int> ints(rt, Int::kClassName);
  arithmetic<Int, Float>(ints);
  equality<Int, Float>(ints);
  // Only integers have %; a fraction operand reads as an integer through its text, as any
  // other value does (so 2.5 is refused and 3 is 3).
  binary<Int, Float>(
      ints, script::Op::Mod, [](const Int& a, const Int& b) { return a % b; },
      [](const auto& a, const auto& b) { return Int(a.Body()) % Int(b.Body()); });

  // The mixed pairs are registered here again with C and Other swapped; both registrations widen
  // to fractions, so integer 1 + fraction 0.5 is 1.5 from either class.
  script::Class<Float> floats(rt, Float::kClassName);
  arithmetic<Float, Int>(floats);
  equality<Float, Int>(floats);
}
