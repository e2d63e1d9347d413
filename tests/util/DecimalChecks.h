#pragma once

// The checks the integer and the fractional decimal types share. Each test file keeps its own
// tables of cases; the way a case is run and judged lives here once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "util/ComputeStringError.h"

namespace decimaltest {

struct NormalForm {
  const char* text;
  const char* body;
};

struct Binary {
  std::string a;
  char op;  // + - * / %
  std::string b;
  std::string result;
};

struct Order {
  const char* a;
  const char* b;
  int order;  // sign of a - b
};

// The text is read into its normal form, by the constructor and by Trim alike.
template <class N>
void expectNormalForms(const std::vector<NormalForm>& cases) {
  for (const NormalForm& c : cases) {
    EXPECT_EQ(N(c.text).Body(), c.body) << "text [" << c.text << "]";
    EXPECT_EQ(N::Trim(c.text), c.body) << "text [" << c.text << "]";
  }
}

template <class N>
N apply(const N& a, char op, const N& b) {
  switch (op) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    case '/':
      return a / b;
    default:
      break;
  }
  if constexpr (requires { a % b; }) {
    if (op == '%') return a % b;
  }
  ADD_FAILURE() << "no operator " << op;
  return N();
}

template <class N>
void expectResults(const std::vector<Binary>& cases) {
  for (const Binary& c : cases) {
    const N a(c.a);
    const N b(c.b);
    EXPECT_EQ(apply(a, c.op, b).Body(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
  }
}

// All six comparisons agree with the order of the two values.
template <class N>
void expectOrders(const std::vector<Order>& cases) {
  for (const Order& c : cases) {
    const N a(c.a);
    const N b(c.b);
    EXPECT_EQ(a > b, c.order > 0) << c.a << " > " << c.b;
    EXPECT_EQ(a < b, c.order < 0) << c.a << " < " << c.b;
    EXPECT_EQ(a == b, c.order == 0) << c.a << " == " << c.b;
    EXPECT_EQ(a != b, c.order != 0) << c.a << " != " << c.b;
    EXPECT_EQ(a >= b, c.order >= 0) << c.a << " >= " << c.b;
    EXPECT_EQ(a <= b, c.order <= 0) << c.a << " <= " << c.b;
  }
}

// A text the type refuses: NotANumber with the whole text, a message naming the class and
// quoting the text (when it can be quoted), logged as it is raised; Trim refuses it too.
template <class N>
void expectRefusedByName(const std::string& text, const char* className) {
  lhtest::LogCapture log;
  try {
    N n(text);
    ADD_FAILURE() << "accepted [" << text << "] as " << n.Body();
  } catch (const Sqrt::NotANumber& e) {
    EXPECT_EQ(e.text(), text);
    const std::string what = e.what();
    EXPECT_NE(what.find(className), std::string::npos) << what;
    if (text.find('\0') == std::string::npos) {
      EXPECT_NE(what.find("\"" + text + "\""), std::string::npos) << what;
    }
    EXPECT_TRUE(log.has(what));
  }
  EXPECT_THROW(N::Trim(text), Sqrt::NotANumber) << text;
}

// `divide` divides by zero: DivideByZero with its fixed text, logged.
template <class Divide>
void expectDivideByZero(Divide&& divide, const std::string& label) {
  lhtest::LogCapture log;
  try {
    const auto r = divide();
    ADD_FAILURE() << label << " gave " << r.Body();
  } catch (const Sqrt::ComputeStringError& e) {
    EXPECT_NE(dynamic_cast<const Sqrt::DivideByZero*>(&e), nullptr) << label;
    EXPECT_STREQ(e.what(), "除零错误！");
    EXPECT_TRUE(log.has("除零错误！"));
  }
}

}  // namespace decimaltest
