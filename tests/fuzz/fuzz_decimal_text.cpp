// Feeds arbitrary texts to the decimal number classes and their operators. Only the two
// documented failures may leave the library; anything else, or a broken invariant, stops here.
//
// Input: byte 0 picks the division precision, the rest is two texts cut at the first 0x01.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "util/ComputeStringFloat.h"
#include "util/ComputeStringInt.h"

namespace {

using Sqrt::ComputeStringError;
using Sqrt::ComputeStringFloat;
using Sqrt::ComputeStringInt;

// A trap ends the process on the spot and is no exception, so the catch blocks below cannot
// swallow a failed check.
void check(bool condition) {
  if (!condition) __builtin_trap();
}

void integers(std::string_view ta, std::string_view tb) {
  try {
    const ComputeStringInt a(ta);
    check(ComputeStringInt::Trim(a.Body()) == a.Body());
    check(ComputeStringInt(a.Body()) == a);
    for (std::int64_t i = 0; i < a.Length(); ++i) {
      const int digit = a[i];
      check(digit >= 0 && digit <= 9);
    }
    // Zero has to count as positive for this to hold when a is 0.
    check(a.Absolute().IsPositive());
    check(a.ToComputeStringFloat().Body() == a.Body());

    // Parsed only now, so a second text that throws still leaves the checks on a done.
    const ComputeStringInt b(tb);
    const ComputeStringInt sum = a + b;
    check(sum - b == a);
    const ComputeStringInt product = a * b;
    check((a < b) + (a == b) + (a > b) == 1);
    if (b != 0) {
      const ComputeStringInt q = a / b;
      const ComputeStringInt r = a % b;
      // Division must truncate toward zero: -7 / 2 gives q = -3 and r = -1. Flooring to q = -4, r
      // = 1 would pass here but fail the sign check below.
      check(q * b + r == a);
      check(r.Absolute() < b.Absolute());
      check(r == 0 || r.IsPositive() == a.IsPositive());
    }
    (void)product.Body();

    ComputeStringInt copy(a.Body());
    // Overwrites an object that already holds a value; anything left over from the old text would
    // show in the comparison.
    copy.setBody(tb);
    check(copy == b);
  } catch (const ComputeStringError&) {
  }
}

void fractions(std::string_view ta, std::string_view tb) {
  try {
    const ComputeStringFloat a(ta);
    check(ComputeStringFloat::Trim(a.Body()) == a.Body());
    check(ComputeStringFloat(a.Body()) == a);
    (void)a.DotIndex();
    (void)a.BodyNoDotNoSignal();
    check(a.IntPartLength() == static_cast<std::int64_t>(a.IntPart().size()));
    check(a.FloatPartLength() >= 0 && !a.FloatPart().empty());
    const ComputeStringInt whole = a.ToComputeStringInt();
    // Dropping the fraction may only move toward zero: -2.7 may become -2, not -3.
    check(whole.Absolute() <= a.Absolute());
    check(a.Absolute().IsPositive());

    const ComputeStringFloat b(tb);
    check((a + b) - b == a);
    const ComputeStringFloat product = a * b;
    check((a < b) + (a == b) + (a > b) == 1);
    if (b != 0) {
      const ComputeStringFloat q = a / b;
      // Truncation never moves away from zero.
      check((q * b).Absolute() <= a.Absolute());
      (void)q.FloatPart();
    }
    (void)product.FloatPart();

    ComputeStringFloat copy(a.Body());
    copy.setBody(tb);
    check(copy == b);
    (void)copy.DotIndex();
  } catch (const ComputeStringError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  if (size < 1) return 0;
  // Gives -2 to 61, so negative precisions are tried too; byte 65 gives -1. Setting it for every
  // input keeps a result independent of earlier inputs.
  ComputeStringFloat::setDividResaultPrecision(static_cast<std::int32_t>(data[0] % 64) - 2);
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = rest.find('\x01');
  const std::string_view a = rest.substr(0, cut);
  // Without a 0x01, cut + 1 would wrap to 0 and repeat the whole text, so b is left empty instead.
  // Later 0x01 bytes stay in b.
  const std::string_view b =
      cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  // Each call catches its own ComputeStringError, so texts rejected as integers still reach the
  // fraction checks.
  integers(a, b);
  fractions(a, b);
  return 0;
}
