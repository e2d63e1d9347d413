// Decimal arithmetic on GMP against a plain schoolbook loop over the digit texts, which is
// what computing digit by digit costs. Counters: ns_per_op (ours), naive_ns_per_op, and
// speedup = naive / ours (above 1 means ours is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "util/ComputeStringInt.h"

namespace {

using Sqrt::ComputeStringInt;
using Clock = std::chrono::steady_clock;

std::string randomDigits(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::string s;
  s += static_cast<char>('1' + rng() % 9);
  while (s.size() < n) s += static_cast<char>('0' + rng() % 10);
  return s;
}

// Digit-by-digit sum of two non-negative digit texts.
std::string naiveAdd(const std::string& a, const std::string& b) {
  std::string out(std::max(a.size(), b.size()) + 1, '0');
  int carry = 0;
  std::size_t i = a.size(), j = b.size(), k = out.size();
  while (k > 0) {
    int d = carry;
    if (i > 0) d += a[--i] - '0';
    if (j > 0) d += b[--j] - '0';
    out[--k] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  const std::size_t first = out.find_first_not_of('0');
  return first == std::string::npos ? "0" : out.substr(first);
}

// Schoolbook product: one partial product per digit of b, accumulated with carries.
std::string naiveMul(const std::string& a, const std::string& b) {
  std::vector<std::uint32_t> acc(a.size() + b.size(), 0);
  for (std::size_t j = b.size(); j-- > 0;) {
    const std::uint32_t db = static_cast<std::uint32_t>(b[j] - '0');
    std::uint32_t carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
      const std::uint32_t v = acc[i + j + 1] + db * static_cast<std::uint32_t>(a[i] - '0') + carry;
      acc[i + j + 1] = v % 10;
      carry = v / 10;
    }
    acc[j] += carry;
  }
  std::string out;
  out.reserve(acc.size());
  for (std::uint32_t d : acc) out += static_cast<char>('0' + d);
  const std::size_t first = out.find_first_not_of('0');
  return first == std::string::npos ? "0" : out.substr(first);
}

template <class F>
double nsPerCall(F&& f) {
  // Enough calls for at least 50 ms.
  std::int64_t calls = 1;
  for (;;) {
    const auto start = Clock::now();
    for (std::int64_t i = 0; i < calls; ++i) f();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (ns > 5e7) return ns / static_cast<double>(calls);
    calls *= 2;
  }
}

enum class Op { Add, Mul };
enum class Form { Text, Number };

template <Op op, Form form>
void BM_Decimal(benchmark::State& state) {
  const auto digits = static_cast<std::size_t>(state.range(0));
  const std::string a = randomDigits(digits, 1);
  const std::string b = randomDigits(digits, 2);
  const ComputeStringInt x(a);
  const ComputeStringInt y(b);

  const auto start = Clock::now();
  for (auto _ : state) {
    if constexpr (form == Form::Text) {
      // Texts in, text out: read both, compute, write the result.
      const ComputeStringInt r = op == Op::Add ? ComputeStringInt(a) + ComputeStringInt(b)
                                               : ComputeStringInt(a) * ComputeStringInt(b);
      benchmark::DoNotOptimize(r.Body().data());
    } else {
      // Numbers already made; the result's text is written only when someone reads it.
      const ComputeStringInt r = op == Op::Add ? x + y : x * y;
      benchmark::DoNotOptimize(&r);
    }
  }
  const double ours = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());

  const std::string expected = op == Op::Add ? naiveAdd(a, b) : naiveMul(a, b);
  if ((op == Op::Add ? (x + y) : (x * y)).Body() != expected) {
    state.SkipWithError("result differs from the schoolbook reference");
    return;
  }
  const double naive = nsPerCall([&] {
    std::string r = op == Op::Add ? naiveAdd(a, b) : naiveMul(a, b);
    benchmark::DoNotOptimize(r.data());
  });
  state.counters["ns_per_op"] = ours;
  state.counters["naive_ns_per_op"] = naive;
  state.counters["speedup"] = naive / ours;
}

BENCHMARK(BM_Decimal<Op::Add, Form::Text>)->Name("add_text")->Arg(20)->Arg(100)->Arg(1000);
BENCHMARK(BM_Decimal<Op::Add, Form::Number>)->Name("add_number")->Arg(20)->Arg(100)->Arg(1000);
BENCHMARK(BM_Decimal<Op::Mul, Form::Text>)->Name("mul_text")->Arg(20)->Arg(100)->Arg(1000);
BENCHMARK(BM_Decimal<Op::Mul, Form::Number>)->Name("mul_number")->Arg(20)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
