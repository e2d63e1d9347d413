/*
 * Copies data between Lua tables and protobuf messages using only descriptors, so it works for
 * types loaded at run time. In both Encoder and Decoder, message() walks the fields of one level,
 * hands maps to map() and single items to value(), and value() calls message() again for a nested
 * message. Everything passes over the Lua stack: the Encoder's methods leave it as they found it,
 * while the Decoder's leave one new value on top. Encoder failures leave through luaL_error, with
 * the message possibly half filled.
 */
#include "net/PbCodec.h"

#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <limits>
#include <lua.hpp>
#include <string>

namespace pbuf = google::protobuf;

namespace {

// Protobuf's own parser stops at this depth; a table that contains itself would otherwise recurse
// until the C stack runs out.
constexpr int kMaxDepth = 100;

// The lead byte gives the sequence length and its first bits, and each continuation byte adds six
// more. E2 82 AC starts with 2, then gives 0x82 and finally 0x20AC. An empty string is valid, and
// so are embedded zero bytes.
bool validUtf8(const char* s, size_t n) {
  size_t i = 0;
  while (i < n) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the string must be refused before its missing bytes are
    // read.
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // A code point written in more bytes than it needs is refused: C0 80 decodes to 0, which is
    // below 0x80. So are values past 0x10FFFF and the surrogate range.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

class Encoder {
 public:
  Encoder(lua_State* L, const char* what) : L_(L), what_(what) {}

  // The outermost table has depth 0, so up to 100 levels may nest below it. The index is made
  // absolute first because the pushes below would shift a relative one.
  void message(int idx, pbuf::Message& msg, int depth) {
    idx = lua_absindex(L_, idx);
    const pbuf::Descriptor* d = msg.GetDescriptor();
    if (depth > kMaxDepth) {
      luaL_error(L_, "%s: %s nested more than %d deep", what_, d->full_name().c_str(), kMaxDepth);
    }
    // Covers this level's key and value plus what sequence() or map() pushes on top of them. A
    // nested message reserves its own slots.
    luaL_checkstack(L_, 6, "pb: nesting too deep");
    const pbuf::Reflection* r = msg.GetReflection();
    lua_pushnil(L_);
    while (lua_next(L_, idx) != 0) {
      // The type is tested before lua_tostring, which would turn a number key into a string in
      // place and confuse lua_next.
      if (lua_type(L_, -2) != LUA_TSTRING) {
        luaL_error(L_, "%s: %s: field names must be strings, got %s", what_, d->full_name().c_str(),
                   luaL_typename(L_, -2));
      }
      const char* key = lua_tostring(L_, -2);
      const pbuf::FieldDescriptor* f = d->FindFieldByName(key);
      if (f == nullptr) {
        luaL_error(L_, "%s: unknown field '%s' in %s", what_, key, d->full_name().c_str());
      }
      // Setting a second member would silently clear the first, and which one survived would
      // depend on the table's traversal order. The synthetic oneof behind a proto3 optional field
      // does not count here.
      if (const pbuf::OneofDescriptor* o = f->real_containing_oneof()) {
        const pbuf::FieldDescriptor* other = r->GetOneofFieldDescriptor(msg, o);
        if (other != nullptr && other != f) {
          luaL_error(L_, "%s: fields %s and %s are both in oneof %s", what_,
                     other->full_name().c_str(), f->full_name().c_str(), o->full_name().c_str());
        }
      }
      // Map fields also report is_repeated(), so this test has to come first.
      if (f->is_map()) {
        map(lua_gettop(L_), msg, f, depth);
      } else if (f->is_repeated()) {
        sequence(lua_gettop(L_), msg, f, depth);
      } else {
        value(lua_gettop(L_), msg, f, f, false, depth);
      }
      // Removes the value but keeps the key, from which lua_next finds the next pair.
      lua_pop(L_, 1);
    }
  }

 private:
  // Takes the field to be named in the error, so a bad map key or value is reported under the map
  // field the script wrote.
  [[noreturn]] void wrongType(int idx, const pbuf::FieldDescriptor* named, const char* expected) {
    luaL_error(L_, "%s: field %s: expected %s, got %s", what_, named->full_name().c_str(), expected,
               luaL_typename(L_, idx));
    __builtin_unreachable();  // luaL_error does not return
  }

  void needTable(int idx, const pbuf::FieldDescriptor* f, const char* expected) {
    if (lua_type(L_, idx) != LUA_TTABLE) wrongType(idx, f, expected);
  }

  // Two passes are needed because the raw length of a table with holes is ambiguous. For keys 1, 2
  // and 4 it may be 2 or 4: with 2, the key scan rejects key 4; with 4, the second pass finds nil
  // at 3. An empty table adds nothing.
  void sequence(int idx, pbuf::Message& msg, const pbuf::FieldDescriptor* f, int depth) {
    needTable(idx, f, "table (sequence)");
    lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L_, idx));
    // Keys other than 1..n would be dropped without a word.
    lua_pushnil(L_);
    while (lua_next(L_, idx) != 0) {
      lua_pop(L_, 1);
      int isInt = 0;
      lua_Integer k = lua_tointegerx(L_, -1, &isInt);
      // The explicit type test is needed because lua_tointegerx would also accept a string key
      // such as "1".
      if (lua_type(L_, -1) != LUA_TNUMBER || !isInt || k < 1 || k > n) {
        luaL_error(L_, "%s: field %s: expected a sequence 1..n, found key %s", what_,
                   f->full_name().c_str(), luaL_tolstring(L_, -1, nullptr));
      }
    }
    for (lua_Integer i = 1; i <= n; ++i) {
      if (lua_rawgeti(L_, idx, i) == LUA_TNIL) {
        luaL_error(L_, "%s: field %s: expected a sequence 1..n, found nil at %I", what_,
                   f->full_name().c_str(), i);
      }
      value(lua_gettop(L_), msg, f, f, true, depth);
      lua_pop(L_, 1);
    }
  }

