#pragma once

#include <string>

struct lua_State;

namespace pbtest {

// A Lua state with the "pb" module required as the global `pb`, and helpers for the tests:
// `same(a, b)` compares values deeply, `show(v)` prints one.
class PbLua {
 public:
  PbLua();
  ~PbLua();
  PbLua(const PbLua&) = delete;
  PbLua& operator=(const PbLua&) = delete;

  // Runs a chunk; "" when it succeeds, else the error message.
  std::string run(const std::string& chunk);
  // Runs a chunk that returns a string and hands it back ("<error: ...>" if it fails).
  std::string value(const std::string& chunk);
  void setString(const char* name, const std::string& bytes);
  // Loads a fixture descriptor set; true when pb.load accepted it.
  bool loadSet(const std::string& fixture);

  lua_State* state() const { return L_; }

  static std::string fixture(const std::string& name);

 private:
  lua_State* L_;
};

}  // namespace pbtest
