/*
 * Lets Lua load protobuf type descriptions at run time and convert tables to wire bytes and back.
 * Each Lua state has one pool, kept in its registry and bound to the library functions as their
 * first upvalue, so types loaded by one call are known to later ones. Encoding and decoding look
 * the type up there, build a message for that single call and leave the field work to PbCodec. The
 * functions run inside a wrapper that turns C++ exceptions into Lua errors.
 */
#include "net/PbModule.h"

#include <google/protobuf/stubs/logging.h>

#include <exception>
#include <lua.hpp>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "engine/Log.h"
#include "net/PbCodec.h"
#include "net/PbPool.h"

namespace {

// Registry key of the state's pool, so requiring the module again finds the same descriptors.
const char kPoolKey = 0;
constexpr const char* kPoolMeta = "lh.pb.pool";

// Works only in functions registered through open, which binds the pool as upvalue 1.
PbPool& poolOf(lua_State* L) {
  return **static_cast<std::unique_ptr<PbPool>*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// Runs only the destructor, because Lua owns and frees the userdata memory. A holder that is still
// empty is fine.
int poolGc(lua_State* L) {
  auto* holder = static_cast<std::unique_ptr<PbPool>*>(lua_touserdata(L, 1));
  holder->~unique_ptr();
  return 0;
}

// Library failures (protobuf's fatal checks, allocation) must not unwind through Lua as foreign
// exceptions; Lua's own errors pass through untouched.
template <int (*Fn)(lua_State*)>
int guarded(lua_State* L) {
  // Keeps the text beyond the catch block, so the exception object is gone before the Lua error is
  // raised.
  std::string failure;
  try {
    return Fn(L);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  return luaL_error(L, "pb: %s", failure.c_str());
}

// Returns true, or false and a message: a rejected description is logged and left to the script to
// handle, while a wrong argument type raises an error.
int load(lua_State* L) {
  size_t n = 0;
  const char* bytes = luaL_checklstring(L, 1, &n);
  std::string error = poolOf(L).load(std::string_view(bytes, n));
  if (error.empty()) {
    lua_pushboolean(L, 1);
    return 1;
  }
  engine::Log::warning("pb.load: " + error);
  lua_pushboolean(L, 0);
  lua_pushlstring(L, error.data(), error.size());
  return 2;
}

int encode(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  luaL_checktype(L, 2, LUA_TTABLE);
  const google::protobuf::Descriptor* type = poolOf(L).findMessage(name);
  if (type == nullptr) return luaL_error(L, "pb.encode: unknown type %s", name);
  std::unique_ptr<google::protobuf::Message> msg = poolOf(L).newMessage(type);
  PbCodec::fromTable(L, 2, *msg, "pb.encode");
  // Checked before serializing so that the error can name the absent fields; the partial
  // serializer below does not look for them.
  if (!msg->IsInitialized()) {
    return luaL_error(L, "pb.encode: %s is missing required fields: %s", name,
                      msg->InitializationErrorString().c_str());
  }
  std::string out;
  if (!msg->SerializePartialToString(&out)) {
    return luaL_error(L, "pb.encode: %s could not be serialized", name);
  }
  // The explicit length matters because wire bytes may contain zeros.
  lua_pushlstring(L, out.data(), out.size());
  return 1;
}

// Follows Lua truth: a missing key or false is off, anything else is on, even 0.
bool optionFlag(lua_State* L, int idx, const char* key) {
  lua_getfield(L, idx, key);
  bool on = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  return on;
}

int decode(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  size_t n = 0;
  const char* bytes = luaL_checklstring(L, 2, &n);
  PbCodec::DecodeOptions options;
  if (!lua_isnoneornil(L, 3)) {
    luaL_checktype(L, 3, LUA_TTABLE);
    options.enumNumbers = optionFlag(L, 3, "enum_numbers");
    options.defaults = optionFlag(L, 3, "defaults");
  }
  const google::protobuf::Descriptor* type = poolOf(L).findMessage(name);
  if (type == nullptr) return luaL_error(L, "pb.decode: unknown type %s", name);
  std::unique_ptr<google::protobuf::Message> msg = poolOf(L).newMessage(type);
  // The size test comes first because the parser takes an int, and a larger length would not
  // survive the cast. Parsing is partial, so missing required fields are caught by the last test
  // and give the same error as malformed bytes.
  if (n > static_cast<size_t>(INT32_MAX) ||
      !msg->ParsePartialFromArray(bytes, static_cast<int>(n)) || !msg->IsInitialized()) {
    return luaL_error(L, "pb.decode: invalid bytes for %s", name);
  }
  PbCodec::toTable(L, *msg, options);
  return 1;
}

int types(lua_State* L) {
  std::vector<std::string> names = poolOf(L).messageNames();
  lua_createtable(L, static_cast<int>(names.size()), 0);
  for (size_t i = 0; i < names.size(); ++i) {
    lua_pushlstring(L, names[i].data(), names[i].size());
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
  return 1;
}

// Expects the target table on top of the stack; once the value is pushed, the table is at -2.
void setString(lua_State* L, const char* key, const std::string& value) {
  lua_pushlstring(L, value.data(), value.size());
  lua_setfield(L, -2, key);
}

// Describes a message or an enum as a table, trying messages first. An unknown name gives nil
// rather than an error, so scripts can use it to test whether a type is loaded.
int type(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  PbPool& pool = poolOf(L);
  if (const google::protobuf::Descriptor* d = pool.findMessage(name)) {
    lua_createtable(L, 0, 3);
    setString(L, "name", d->full_name());
    setString(L, "kind", "message");
    lua_createtable(L, d->field_count(), 0);
    for (int i = 0; i < d->field_count(); ++i) {
      const google::protobuf::FieldDescriptor* f = d->field(i);
      lua_createtable(L, 0, 7);
      setString(L, "name", f->name());
      lua_pushinteger(L, f->number());
      lua_setfield(L, -2, "number");
      setString(L, "type", f->type_name());
      // A singular field without a required label, including a plain proto3 one, is reported as
      // "optional".
      setString(L, "label",
                f->is_repeated()   ? "repeated"
                : f->is_required() ? "required"
                                   : "optional");
      // Null for scalar fields, which therefore get no "type_name"; a field never has both a
      // message and an enum type.
      if (f->message_type() != nullptr) setString(L, "type_name", f->message_type()->full_name());
      if (f->enum_type() != nullptr) setString(L, "type_name", f->enum_type()->full_name());
      // Skips the synthetic oneof that protobuf wraps around a proto3 optional field.
      if (const auto* o = f->real_containing_oneof()) setString(L, "oneof", o->name());
      // Map fields are repeated entries underneath, so they carry the label "repeated" as well as
      // this flag.
      if (f->is_map()) {
        lua_pushboolean(L, 1);
        lua_setfield(L, -2, "map");
      }
      // The index follows declaration order, not the field number: a first field numbered 5 is
      // stored at 1.
      lua_rawseti(L, -2, i + 1);
    }
    lua_setfield(L, -2, "fields");
    return 1;
  }
  if (const google::protobuf::EnumDescriptor* e = pool.findEnum(name)) {
    lua_createtable(L, 0, 3);
    setString(L, "name", e->full_name());
    setString(L, "kind", "enum");
    lua_createtable(L, e->value_count(), 0);
    for (int i = 0; i < e->value_count(); ++i) {
      lua_createtable(L, 0, 2);
      setString(L, "name", e->value(i)->name());
      lua_pushinteger(L, e->value(i)->number());
      lua_setfield(L, -2, "number");
      lua_rawseti(L, -2, i + 1);
    }
    lua_setfield(L, -2, "values");
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

const luaL_Reg kFunctions[] = {
    {"load", guarded<load>},   {"encode", guarded<encode>}, {"decode", guarded<decode>},
    {"types", guarded<types>}, {"type", guarded<type>},     {nullptr, nullptr},
};

// Pushes this state's pool userdata, making it on first use.
void pushPool(lua_State* L) {
  // On a hit the pool is already on the stack; otherwise the nil found there is popped first.
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kPoolKey) == LUA_TUSERDATA) return;
  lua_pop(L, 1);
  void* mem = lua_newuserdatauv(L, sizeof(std::unique_ptr<PbPool>), 0);
  // Built empty before the metatable is attached, so the collector never runs poolGc on raw
  // memory.
  auto* holder = new (mem) std::unique_ptr<PbPool>();
  // Pushes the metatable whether it is new or not; __gc is set only the first time.
  if (luaL_newmetatable(L, kPoolMeta)) {
    lua_pushcfunction(L, poolGc);
    lua_setfield(L, -2, "__gc");
  }
  lua_setmetatable(L, -2);
  // The holder is collectable from here on, so a failed allocation below frees cleanly.
  *holder = std::make_unique<PbPool>();
  // The registry takes this copy, and the original stays on the stack for the caller.
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kPoolKey);
}

// libprotobuf reports some problems (such as invalid UTF-8 in a parsed string) on stderr; they
// belong in the engine log with everything else.
void forwardLibraryLog(google::protobuf::LogLevel level, const char*, int,
                       const std::string& text) {
  if (level == google::protobuf::LOGLEVEL_INFO) {
    engine::Log::info(text);
  } else if (level == google::protobuf::LOGLEVEL_WARNING) {
    engine::Log::warning(text);
  } else {
    engine::Log::error(text);
  }
}

int open(lua_State* L) {
  static std::once_flag logOnce;
  // The log handler belongs to the whole process, so further Lua states must not install it again.
  std::call_once(logOnce, [] { google::protobuf::SetLogHandler(forwardLibraryLog); });
  lua_createtable(L, 0, 5);
  pushPool(L);
  // Pops the pool and binds it to each function as upvalue 1, leaving just the library table to
  // return.
  luaL_setfuncs(L, kFunctions, 1);
  return 1;
}

}  // namespace

int luaopen_pb(lua_State* L) { return guarded<open>(L); }

// C linkage and default visibility keep the symbol findable under exactly the name PbLoader asks
// for.
extern "C" __attribute__((visibility("default"))) int lh_luaopen_pb(lua_State* L) {
  return luaopen_pb(L);
}
