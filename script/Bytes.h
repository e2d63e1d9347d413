#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace script {

// A byte array; crosses to scripts as a Lua string, byte for byte.
struct Bytes {
  std::string data;

  Bytes() = default;
  explicit Bytes(std::string d) : data(std::move(d)) {}
  Bytes(const void* p, std::size_t n) : data(static_cast<const char*>(p), n) {}
  explicit Bytes(const std::vector<std::uint8_t>& v) : data(v.begin(), v.end()) {}

  std::size_t size() const { return data.size(); }
  std::vector<std::uint8_t> toVector() const { return {data.begin(), data.end()}; }
  bool operator==(const Bytes&) const = default;
};

}  // namespace script
