#include "script/Registry.h"

#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "script/Class.h"
#include "script/ObjectBox.h"

namespace script {

namespace detail {
// Metatable key under which every published class keeps its ClassInfo.
char kClassField = 0;
// Registry key of the weak-valued table of live userdata by host address.
char kCacheKey = 0;
}  // namespace detail

namespace {

using detail::Accessor;
using detail::Box;
using detail::Overload;
using detail::OverloadSet;

ClassInfo* upInfo(lua_State* L, int i) {
  return static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(i)));
}

// arityMatched selects the message: argument types when several overloads fit the count, otherwise
// the count. For methods self is left out, so obj:f(1) has n == 2 but is reported as 1.
[[noreturn]] void noOverload(lua_State* L, const OverloadSet& s, int n, bool arityMatched) {
  std::string types;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) types += ", ";
    types += luaL_typename(L, i);
  }
  if (arityMatched)
    luaL_error(L, "no overload of '%s.%s' takes (%s)", s.owner.c_str(), s.name.c_str(),
               types.c_str());
  else
    luaL_error(L, "no overload of '%s.%s' takes %d arguments", s.owner.c_str(), s.name.c_str(),
               s.method ? n - 1 : n);
  std::abort();  // luaL_error does not return
}

int dispatch(lua_State* L) {
  auto* s = static_cast<OverloadSet*>(lua_touserdata(L, lua_upvalueindex(1)));
  const auto& list = s->list;
  // A lone overload is invoked without checking count or types, so its invoke function receives
  // whatever the script passed.
  if (list.size() == 1) return list[0].invoke(L, list[0].fn);
  const int n = lua_gettop(L);
  const Overload* pick = nullptr;
  int candidates = 0;
  // The first pass goes by count alone. With ranges 1..1 and 2..3, n == 2 leaves one candidate,
  // which runs without consulting match. Only when several fit does the second pass take the
  // first, in registration order, whose match accepts the stack.
  for (const Overload& o : list) {
    if (n >= o.minArgs && n <= o.maxArgs) {
      if (!pick) pick = &o;
      ++candidates;
    }
  }
  if (candidates > 1) {
    pick = nullptr;
    for (const Overload& o : list) {
      if (n >= o.minArgs && n <= o.maxArgs && o.match(L)) {
        pick = &o;
        break;
      }
    }
  }
  if (!pick) noOverload(L, *s, n, candidates > 1);
  return pick->invoke(L, pick->fn);
}

// Type(...) arrives with the class table first.
int dispatchCall(lua_State* L) {
  // Type(4, 5) arrives as (Type, 4, 5); dropping slot 1 keeps the class table out of the argument
  // count.
  lua_remove(L, 1);
  return dispatch(L);
}

// __unm and __len get their operand twice.
int dispatchUnary(lua_State* L) {
  // Without the cut, the repeated operand would make n 2 and miss an overload that takes one
  // argument.
  lua_settop(L, 1);
  return dispatch(L);
}

// Upvalues are the methods table, the getters table and the ClassInfo. Methods are looked up
// first, so a method hides a field of the same name. lua_gettable lets both lookups follow the
// chain into base tables. An unknown key reads as nil.
int objIndex(lua_State* L) {
  if (lua_type(L, 2) == LUA_TSTRING) {
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(2)) == LUA_TLIGHTUSERDATA) {
      auto* a = static_cast<Accessor*>(lua_touserdata(L, -1));
      lua_settop(L, 1);
      return a->invoke(L, a->fn);
    }
    lua_pushnil(L);
    return 1;
  }
  ClassInfo* info = upInfo(L, 3);
  if (info->indexGet.invoke && lua_type(L, 2) == LUA_TNUMBER) {
    lua_settop(L, 2);
    return info->indexGet.invoke(L, info->indexGet.fn);
  }
  lua_pushnil(L);
  return 1;
}

// The setters table decides whether a write is possible; the getters table is consulted only
// afterwards, to tell a read-only field from an unknown one. Unlike a read, a write to an unknown
// name raises.
int objNewIndex(lua_State* L) {
  ClassInfo* info = upInfo(L, 3);
  if (lua_type(L, 2) == LUA_TSTRING) {
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
      auto* a = static_cast<Accessor*>(lua_touserdata(L, -1));
      lua_settop(L, 3);
      lua_remove(L, 2);
      return a->invoke(L, a->fn);
    }
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    const bool known = lua_gettable(L, lua_upvalueindex(2)) != LUA_TNIL;
    lua_pop(L, 1);
    if (known)
      return luaL_error(L, "field '%s' of %s is read-only", lua_tostring(L, 2),
                        info->fullName.c_str());
    return luaL_error(L, "%s has no field '%s'", info->fullName.c_str(), lua_tostring(L, 2));
  }
  if (info->indexSet.invoke && lua_type(L, 2) == LUA_TNUMBER) {
    lua_settop(L, 3);
    return info->indexSet.invoke(L, info->indexSet.fn);
  }
  return luaL_error(L, "%s cannot be indexed by %s", info->fullName.c_str(), luaL_typename(L, 2));
}

