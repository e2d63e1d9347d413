#pragma once

#include <cstdint>
#include <lua.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace script {

class Registry;
using TypeNameFn = std::string (*)(const Registry&);

// A member's documentation: a sentence and, optionally, the parameter names.
struct Doc {
  std::string text;
  std::vector<std::string> params;

  Doc() = default;
  Doc(const char* t) : text(t) {}
  Doc(std::string t) : text(std::move(t)) {}
  Doc(std::string t, std::vector<std::string> p) : text(std::move(t)), params(std::move(p)) {}
};

struct FunctionDoc {
  std::string name;
  Doc doc;
  std::vector<TypeNameFn> params;
  std::vector<TypeNameFn> results;
};

struct FieldDoc {
  std::string name;
  Doc doc;
  TypeNameFn type = nullptr;
  bool readOnly = false;
  bool property = false;  // getter/setter functions rather than a data member
  bool isStatic = false;
};

struct ConstantDoc {
  std::string name;
  Doc doc;
  std::int64_t value = 0;
};

namespace detail {

using Invoke = int (*)(lua_State*, void* fn);
using Match = bool (*)(lua_State*);

struct Overload {
  Invoke invoke = nullptr;
  void* fn = nullptr;
  int minArgs = 0;  // counted on the stack, self included
  int maxArgs = 0;
  Match match = nullptr;
};

// Every overload of one name; dispatched by argument count, then by argument types.
struct OverloadSet {
  std::string name;
  std::string owner;
  bool method = false;  // arguments are counted without self in messages
  std::vector<Overload> list;
};

struct Accessor {
  Invoke invoke = nullptr;
  void* fn = nullptr;
};

struct Stored {
  virtual ~Stored() = default;
};
template <class F>
struct StoredFn final : Stored {
  explicit StoredFn(F fn) : f(std::move(fn)) {}
  F f;
};

}  // namespace detail

enum class MemberKind { Constructor, Method, Static, Operator };

// Metadata and script-side tables of one published class.
struct ClassInfo {
  struct Base {
    ClassInfo* info;
    void* (*upcast)(void*);
  };

  std::string fullName;
  Doc doc;
  const void* key = nullptr;
  bool global = true;  // reachable from the global table under fullName
  std::vector<Base> bases;
  std::vector<FunctionDoc> constructors, methods, statics, operators;
  std::vector<FieldDoc> fields;
  std::vector<ConstantDoc> constants;

  // The host pointer `p` of this class seen as class `target`; null when unrelated.
  void* cast(void* p, const void* target) const;

  // Script side.
  int metatable = LUA_NOREF;
  int classTable = LUA_NOREF;
  int methods_ = LUA_NOREF, getters_ = LUA_NOREF, setters_ = LUA_NOREF;
  int staticGetters_ = LUA_NOREF, staticSetters_ = LUA_NOREF;
  detail::Accessor indexGet, indexSet;  // integer keys (views)
  bool indexFunction = false;           // __index is a C function rather than the methods table
  std::map<std::string, std::unique_ptr<detail::OverloadSet>> sets;
  std::vector<std::unique_ptr<detail::Accessor>> accessors;
};

struct EnumInfo {
  std::string fullName;
  Doc doc;
  const void* key = nullptr;
  std::vector<ConstantDoc> values;
};

// The published surface of one runtime: metadata for the API reference and the
// tables that scripts see. Filled through Class<T> and Enum<E>.
class Registry {
 public:
  explicit Registry(lua_State* L);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  lua_State* state() const { return L_; }

  // The class for `key`, created and published on first declaration.
  ClassInfo& declareClass(std::string_view fullName, const void* key, bool global = true);
  EnumInfo& declareEnum(std::string_view fullName, const void* key);
  ClassInfo* find(const void* key) const;
  const EnumInfo* findEnum(const void* key) const;
  const std::vector<ClassInfo*>& classes() const { return order_; }
  const std::vector<EnumInfo*>& enums() const { return enumOrder_; }

  // Registration steps used by Class<T>.
  void addBase(ClassInfo& cls, ClassInfo& base, void* (*upcast)(void*));
  void addFunction(ClassInfo& cls, MemberKind kind, std::string_view name, detail::Overload o,
                   FunctionDoc doc);
  void addAccessor(ClassInfo& cls, std::string_view name, detail::Accessor get,
                   detail::Accessor set, FieldDoc doc);
  void addConstant(ClassInfo& cls, std::string_view name, std::int64_t value, Doc doc);
  void addEnumValue(EnumInfo& e, std::string_view name, std::int64_t value, Doc doc);
  void setIndexer(ClassInfo& cls, detail::Accessor get, detail::Accessor set);

  // Keeps a bound callable alive for the registry's lifetime; returns its address.
  template <class F>
  void* store(F f) {
    auto p = std::make_unique<detail::StoredFn<F>>(std::move(f));
    void* raw = p.get();
    stored_.push_back(std::move(p));
    return raw;
  }

  // Pushes the table at `dotted` from the global table, making missing steps.
  void pushNamespace(std::string_view dotted);

 private:
  void useIndexFunction(ClassInfo& cls);
  // Switches `cls` and every class derived from it to the C __index.
  void needIndexFunction(ClassInfo& cls);
  static bool derives(const ClassInfo& c, const ClassInfo& base);

  lua_State* L_;
  std::unordered_map<const void*, std::unique_ptr<ClassInfo>> classes_;
  std::vector<ClassInfo*> order_;
  std::unordered_map<const void*, std::unique_ptr<EnumInfo>> enums_;
  std::vector<EnumInfo*> enumOrder_;
  std::vector<std::unique_ptr<detail::Stored>> stored_;
};

}  // namespace script