  // On the wire a map is a repeated message with a key and a value field, so each Lua pair becomes
  // one added entry. The key is written straight from its stack slot; value() checks its type
  // before reading it, so it is not converted while lua_next still needs it.
  void map(int idx, pbuf::Message& msg, const pbuf::FieldDescriptor* f, int depth) {
    needTable(idx, f, "table (map)");
    const pbuf::Reflection* r = msg.GetReflection();
    const pbuf::FieldDescriptor* keyField = f->message_type()->map_key();
    const pbuf::FieldDescriptor* valueField = f->message_type()->map_value();
    lua_pushnil(L_);
    while (lua_next(L_, idx) != 0) {
      int top = lua_gettop(L_);
      pbuf::Message* entry = r->AddMessage(&msg, f);
      value(top - 1, *entry, keyField, f, false, depth);
      value(top, *entry, valueField, f, false, depth);
      lua_pop(L_, 1);
    }
  }

  // Accepts a float with an integral value, so 3.0 gives 3 while 3.5 is an error. The string "3"
  // is refused by the type test, although lua_tointegerx would convert it. Both bounds are
  // inclusive.
  lua_Integer integer(int idx, const pbuf::FieldDescriptor* named, lua_Integer lo, lua_Integer hi) {
    if (lua_type(L_, idx) != LUA_TNUMBER) wrongType(idx, named, "integer");
    int ok = 0;
    lua_Integer v = lua_tointegerx(L_, idx, &ok);
    if (!ok) {
      luaL_error(L_, "%s: field %s: expected integer, got %s", what_, named->full_name().c_str(),
                 luaL_tolstring(L_, idx, nullptr));
    }
    if (v < lo || v > hi) {
      luaL_error(L_, "%s: field %s: %I out of range", what_, named->full_name().c_str(), v);
    }
    return v;
  }