// Only Ownership::Value boxes that still have a pointer destroy the host object; the shared and
// weak handles are merely given up. Lua frees the raw memory without running C++ destructors,
// hence the explicit destructor call.
int objGc(lua_State* L) {
  auto* b = static_cast<Box*>(lua_touserdata(L, 1));
  if (!b) return 0;
  if (b->mode == Ownership::Value && b->destroy && b->ptr) b->destroy(b->ptr);
  b->ptr = nullptr;
  b->destroy = nullptr;
  b->shared.reset();
  b->weak.reset();
  b->~Box();
  new (b) Box();  // a resurrected userdata stays harmless
  return 0;
}

int objToString(lua_State* L) {
  ClassInfo* info = upInfo(L, 1);
  auto* b = static_cast<Box*>(lua_touserdata(L, 1));
  const bool gone = !b || !b->ptr || (b->mode == Ownership::Weak && b->weak.expired());
  if (gone)
    lua_pushfstring(L, "%s: released", info->fullName.c_str());
  else
    lua_pushfstring(L, "%s: %p", info->fullName.c_str(), b->ptr);
  return 1;
}

// Search order after a miss in the class table: static getters, methods, then the class tables of
// the bases. That last lookup re-enters this function for the base and so climbs further; it is
// how static functions and constants, which are not chained, are inherited.
int classIndex(lua_State* L) {
  ClassInfo* info = upInfo(L, 2);
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  lua_pushvalue(L, 2);
  if (lua_gettable(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
    auto* a = static_cast<Accessor*>(lua_touserdata(L, -1));
    lua_settop(L, 0);
    return a->invoke(L, a->fn);
  }
  // Type.method(obj, ...) works as well as obj:method(...).
  lua_pushvalue(L, 2);
  if (lua_gettable(L, lua_upvalueindex(3)) != LUA_TNIL) return 1;
  lua_pop(L, 2);
  for (const ClassInfo::Base& b : info->bases) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, b.info->classTable);
    lua_pushvalue(L, 2);
    if (lua_gettable(L, -2) != LUA_TNIL) return 1;
    lua_pop(L, 2);
  }
  return 0;
}

// A static setter receives just the value, and a getter without a setter makes the write raise.
// Other keys are stored in the class table, so scripts can add their own entries to a class.
int classNewIndex(lua_State* L) {
  ClassInfo* info = upInfo(L, 3);
  if (lua_type(L, 2) == LUA_TSTRING) {
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
      auto* a = static_cast<Accessor*>(lua_touserdata(L, -1));
      lua_settop(L, 3);
      lua_remove(L, 1);
      lua_remove(L, 1);
      return a->invoke(L, a->fn);
    }
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    const bool known = lua_gettable(L, lua_upvalueindex(2)) != LUA_TNIL;
    lua_pop(L, 1);
    if (known)
      return luaL_error(L, "field '%s' of %s is read-only", lua_tostring(L, 2),
                        info->fullName.c_str());
  }
  lua_settop(L, 3);
  // The raw store bypasses __newindex, which would call this function again without end.
  lua_rawset(L, 1);
  return 0;
}

int newRef(lua_State* L) { return luaL_ref(L, LUA_REGISTRYINDEX); }

// Lets failed lookups in the derived table continue in the base table. The link is live: entries
// added to the base after chaining are found too.
void chainTables(lua_State* L, int derived, int base) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, derived);
  if (!lua_getmetatable(L, -1)) {
    lua_createtable(L, 0, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, base);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
  } else {
    lua_pop(L, 1);  // keeps the first base's chain
  }
  lua_pop(L, 1);
}

}  // namespace

// Depth-first search up the bases, converting the pointer at every step because a base subobject
// can sit at a different address. If Circle derives from Shape and Shape from Node, casting to
// Node applies Circle's upcast, then Shape's.
void* ClassInfo::cast(void* p, const void* target) const {
  if (key == target) return p;
  for (const Base& b : bases) {
    if (void* r = b.info->cast(b.upcast(p), target)) return r;
  }
  return nullptr;
}

