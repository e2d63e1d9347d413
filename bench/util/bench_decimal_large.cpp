// Large decimal products and quotients, texts in and text out, against GMP's own mpz doing the
// same steps (read both texts, compute, write the text) and against digit-by-digit schoolbook
// arithmetic. Both sides are timed in the same run, interleaved.
// Counters: ns_per_op (ours), gmp_ns_per_op / naive_ns_per_op (the reference), and
// ratio_to_gmp = ours / GMP (at most 2 wanted) or speedup = naive / ours (at least 100 wanted).
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "bench/util/DecimalReference.h"
#include "util/ComputeStringInt.h"

namespace {

using Sqrt::ComputeStringInt;
using Clock = std::chrono::steady_clock;

enum class Op { Mul, Div };

// The seed fixes the sequence, so a given length and seed yield the same digits on every run and
// timings stay comparable.
std::string randomDigits(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::string s;
  // The first digit is drawn from 1 to 9, so the number really has n digits and a divisor made
  // here cannot be zero.
  s += static_cast<char>('1' + rng() % 9);
  while (s.size() < n) s += static_cast<char>('0' + rng() % 10);
  return s;
}

// Operands: n x n digits for a product, 2n / n digits for a quotient.
struct Operands {
  std::string a, b;
};
// Seeds 11 and 12 give the two operands different digits. For Div with n = 10000, a has 20000
// digits and b has 10000, so the quotient has 10000 or 10001.
Operands operands(Op op, std::size_t n) {
  return {randomDigits(op == Op::Mul ? n : 2 * n, 11), randomDigits(n, 12)};
}

// Parsing both texts and writing the result happen inside this call, so a timing of it covers the
// same three steps as GmpText::run.
std::string ours(Op op, const Operands& in) {
  const ComputeStringInt x(in.a);
  const ComputeStringInt y(in.b);
  const ComputeStringInt r = op == Op::Mul ? x * y : x / y;
  return r.ToString();
}

// Owns three mpz integers from construction to destruction and reuses them in each run, so their
// limb storage carries over between calls. Copying is deleted because a copied mpz_t would share
// its limbs and be cleared twice.
class GmpText {
 public:
  GmpText() {
    mpz_init(x_);
    mpz_init(y_);
    mpz_init(r_);
  }
  ~GmpText() {
    mpz_clear(x_);
    mpz_clear(y_);
    mpz_clear(r_);
  }
  GmpText(const GmpText&) = delete;
  GmpText& operator=(const GmpText&) = delete;

  std::string run(Op op, const Operands& in) {
    mpz_set_str(x_, in.a.c_str(), 10);
    mpz_set_str(y_, in.b.c_str(), 10);
    if (op == Op::Mul)
      mpz_mul(r_, x_, y_);
    else
      mpz_tdiv_q(r_, x_, y_);
    // mpz_sizeinbase leaves out the sign and may be one too high in base 10. The 2 extra
    // characters hold a possible minus and the terminating zero that mpz_get_str writes.
    std::string out(mpz_sizeinbase(r_, 10) + 2, '\0');
    mpz_get_str(out.data(), 10, r_);
    // Cuts the string at the terminator; without this the spare zero bytes would stay in it and
    // the comparison with ours() would fail.
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
  }

 private:
  mpz_t x_, y_, r_;
};

double nsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

template <Op op>
void BM_AgainstGmp(benchmark::State& state) {
  const Operands in = operands(op, static_cast<std::size_t>(state.range(0)));
  GmpText gmp;
  // Results are compared before any timing, so a wrong answer reports an error instead of a speed.
  if (ours(op, in) != gmp.run(op, in)) {
    state.SkipWithError("result differs from GMP");
    return;
  }
  double oursNs = 0, gmpNs = 0;
  // Each iteration times one call of either side, so drift in machine speed affects both alike.
  // The strings r and g are freed at the end of the iteration, outside both timed spans.
  for (auto _ : state) {
    auto t = Clock::now();
    std::string r = ours(op, in);
    benchmark::DoNotOptimize(r.data());
    oursNs += nsSince(t);
    t = Clock::now();
    std::string g = gmp.run(op, in);
    benchmark::DoNotOptimize(g.data());
    gmpNs += nsSince(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ns_per_op"] = oursNs / n;
  state.counters["gmp_ns_per_op"] = gmpNs / n;
  // Both totals cover the same number of iterations, so their quotient equals the ratio of the
  // averages: 30 ms against 20 ms gives 1.5.
  state.counters["ratio_to_gmp"] = oursNs / gmpNs;
}
BENCHMARK(BM_AgainstGmp<Op::Mul>)
    ->Name("mul_text_vs_gmp")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgainstGmp<Op::Div>)
    ->Name("div_text_vs_gmp")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

template <Op op>
void BM_AgainstSchoolbook(benchmark::State& state) {
  const Operands in = operands(op, static_cast<std::size_t>(state.range(0)));
  // Captures the operands by reference and is used for the check as well as the timing, so the
  // verified reference is the one measured.
  const auto naive = [&] {
    return op == Op::Mul ? DecimalReference::multiply(in.a, in.b)
                         : DecimalReference::divide(in.a, in.b);
  };
  if (ours(op, in) != naive()) {
    state.SkipWithError("result differs from the schoolbook reference");
    return;
  }
  double oursNs = 0, naiveNs = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    std::string r = ours(op, in);
    benchmark::DoNotOptimize(r.data());
    oursNs += nsSince(t);
    t = Clock::now();
    std::string s = naive();
    benchmark::DoNotOptimize(s.data());
    naiveNs += nsSince(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ns_per_op"] = oursNs / n;
  state.counters["naive_ns_per_op"] = naiveNs / n;
  state.counters["speedup"] = naiveNs / oursNs;
}
BENCHMARK(BM_AgainstSchoolbook<Op::Mul>)
    ->Name("mul_text_vs_schoolbook")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgainstSchoolbook<Op::Div>)
    ->Name("div_text_vs_schoolbook")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