  // Writes the Lua value at `idx` into field `f` of `msg` (appending when `add`); errors name
  // `named`, which differs from `f` for map keys and values.
  void value(int idx, pbuf::Message& msg, const pbuf::FieldDescriptor* f,
             const pbuf::FieldDescriptor* named, bool add, int depth) {
    const pbuf::Reflection* r = msg.GetReflection();
    constexpr lua_Integer kMin = std::numeric_limits<lua_Integer>::min();
    constexpr lua_Integer kMax = std::numeric_limits<lua_Integer>::max();
    switch (f->cpp_type()) {
      case pbuf::FieldDescriptor::CPPTYPE_INT32: {
        auto v = static_cast<int32_t>(integer(idx, named, INT32_MIN, INT32_MAX));
        add ? r->AddInt32(&msg, f, v) : r->SetInt32(&msg, f, v);
        break;
      }
      case pbuf::FieldDescriptor::CPPTYPE_UINT32: {
        // 4294967295 is accepted and -1 is refused, unlike the 64-bit unsigned case, where
        // negative numbers have a meaning.
        auto v = static_cast<uint32_t>(integer(idx, named, 0, UINT32_MAX));
        add ? r->AddUInt32(&msg, f, v) : r->SetUInt32(&msg, f, v);
        break;
      }
      case pbuf::FieldDescriptor::CPPTYPE_INT64: {
        auto v = static_cast<int64_t>(integer(idx, named, kMin, kMax));
        add ? r->AddInt64(&msg, f, v) : r->SetInt64(&msg, f, v);
        break;
      }
      case pbuf::FieldDescriptor::CPPTYPE_UINT64: {
        // The full signed range is allowed because the cast keeps the bits: -1 is sent as
        // 18446744073709551615.
        auto v = static_cast<uint64_t>(integer(idx, named, kMin, kMax));
        add ? r->AddUInt64(&msg, f, v) : r->SetUInt64(&msg, f, v);
        break;
      }
      case pbuf::FieldDescriptor::CPPTYPE_DOUBLE:
      case pbuf::FieldDescriptor::CPPTYPE_FLOAT: {
        if (lua_type(L_, idx) != LUA_TNUMBER) wrongType(idx, named, "number");
        double v = static_cast<double>(lua_tonumber(L_, idx));
        if (f->cpp_type() == pbuf::FieldDescriptor::CPPTYPE_DOUBLE) {
          add ? r->AddDouble(&msg, f, v) : r->SetDouble(&msg, f, v);
        } else {
          // Narrowing loses digits: 0.1 written to a float field decodes as about 0.10000000149.
          auto fv = static_cast<float>(v);
          add ? r->AddFloat(&msg, f, fv) : r->SetFloat(&msg, f, fv);
        }
        break;
      }
      case pbuf::FieldDescriptor::CPPTYPE_BOOL: {
        if (lua_type(L_, idx) != LUA_TBOOLEAN) wrongType(idx, named, "boolean");
        bool v = lua_toboolean(L_, idx) != 0;
        add ? r->AddBool(&msg, f, v) : r->SetBool(&msg, f, v);
        break;
      }
      case pbuf::FieldDescriptor::CPPTYPE_STRING: {
        if (lua_type(L_, idx) != LUA_TSTRING) wrongType(idx, named, "string");
        size_t n = 0;
        const char* s = lua_tolstring(L_, idx, &n);
        // Parsers reject a proto3 string that is not UTF-8, so refuse to send one.
        if (f->type() == pbuf::FieldDescriptor::TYPE_STRING &&
            f->file()->syntax() == pbuf::FileDescriptor::SYNTAX_PROTO3 && !validUtf8(s, n)) {
          luaL_error(L_, "%s: field %s: string is not valid UTF-8", what_,
                     named->full_name().c_str());
        }
        // The explicit length keeps zero bytes inside the string, which bytes fields may hold.
        std::string v(s, n);
        add ? r->AddString(&msg, f, std::move(v)) : r->SetString(&msg, f, std::move(v));
        break;
      }
      case pbuf::FieldDescriptor::CPPTYPE_ENUM: {
        const pbuf::EnumDescriptor* e = f->enum_type();
        int number = 0;
        // A string is looked up only as a name, so "2" is not taken as the number 2.
        if (lua_type(L_, idx) == LUA_TSTRING) {
          const pbuf::EnumValueDescriptor* ev = e->FindValueByName(lua_tostring(L_, idx));
          if (ev == nullptr) {
            luaL_error(L_, "%s: field %s: '%s' is not a value of %s", what_,
                       named->full_name().c_str(), lua_tostring(L_, idx), e->full_name().c_str());
          }
          number = ev->number();
        } else if (lua_type(L_, idx) == LUA_TNUMBER) {
          number = static_cast<int>(integer(idx, named, INT32_MIN, INT32_MAX));
          // proto2 enums are closed: a receiver would move an undefined number to unknown fields.
          if (e->file()->syntax() != pbuf::FileDescriptor::SYNTAX_PROTO3 &&
              e->FindValueByNumber(number) == nullptr) {
            luaL_error(L_, "%s: field %s: %d is not a value of %s", what_,
                       named->full_name().c_str(), number, e->full_name().c_str());
          }
        } else {
          wrongType(idx, named, "enum name or number");
        }
        add ? r->AddEnumValue(&msg, f, number) : r->SetEnumValue(&msg, f, number);
        break;
      }
      case pbuf::FieldDescriptor::CPPTYPE_MESSAGE: {
        if (lua_type(L_, idx) != LUA_TTABLE) wrongType(idx, named, "table");
        // MutableMessage marks the field as present even if the Lua table is empty, so {} and a
        // missing key encode differently.
        pbuf::Message* sub = add ? r->AddMessage(&msg, f) : r->MutableMessage(&msg, f);
        message(idx, *sub, depth + 1);
        break;
      }
    }
  }