namespace detail {

const char* opName(Op op) {
  switch (op) {
    case Op::Add:
      return "__add";
    case Op::Sub:
      return "__sub";
    case Op::Mul:
      return "__mul";
    case Op::Div:
      return "__div";
    case Op::Mod:
      return "__mod";
    case Op::Unm:
      return "__unm";
    case Op::Eq:
      return "__eq";
    case Op::Lt:
      return "__lt";
    case Op::Le:
      return "__le";
    case Op::ToString:
      return "__tostring";
    case Op::Len:
      return "__len";
    case Op::Concat:
      return "__concat";
  }
  return "__unknown";
}

const char* opText(Op op) {
  switch (op) {
    case Op::Add:
      return "a + b.";
    case Op::Sub:
      return "a - b.";
    case Op::Mul:
      return "a * b.";
    case Op::Div:
      return "a / b.";
    case Op::Mod:
      return "a % b.";
    case Op::Unm:
      return "-a.";
    case Op::Eq:
      return "a == b.";
    case Op::Lt:
      return "a < b.";
    case Op::Le:
      return "a <= b.";
    case Op::ToString:
      return "tostring(a).";
    case Op::Len:
      return "#a.";
    case Op::Concat:
      return "a .. b.";
  }
  return "";
}

void stackUnbalanced(lua_State*, int expected, int actual) {
  engine::Log::error("script binding left an unbalanced stack: expected top " +
                     std::to_string(expected) + ", found " + std::to_string(actual));
  std::abort();
}

}  // namespace detail

// Weak values keep the cache from holding userdata alive. Its key is the address of kCacheKey,
// which cannot collide with the integer keys luaL_ref hands out in the same registry.
Registry::Registry(lua_State* L) : L_(L) {
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &detail::kCacheKey);
}

Registry::~Registry() = default;

// Uses raw access so that a class table on the way does not run its metamethods. A step that is
// missing or holds a non-table is replaced by a new table. "ui.Menu" gives "ui" (start 0, dot 2)
// and "Menu" (start 3, dot 7); start then becomes 8, past the size of 7, and the loop ends with
// just the last table pushed.
void Registry::pushNamespace(std::string_view dotted) {
  lua_pushglobaltable(L_);
  std::size_t start = 0;
  while (start <= dotted.size()) {
    std::size_t dot = dotted.find('.', start);
    if (dot == std::string_view::npos) dot = dotted.size();
    std::string_view part = dotted.substr(start, dot - start);
    lua_pushlstring(L_, part.data(), part.size());
    if (lua_rawget(L_, -2) != LUA_TTABLE) {
      lua_pop(L_, 1);
      lua_newtable(L_);
      lua_pushlstring(L_, part.data(), part.size());
      lua_pushvalue(L_, -2);
      lua_rawset(L_, -4);
    }
    lua_remove(L_, -2);
    start = dot + 1;
  }
}

// The key alone identifies a class: a repeated declaration returns the existing ClassInfo and
// ignores the new name and global flag. Heap allocation keeps the pointers in order_ and in the
// closures valid when classes_ rehashes.
ClassInfo& Registry::declareClass(std::string_view fullName, const void* key, bool global) {
  if (auto it = classes_.find(key); it != classes_.end()) return *it->second;
  auto owned = std::make_unique<ClassInfo>();
  ClassInfo& info = *owned;
  info.fullName = std::string(fullName);
  info.key = key;
  info.global = global;
  classes_.emplace(key, std::move(owned));
  order_.push_back(&info);

  lua_State* L = L_;
  for (int* slot : {&info.methods_, &info.getters_, &info.setters_, &info.staticGetters_,
                    &info.staticSetters_}) {
    lua_newtable(L);
    *slot = newRef(L);
  }

  // The metatable of the class's userdata.
  lua_newtable(L);
  lua_pushlightuserdata(L, &info);
  lua_rawsetp(L, -2, &detail::kClassField);
  lua_pushlstring(L, fullName.data(), fullName.size());
  lua_setfield(L, -2, "__name");
  // Until the class has fields, properties or an indexer, lookups go straight to the
  // methods table, which the interpreter reads without a C call.
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.methods_);
  lua_setfield(L, -2, "__index");
  // The push order fixes the upvalue numbers objNewIndex relies on: setters 1, getters 2, info 3.
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.setters_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.getters_);
  lua_pushlightuserdata(L, &info);
  lua_pushcclosure(L, objNewIndex, 3);
  lua_setfield(L, -2, "__newindex");
  // Lua marks a userdata for finalization when its metatable is set, and only if __gc is already
  // there, so this must precede the first object.
  lua_pushcfunction(L, objGc);
  lua_setfield(L, -2, "__gc");
  lua_pushlightuserdata(L, &info);
  lua_pushcclosure(L, objToString, 1);
  lua_setfield(L, -2, "__tostring");
  info.metatable = newRef(L);

  // The class table scripts see.
  if (global)
    pushNamespace(fullName);
  else
    lua_newtable(L);
  lua_createtable(L, 0, 3);
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.staticGetters_);
  lua_pushlightuserdata(L, &info);
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.methods_);
  lua_pushcclosure(L, classIndex, 3);
  lua_setfield(L, -2, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.staticSetters_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.staticGetters_);
  lua_pushlightuserdata(L, &info);
  lua_pushcclosure(L, classNewIndex, 3);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, -2);
  info.classTable = newRef(L);
  return info;
}

