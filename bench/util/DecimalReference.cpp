/*
 * Multiplies and divides decimal digit texts by hand, one digit per array element with the most
 * significant first. The product adds up shifted rows in a single accumulator, while the quotient
 * comes from a running remainder that the two helpers compare and reduce. Both results may carry
 * leading zeros, which are stripped last.
 */
#include "bench/util/DecimalReference.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A text of zeros alone, or an empty one, becomes "0".
std::string stripZeros(std::string s) {
  const std::size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? "0" : s.substr(first);
}

// Compares the remainder digits rem[0..n) (most significant first, n == d.size()+1 with a
// possible leading 0) with the divisor d, aligned at the right.
bool notBelow(const std::vector<int>& rem, const std::vector<int>& d) {
  const std::size_t off = rem.size() - d.size();
  for (std::size_t i = 0; i < off; ++i)
    if (rem[i] != 0) return true;
  for (std::size_t i = 0; i < d.size(); ++i)
    if (rem[off + i] != d[i]) return rem[off + i] > d[i];
  // Equal values count as not below, so an exact fit is subtracted once more.
  return true;
}

void subtractInPlace(std::vector<int>& rem, const std::vector<int>& d) {
  const std::size_t off = rem.size() - d.size();
  int borrow = 0;
  for (std::size_t i = rem.size(); i-- > 0;) {
    // A negative digit borrows ten from its left neighbour: 0 - 7 becomes 3 with a borrow of 1.
    // rem must be at least d, or the last borrow would be lost.
    int v = rem[i] - borrow - (i >= off ? d[i - off] : 0);
    borrow = v < 0 ? 1 : 0;
    rem[i] = v + 10 * borrow;
  }
}

}  // namespace

std::string DecimalReference::multiply(const std::string& a, const std::string& b) {
  std::vector<std::uint32_t> acc(a.size() + b.size(), 0);
  for (std::size_t j = b.size(); j-- > 0;) {
    const auto db = static_cast<std::uint32_t>(b[j] - '0');
    std::uint32_t carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
      // At most 9 + 81 + 9 = 99, so the carry is always a single digit.
      const std::uint32_t v = acc[i + j + 1] + db * static_cast<std::uint32_t>(a[i] - '0') + carry;
      acc[i + j + 1] = v % 10;
      carry = v / 10;
    }
    // Earlier rows wrote only to the right of j, so this cell is still 0 and the carry fits. For
    // 12 * 34 the rows leave 0048, then 0408.
    acc[j] += carry;
  }
  std::string out;
  out.reserve(acc.size());
  for (std::uint32_t d : acc) out += static_cast<char>('0' + d);
  return stripZeros(std::move(out));
}

std::string DecimalReference::divide(const std::string& a, const std::string& b) {
  std::vector<int> d;
  d.reserve(b.size());
  for (char c : b) d.push_back(c - '0');
  // The running remainder holds one digit more than the divisor.
  std::vector<int> rem(d.size() + 1, 0);
  std::string quotient;
  quotient.reserve(a.size());
  for (char c : a) {
    // Shift the next digit of a in.
    for (std::size_t i = 0; i + 1 < rem.size(); ++i) rem[i] = rem[i + 1];
    // The remainder was below b before the shift, so the digit shifted out is 0 and q cannot
    // exceed 9. For 100 / 7 the digits are 0, 1 and 4, giving 14.
    rem.back() = c - '0';
    int q = 0;
    while (notBelow(rem, d)) {
      subtractInPlace(rem, d);
      ++q;
    }
    quotient += static_cast<char>('0' + q);
  }
  return stripZeros(std::move(quotient));
}