  lua_State* L_;
  const char* what_;
};

// Holds the options by reference, so they must outlive the decoder; toTable uses it within a
// single call.
class Decoder {
 public:
  Decoder(lua_State* L, const PbCodec::DecodeOptions& o) : L_(L), o_(o) {}

  // ListFields yields only the fields that are set. With defaults on, a first pass fills in the
  // others, and the second pass then overwrites the entries that have real values.
  void message(const pbuf::Message& msg, int depth) {
    luaL_checkstack(L_, 6, "pb: nesting too deep");
    const pbuf::Descriptor* d = msg.GetDescriptor();
    const pbuf::Reflection* r = msg.GetReflection();
    std::vector<const pbuf::FieldDescriptor*> fields;
    r->ListFields(msg, &fields);
    lua_createtable(L_, 0, static_cast<int>(fields.size()));
    if (o_.defaults) {
      for (int i = 0; i < d->field_count(); ++i) {
        const pbuf::FieldDescriptor* f = d->field(i);
        // Also skips proto3 optional fields, which sit in a synthetic oneof, so an unset one stays
        // absent rather than looking as if it had been sent.
        if (f->containing_oneof() != nullptr) continue;
        if (f->is_repeated()) {
          // Covers maps as well, since they count as repeated; a filled one is replaced in the
          // second pass.
          lua_newtable(L_);
        } else if (f->cpp_type() != pbuf::FieldDescriptor::CPPTYPE_MESSAGE) {
          // Reading an unset scalar returns its default, including one declared in a proto2 file.
          value(msg, f, -1, depth);
        } else {
          // Filling in absent messages would never end for a type that contains itself.
          continue;
        }
        lua_setfield(L_, -2, f->name().c_str());
      }
    }
    for (const pbuf::FieldDescriptor* f : fields) {
      if (f->is_map()) {
        map(msg, f, depth);
      } else if (f->is_repeated()) {
        int n = r->FieldSize(msg, f);
        lua_createtable(L_, n, 0);
        for (int i = 0; i < n; ++i) {
          value(msg, f, i, depth);
          // Protobuf counts elements from 0 and Lua from 1.
          lua_rawseti(L_, -2, i + 1);
        }
      } else {
        value(msg, f, -1, depth);
      }
      lua_setfield(L_, -2, f->name().c_str());
    }
  }

 private:
  // Reads the map as its list of entries. The key is pushed before the value, as lua_rawset
  // expects; if two entries shared a key, the later one would win.
  void map(const pbuf::Message& msg, const pbuf::FieldDescriptor* f, int depth) {
    const pbuf::Reflection* r = msg.GetReflection();
    const pbuf::FieldDescriptor* keyField = f->message_type()->map_key();
    const pbuf::FieldDescriptor* valueField = f->message_type()->map_value();
    int n = r->FieldSize(msg, f);
    lua_createtable(L_, 0, n);
    for (int i = 0; i < n; ++i) {
      const pbuf::Message& entry = r->GetRepeatedMessage(msg, f, i);
      value(entry, keyField, -1, depth);
      value(entry, valueField, -1, depth);
      lua_rawset(L_, -3);
    }
  }