EnumInfo& Registry::declareEnum(std::string_view fullName, const void* key) {
  if (auto it = enums_.find(key); it != enums_.end()) return *it->second;
  auto owned = std::make_unique<EnumInfo>();
  EnumInfo& info = *owned;
  info.fullName = std::string(fullName);
  info.key = key;
  enums_.emplace(key, std::move(owned));
  enumOrder_.push_back(&info);
  pushNamespace(fullName);
  lua_pop(L_, 1);
  return info;
}

ClassInfo* Registry::find(const void* key) const {
  auto it = classes_.find(key);
  return it == classes_.end() ? nullptr : it->second.get();
}

const EnumInfo* Registry::findEnum(const void* key) const {
  auto it = enums_.find(key);
  return it == enums_.end() ? nullptr : it->second.get();
}

// The cost of this layout: every lookup on an object of the class, methods included, is a C
// call (about 17 ns against 7 ns for a table __index). Stock Lua 5.4 offers nothing faster
// that still reaches host fields: a table __index (methods) whose own metatable holds the
// field function would find methods without a C call, but Lua hands that second-level
// function the methods table, not the object, so it cannot read the object's fields; and
// fields mirrored into Lua tables would go stale when the host changes them. Classes
// without fields, properties or an indexer keep the table __index.
void Registry::useIndexFunction(ClassInfo& cls) {
  if (cls.indexFunction) return;
  cls.indexFunction = true;
  lua_rawgeti(L_, LUA_REGISTRYINDEX, cls.metatable);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, cls.methods_);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, cls.getters_);
  lua_pushlightuserdata(L_, &cls);
  lua_pushcclosure(L_, objIndex, 3);
  lua_setfield(L_, -2, "__index");
  lua_pop(L_, 1);
}

// Derived classes must switch too, since a plain methods table would not reach inherited getters.
// Classes linked later are covered by addBase.
void Registry::needIndexFunction(ClassInfo& cls) {
  for (ClassInfo* c : order_) {
    if (derives(*c, cls)) useIndexFunction(*c);
  }
}

bool Registry::derives(const ClassInfo& c, const ClassInfo& base) {
  if (&c == &base) return true;
  for (const ClassInfo::Base& b : c.bases)
    if (derives(*b.info, base)) return true;
  return false;
}

void Registry::addBase(ClassInfo& cls, ClassInfo& base, void* (*upcast)(void*)) {
  cls.bases.push_back({&base, upcast});
  if (base.indexFunction) useIndexFunction(cls);
  chainTables(L_, cls.methods_, base.methods_);
  chainTables(L_, cls.getters_, base.getters_);
  chainTables(L_, cls.setters_, base.setters_);
  chainTables(L_, cls.staticGetters_, base.staticGetters_);
  chainTables(L_, cls.staticSetters_, base.staticSetters_);
  // Operators the derived class does not define itself come from the base.
  lua_rawgeti(L_, LUA_REGISTRYINDEX, cls.metatable);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, base.metatable);
  for (const auto& [name, set] : base.sets) {
    if (name.rfind("op:", 0) != 0) continue;
    const std::string meta = name.substr(3);
    // declareClass has already installed a default __tostring, so a nil test would block the
    // base's version; it is copied regardless. A class's own __tostring therefore has to be added
    // after its bases.
    if (lua_getfield(L_, -2, meta.c_str()) == LUA_TNIL || meta == "__tostring") {
      lua_pop(L_, 1);
      lua_getfield(L_, -1, meta.c_str());
      lua_setfield(L_, -3, meta.c_str());
      continue;
    }
    lua_pop(L_, 1);
  }
  lua_pop(L_, 2);
}

