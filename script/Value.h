#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "script/Bytes.h"
#include "script/TableRef.h"

namespace script {

class FunctionRef;

// A boxed script value for the dynamic call form and for call results.
class Value {
 public:
  enum class Kind { Nil, Bool, Integer, Number, Text, Object, Table, Function };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : kind_(Kind::Bool), i_(b) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) Value(T v)
      : kind_(Kind::Integer), i_(static_cast<std::int64_t>(v)) {}
  template <std::floating_point T>
  Value(T v) : kind_(Kind::Number), n_(static_cast<double>(v)) {}
  Value(std::string s) : kind_(Kind::Text), s_(std::move(s)) {}
  Value(const char* s) : kind_(Kind::Text), s_(s) {}
  Value(const Bytes& b) : kind_(Kind::Text), s_(b.data) {}
  Value(const TableRef& t);
  Value(const FunctionRef& f);

  // Any host value the binding layer can push (a published class, a view...).
  template <class T>
  static Value object(T v);

  Kind kind() const { return kind_; }
  bool isNil() const { return kind_ == Kind::Nil; }
  // Strings as they are, numbers as the script prints them, booleans as true/false.
  std::optional<std::string> text() const;
  std::optional<double> number() const;
  std::optional<std::int64_t> integer() const;
  // Lua truthiness.
  bool boolean() const { return kind_ == Kind::Bool ? i_ != 0 : kind_ != Kind::Nil; }
  TableRef table() const;
  FunctionRef function() const;

  void push(lua_State* L) const;
  static Value fromStack(lua_State* L, int idx);

 private:
  Kind kind_ = Kind::Nil;
  std::int64_t i_ = 0;
  double n_ = 0;
  std::string s_;
  std::shared_ptr<detail::Ref> ref_;                       // tables, functions, script objects
  std::shared_ptr<std::function<void(lua_State*)>> push_;  // host objects
};

}  // namespace script