  // Pushes field `f` of `msg`: element `i` of a repeated field, or the singular value when i < 0.
  void value(const pbuf::Message& msg, const pbuf::FieldDescriptor* f, int i, int depth) {
    const pbuf::Reflection* r = msg.GetReflection();
    bool rep = i >= 0;
    switch (f->cpp_type()) {
      case pbuf::FieldDescriptor::CPPTYPE_INT32:
        lua_pushinteger(L_, rep ? r->GetRepeatedInt32(msg, f, i) : r->GetInt32(msg, f));
        break;
      case pbuf::FieldDescriptor::CPPTYPE_UINT32:
        lua_pushinteger(L_, rep ? r->GetRepeatedUInt32(msg, f, i) : r->GetUInt32(msg, f));
        break;
      case pbuf::FieldDescriptor::CPPTYPE_INT64:
        lua_pushinteger(L_, rep ? r->GetRepeatedInt64(msg, f, i) : r->GetInt64(msg, f));
        break;
      case pbuf::FieldDescriptor::CPPTYPE_UINT64:
        // Mirrors the encoder's cast: values above 2^63-1 become negative, and
        // 18446744073709551615 becomes -1.
        lua_pushinteger(L_, static_cast<lua_Integer>(rep ? r->GetRepeatedUInt64(msg, f, i)
                                                         : r->GetUInt64(msg, f)));
        break;
      case pbuf::FieldDescriptor::CPPTYPE_DOUBLE:
        lua_pushnumber(L_, rep ? r->GetRepeatedDouble(msg, f, i) : r->GetDouble(msg, f));
        break;
      case pbuf::FieldDescriptor::CPPTYPE_FLOAT:
        lua_pushnumber(L_, rep ? r->GetRepeatedFloat(msg, f, i) : r->GetFloat(msg, f));
        break;
      case pbuf::FieldDescriptor::CPPTYPE_BOOL:
        lua_pushboolean(L_, rep ? r->GetRepeatedBool(msg, f, i) : r->GetBool(msg, f));
        break;
      case pbuf::FieldDescriptor::CPPTYPE_STRING: {
        // Reflection may build the string here when the field is not stored as a std::string, so
        // scratch must live until lua_pushlstring has copied the bytes.
        std::string scratch;
        const std::string& s = rep ? r->GetRepeatedStringReference(msg, f, i, &scratch)
                                   : r->GetStringReference(msg, f, &scratch);
        lua_pushlstring(L_, s.data(), s.size());
        break;
      }
      case pbuf::FieldDescriptor::CPPTYPE_ENUM: {
        int number = rep ? r->GetRepeatedEnumValue(msg, f, i) : r->GetEnumValue(msg, f);
        // A null result sends both cases to the number branch: numbers were requested, or the enum
        // has no such value. When several names share a number, the first one declared is
        // returned.
        const pbuf::EnumValueDescriptor* ev =
            o_.enumNumbers ? nullptr : f->enum_type()->FindValueByNumber(number);
        if (ev != nullptr) {
          lua_pushlstring(L_, ev->name().data(), ev->name().size());
        } else {
          lua_pushinteger(L_, number);
        }
        break;
      }
      case pbuf::FieldDescriptor::CPPTYPE_MESSAGE:
        message(rep ? r->GetRepeatedMessage(msg, f, i) : r->GetMessage(msg, f), depth + 1);
        break;
    }
  }

  lua_State* L_;
  const PbCodec::DecodeOptions& o_;
};

}  // namespace

// Expects an empty message: repeated fields are appended to, and a oneof member already set would
// clash with a different one in the table.
void PbCodec::fromTable(lua_State* L, int idx, pbuf::Message& msg, const char* what) {
  Encoder(L, what).message(idx, msg, 0);
}

// Leaves the stack one higher, with the finished table on top.
void PbCodec::toTable(lua_State* L, const pbuf::Message& msg, const DecodeOptions& options) {
  Decoder(L, options).message(msg, 0);
}