// The prefix keeps a static and a method of the same name in separate sets; kPrefix is indexed by
// MemberKind and must follow its order. Only the first overload of a name publishes a closure.
// Later ones are appended to the list that closure reads at call time.
void Registry::addFunction(ClassInfo& cls, MemberKind kind, std::string_view name,
                           detail::Overload o, FunctionDoc doc) {
  static const char* const kPrefix[] = {"new:", "m:", "s:", "op:"};
  const std::string key = kPrefix[static_cast<int>(kind)] + std::string(name);
  auto it = cls.sets.find(key);
  if (it == cls.sets.end()) {
    auto set = std::make_unique<OverloadSet>();
    set->name = std::string(name);
    set->owner = cls.fullName;
    set->method = kind == MemberKind::Method;
    OverloadSet* raw = set.get();
    cls.sets.emplace(key, std::move(set));
    const bool unary = kind == MemberKind::Operator && (name == "__unm" || name == "__len");
    lua_pushlightuserdata(L_, raw);
    lua_pushcclosure(L_, unary ? dispatchUnary : dispatch, 1);
    const std::string field(name);
    switch (kind) {
      case MemberKind::Method:
        lua_rawgeti(L_, LUA_REGISTRYINDEX, cls.methods_);
        break;
      case MemberKind::Static:
      case MemberKind::Constructor:
        lua_rawgeti(L_, LUA_REGISTRYINDEX, cls.classTable);
        break;
      case MemberKind::Operator:
        lua_rawgeti(L_, LUA_REGISTRYINDEX, cls.metatable);
        break;
    }
    lua_pushvalue(L_, -2);
    lua_setfield(L_, -2, field.c_str());
    lua_pop(L_, 2);
    if (kind == MemberKind::Constructor) {
      lua_rawgeti(L_, LUA_REGISTRYINDEX, cls.classTable);
      lua_getmetatable(L_, -1);
      lua_pushlightuserdata(L_, raw);
      lua_pushcclosure(L_, dispatchCall, 1);
      lua_setfield(L_, -2, "__call");
      lua_pop(L_, 2);
    }
    it = cls.sets.find(key);
  }
  it->second->list.push_back(o);
  switch (kind) {
    case MemberKind::Constructor:
      cls.constructors.push_back(std::move(doc));
      break;
    case MemberKind::Method:
      cls.methods.push_back(std::move(doc));
      break;
    case MemberKind::Static:
      cls.statics.push_back(std::move(doc));
      break;
    case MemberKind::Operator:
      cls.operators.push_back(std::move(doc));
      break;
  }
}

void Registry::addAccessor(ClassInfo& cls, std::string_view name, detail::Accessor get,
                           detail::Accessor set, FieldDoc doc) {
  if (!doc.isStatic) needIndexFunction(cls);
  const std::string field(name);
  const int getters = doc.isStatic ? cls.staticGetters_ : cls.getters_;
  const int setters = doc.isStatic ? cls.staticSetters_ : cls.setters_;
  for (auto [acc, table] : {std::pair{get, getters}, std::pair{set, setters}}) {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, table);
    if (acc.invoke) {
      // The table stores the Accessor's address, so it gets its own allocation: elements held
      // directly in the vector would move as it grows.
      cls.accessors.push_back(std::make_unique<Accessor>(acc));
      lua_pushlightuserdata(L_, cls.accessors.back().get());
    } else {
      lua_pushnil(L_);
    }
    lua_setfield(L_, -2, field.c_str());
    lua_pop(L_, 1);
  }
  cls.fields.push_back(std::move(doc));
}

void Registry::addConstant(ClassInfo& cls, std::string_view name, std::int64_t value, Doc doc) {
  const std::string field(name);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, cls.classTable);
  lua_pushinteger(L_, static_cast<lua_Integer>(value));
  lua_setfield(L_, -2, field.c_str());
  lua_pop(L_, 1);
  cls.constants.push_back({field, std::move(doc), value});
}

void Registry::addEnumValue(EnumInfo& e, std::string_view name, std::int64_t value, Doc doc) {
  const std::string field(name);
  // EnumInfo holds no table reference, so the table is found again by name for each value.
  pushNamespace(e.fullName);
  lua_pushinteger(L_, static_cast<lua_Integer>(value));
  lua_setfield(L_, -2, field.c_str());
  lua_pop(L_, 1);
  e.values.push_back({field, std::move(doc), value});
}

// objIndex and objNewIndex read these at call time, so they can change after the closures exist.
// An empty Accessor turns its direction off: a numeric read gives nil, a write raises.
void Registry::setIndexer(ClassInfo& cls, detail::Accessor get, detail::Accessor set) {
  needIndexFunction(cls);
  cls.indexGet = get;
  cls.indexSet = set;
}

}  // namespace script
