#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "script/Ref.h"

namespace script {

class Value;

// A script table held by the host and passed back unchanged. Reads are raw (no
// metamethods), so they never raise.
class TableRef {
 public:
  TableRef() = default;
  explicit TableRef(std::shared_ptr<detail::Ref> ref) : ref_(std::move(ref)) {}

  explicit operator bool() const { return ref_ && ref_->state(); }
  bool empty() const { return !*this; }

  // Text for strings and numbers; empty for anything else or a missing key.
  std::optional<std::string> text(std::string_view key) const;
  // Lua truthiness; false for a missing key.
  bool boolean(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<std::int64_t> integer(std::string_view key) const;
  Value get(std::string_view key) const;
  Value at(std::int64_t index) const;  // 1-based, like the script sees it
  void set(std::string_view key, const Value& v) const;
  std::size_t length() const;

  // True when both refer to the same table.
  bool sameAs(const TableRef& other) const;

  void push(lua_State* L) const;
  const std::shared_ptr<detail::Ref>& ref() const { return ref_; }
  // The table at `idx`; an empty handle for nil. Any other type raises a Lua error.
  static TableRef fromStack(lua_State* L, int idx);

 private:
  // Pushes the table and the key; returns the state or null when empty.
  lua_State* pushField(std::string_view key) const;

  std::shared_ptr<detail::Ref> ref_;
};

}  // namespace script
