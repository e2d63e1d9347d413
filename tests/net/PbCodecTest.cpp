/*
 * Checks a Lua protobuf module from two sides: Lua chunks encode and decode tables within the
 * module, and libprotobuf's reflection reads or writes the same bytes through descriptors built at
 * run time. Most checks go through lua.run, which gives back an empty string on success and the
 * error text otherwise, so one string comparison covers both results and messages. Both fixtures
 * load game.desc before the test body, since the message types are looked up by name. Binary input
 * reaches Lua as globals, and the expected values are written as Lua tables.
 */
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/net/PbLua.h"
#include "tests/support/LogCapture.h"

namespace pbuf = google::protobuf;
using pbtest::PbLua;

namespace {

// gtest builds a new fixture for each test, so no Lua global or loaded type carries over. A failed
// ASSERT in SetUp keeps the test body from running.
class PbCodec : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(lua.loadSet("game.desc")); }
  PbLua lua;
};

// A null expected value means the decoded table must equal the input. It is set where decoding
// normalizes something, such as an enum number that comes back as a name.
struct RoundTrip {
  const char* label;
  const char* type;
  const char* input;     // Lua expression encoded
  const char* expected;  // Lua expression the decode must equal
};

TEST_F(PbCodec, TablesSurviveEncodeAndDecode) {
  // Lua integers are signed 64-bit, so the largest unsigned 64-bit value is written as -1 and
  // comes back as -1. A proto3 scalar without explicit presence is not sent when it is zero, so it
  // is missing after decoding, while maybe tracks presence and keeps its 0. Proto2 fields track
  // presence too, which is why id = 0 survives in legacy.Record.
  const RoundTrip cases[] = {
      {"scalar extremes", "game.Scalars",
       R"({i32 = -2147483648, i64 = math.mininteger, u32 = 4294967295, u64 = -1,
           s32 = 2147483647, s64 = math.maxinteger, f32 = 4294967295, f64 = -1,
           sf32 = -2147483648, sf64 = math.mininteger, fl = 1.5, db = math.pi, flag = true,
           text = "h\u{E9}llo \u{4F60}\u{597D}", blob = "\0\1\255", job = "MAGE"})",
       nullptr},
      {"floats given as integers come back as floats", "game.Scalars", "{fl = 3, db = -2}",
       "{fl = 3.0, db = -2.0}"},
      {"an integral float is accepted for an integer", "game.Scalars", "{i64 = 2.0^40}",
       "{i64 = 1099511627776}"},
      {"enum by number comes back as its name", "game.Scalars", "{job = 1}", "{job = 'WARRIOR'}"},
      {"zero scalars are not sent, explicit presence is kept", "game.Scalars",
       "{i32 = 0, text = '', flag = false, job = 'JOB_NONE', maybe = 0}", "{maybe = 0}"},
      {"nested, repeated, maps, oneof", "game.Player",
       R"({uid = 42, name = "Ann", bag = {{id = 1, count = 3}, {id = 2}},
           attrs = {str = 12, agi = -4}, slots = {[7] = {id = 70}, [-1] = {}},
           scores = {-1, 0, 5}, pos = {x = 0.5, y = -1.25}, email = "a@b.c",
           titles = {"MAGE", 0}, flags = {[true] = "y", [false] = ""},
           partner = {name = "Bob", partner = {uid = 3}},
           buffs = {{kind = 4, ends = 12.75}}})",
       R"({uid = 42, name = "Ann", bag = {{id = 1, count = 3}, {id = 2}},
           attrs = {str = 12, agi = -4}, slots = {[7] = {id = 70}, [-1] = {}},
           scores = {-1, 0, 5}, pos = {x = 0.5, y = -1.25}, email = "a@b.c",
           titles = {"MAGE", "JOB_NONE"}, flags = {[true] = "y", [false] = ""},
           partner = {name = "Bob", partner = {uid = 3}},
           buffs = {{kind = 4, ends = 12.75}}})"},
      {"empty repeated and map fields are absent", "game.Player", "{bag = {}, attrs = {}}", "{}"},
      {"proto2 required and optional", "legacy.Record", "{id = 0, color = 'RED', marks = {0, 0}}",
       "{id = 0, color = 'RED', marks = {0, 0}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // For the enum case this gives: local input = {job = 1}, then check(pb.decode('game.Scalars',
    // pb.encode('game.Scalars', input)), {job = 'WARRIOR'}). The type name stands in single quotes
    // and the input is pasted as source, so both must be valid Lua as they are.
    std::string chunk = std::string("local input = ") + c.input + "\ncheck(pb.decode('" + c.type +
                        "', pb.encode('" + c.type + "', input)), " +
                        (c.expected ? c.expected : "input") + ")";
    EXPECT_EQ(lua.run(chunk), "");
  }
}

// protoc --encode made these bytes from text format, independently of this module.
TEST_F(PbCodec, MatchesProtocReferenceBytes) {
  // The bytes go in as globals because they may hold zeros and quotes, which could not be pasted
  // into the chunk's source.
  lua.setString("LOGIN", PbLua::fixture("login.bin"));
  lua.setString("PLAYER", PbLua::fixture("player.bin"));
  EXPECT_EQ(lua.run(R"(
    local login = {account = "hero_01", token = "t0k\u{E9}n", server = -7, job = "MAGE",
                   tags = {"new", "vip"}, spawn = {x = 1.5, y = -2.25}, device = "\0\1\255",
                   stamp = math.mininteger}
    check(pb.decode("game.Login", LOGIN), login, "decode")
    -- No maps here, so the serialization order is fixed and the bytes must be identical.
    assert(pb.encode("game.Login", login) == LOGIN, "encoded bytes differ from protoc's")
  )"),
            "");
  // This message has map fields, whose order on the wire is not fixed, so it is only decoded and
  // never compared byte for byte.
  EXPECT_EQ(lua.run(R"(
    check(pb.decode("game.Player", PLAYER), {
      uid = math.maxinteger, name = "Ann", job = "WARRIOR",
      bag = {{id = 1, count = 3}, {id = 2}}, attrs = {str = 12, agi = -4},
      slots = {[7] = {id = 70, count = 1}}, scores = {-1, 2147483647, -2147483648},
      pos = {x = 0.5}, phone = -1, titles = {"MAGE", "JOB_NONE"},
      partner = {name = "Bob", partner = {uid = 3}}, flags = {[true] = "yes"},
      buffs = {{kind = 4, ends = 12.75}}})
  )"),
            "");
}

// A second, generated-code-free path through libprotobuf's reflection checks each field lands
// on the right wire type and number, which a round trip through this module alone cannot see.
class PbReflection : public PbCodec {
 protected:
  // The base SetUp loads the set into Lua; the rest loads the same file into a separate pool, so
  // both sides work from one schema. BuildFile returns null if an imported file is not in the pool
  // yet, so the set must list dependencies first.
  void SetUp() override {
    PbCodec::SetUp();
    pbuf::FileDescriptorSet set;
    ASSERT_TRUE(set.ParseFromString(PbLua::fixture("game.desc")));
    for (const auto& f : set.file()) ASSERT_NE(pool.BuildFile(f), nullptr);
  }
  // The type must exist in the pool, because the lookup result is used unchecked. The factory
  // keeps the prototype, while the caller owns the new message and must drop it before the
  // fixture's factory goes away.
  std::unique_ptr<pbuf::Message> make(const char* type) {
    const pbuf::Descriptor* d = pool.FindMessageTypeByName(type);
    return std::unique_ptr<pbuf::Message>(factory.GetPrototype(d)->New());
  }
  // Looks the name up in the message's own descriptor, so it also works for nested messages and
  // map entries. An unknown name gives null, which the reflection calls can't take.
  const pbuf::FieldDescriptor* field(const pbuf::Message& m, const char* name) {
    return m.GetDescriptor()->FindFieldByName(name);
  }
  // Declared before the factory, which points to it: members are destroyed in reverse order, so
  // the pool outlives the factory.
  pbuf::DescriptorPool pool;
  pbuf::DynamicMessageFactory factory{&pool};
};

TEST_F(PbReflection, ModuleBytesParseToTheSameFields) {
  std::string bytes = lua.value(R"(return pb.encode("game.Scalars", {
      i32 = -5, i64 = math.mininteger, u32 = 4000000000, u64 = -2, s32 = -6, s64 = -7,
      f32 = 8, f64 = 9, sf32 = -10, sf64 = -11, fl = 0.25, db = -1e300, flag = true,
      text = "t", blob = "\0b", job = "MAGE", maybe = 0}))");
  auto m = make("game.Scalars");
  // If encoding failed, bytes holds the Lua error in angle brackets, and printing it here shows
  // the cause.
  ASSERT_TRUE(m->ParseFromString(bytes)) << bytes;
  const pbuf::Reflection* r = m->GetReflection();
  EXPECT_EQ(r->GetInt32(*m, field(*m, "i32")), -5);
  EXPECT_EQ(r->GetInt64(*m, field(*m, "i64")), INT64_MIN);
  EXPECT_EQ(r->GetUInt32(*m, field(*m, "u32")), 4000000000u);
  // The input was -2, whose 64-bit pattern read as unsigned is 2^64 - 2. The module passes the
  // bits through instead of rejecting the sign, unlike u32, where a negative number is out of
  // range.
  EXPECT_EQ(r->GetUInt64(*m, field(*m, "u64")), UINT64_MAX - 1);
  EXPECT_EQ(r->GetInt32(*m, field(*m, "s32")), -6);
  EXPECT_EQ(r->GetInt64(*m, field(*m, "s64")), -7);
  EXPECT_EQ(r->GetUInt32(*m, field(*m, "f32")), 8u);
  EXPECT_EQ(r->GetUInt64(*m, field(*m, "f64")), 9u);
  EXPECT_EQ(r->GetInt32(*m, field(*m, "sf32")), -10);
  EXPECT_EQ(r->GetInt64(*m, field(*m, "sf64")), -11);
  EXPECT_EQ(r->GetFloat(*m, field(*m, "fl")), 0.25f);
  EXPECT_EQ(r->GetDouble(*m, field(*m, "db")), -1e300);
  EXPECT_TRUE(r->GetBool(*m, field(*m, "flag")));
  EXPECT_EQ(r->GetString(*m, field(*m, "text")), "t");
  EXPECT_EQ(r->GetString(*m, field(*m, "blob")), std::string("\0b", 2));
  EXPECT_EQ(r->GetEnumValue(*m, field(*m, "job")), 2);
  // The value is 0, so only the presence flag can tell a field that was sent from one left out.
  EXPECT_TRUE(r->HasField(*m, field(*m, "maybe")));
}

TEST_F(PbReflection, ReflectionBuiltMessageDecodes) {
  auto m = make("game.Player");
  const pbuf::Reflection* r = m->GetReflection();
  r->SetInt64(m.get(), field(*m, "uid"), INT64_MIN);
  r->SetEnumValue(m.get(), field(*m, "job"), 77);  // proto3 enums are open
  pbuf::Message* item = r->AddMessage(m.get(), field(*m, "bag"));
  item->GetReflection()->SetInt32(item, field(*item, "count"), 9);
  // Reflection treats a map as a repeated field of entry messages with a key and a value, so one
  // added entry becomes attrs.hp = 100 in Lua.
  pbuf::Message* entry = r->AddMessage(m.get(), field(*m, "attrs"));
  entry->GetReflection()->SetString(entry, field(*entry, "key"), "hp");
  entry->GetReflection()->SetInt32(entry, field(*entry, "value"), 100);
  // Only the top bit is set, which a signed Lua integer shows as math.mininteger.
  r->SetUInt64(m.get(), field(*m, "phone"), 1ull << 63);
  r->AddEnumValue(m.get(), field(*m, "titles"), 2);
  // The value 77 has no name in the enum, so it must decode as a number even without enum_numbers.
  // The 2 in titles does have one and comes back as MAGE unless that option is set.
  lua.setString("BYTES", m->SerializeAsString());
  EXPECT_EQ(lua.run(R"(
    check(pb.decode("game.Player", BYTES), {uid = math.mininteger, job = 77, bag = {{count = 9}},
          attrs = {hp = 100}, phone = math.mininteger, titles = {"MAGE"}})
    check(pb.decode("game.Player", BYTES, {enum_numbers = true}).titles, {2})
  )"),
            "");
}

// The comparison is exact in both directions, so it also proves what is not filled in: maybe has
// explicit presence and is missing from the expected table, as are pos, partner, email and phone.
TEST_F(PbCodec, DecodeOptionDefaultsFillsAbsentFields) {
  EXPECT_EQ(lua.run(R"(
    local t = pb.decode("game.Scalars", pb.encode("game.Scalars", {i32 = 3}), {defaults = true})
    check(t, {i32 = 3, i64 = 0, u32 = 0, u64 = 0, s32 = 0, s64 = 0, f32 = 0, f64 = 0, sf32 = 0,
              sf64 = 0, fl = 0.0, db = 0.0, flag = false, text = "", blob = "", job = "JOB_NONE"})
    -- messages and oneof members stay absent; repeated and map fields become empty tables
    local p = pb.decode("game.Player", "", {defaults = true, enum_numbers = true})
    check(p, {uid = 0, name = "", job = 0, bag = {}, attrs = {}, slots = {}, scores = {},
              titles = {}, flags = {}, buffs = {}})
    -- proto2 declared defaults
    local r = pb.decode("legacy.Record", pb.encode("legacy.Record", {id = 1}), {defaults = true})
    check(r, {id = 1, note = "none", color = "GREEN", marks = {}})
  )"),
            "");
}

struct EncodeError {
  const char* type;
  const char* input;
  const char* message;  // exact error text
};

TEST_F(PbCodec, EncodeErrorsNameTheField) {
  // The limits are hit just past the edge: 2147483648 is one above the int32 maximum, and 2.0^63
  // one above the largest Lua integer. Errors inside a nested message name the inner type
  // (game.Item), while a bad map key or value is reported under the map field itself. Strings are
  // not converted to numbers, although Lua arithmetic would do so. The number 3 fails for the
  // proto2 enum, which is closed.
  const EncodeError cases[] = {
      {"game.Login", "{acount = 'x'}", "pb.encode: unknown field 'acount' in game.Login"},
      {"game.Player", "{bag = {{id = 1, cnt = 2}}}", "pb.encode: unknown field 'cnt' in game.Item"},
      {"game.Login", "{[1] = 'x'}",
       "pb.encode: game.Login: field names must be strings, got number"},
      {"game.Login", "{server = '3'}",
       "pb.encode: field game.Login.server: expected integer, got string"},
      {"game.Login", "{server = 1.5}",
       "pb.encode: field game.Login.server: expected integer, got 1.5"},
      {"game.Login", "{server = 2147483648}",
       "pb.encode: field game.Login.server: 2147483648 out of range"},
      {"game.Scalars", "{u32 = -1}", "pb.encode: field game.Scalars.u32: -1 out of range"},
      {"game.Scalars", "{i64 = 2.0^63}",
       "pb.encode: field game.Scalars.i64: expected integer, got 9.2233720368548e+18"},
      {"game.Login", "{account = 5}",
       "pb.encode: field game.Login.account: expected string, got number"},
      {"game.Scalars", "{flag = 1}",
       "pb.encode: field game.Scalars.flag: expected boolean, got number"},
      {"game.Scalars", "{db = '1'}",
       "pb.encode: field game.Scalars.db: expected number, got string"},
      {"game.Login", "{spawn = 1}",
       "pb.encode: field game.Login.spawn: expected table, got number"},
      {"game.Login", "{job = 'ROGUE'}",
       "pb.encode: field game.Login.job: 'ROGUE' is not a value of game.Job"},
      {"game.Login", "{job = true}",
       "pb.encode: field game.Login.job: expected enum name or number, got boolean"},
      {"legacy.Record", "{id = 1, color = 3}",
       "pb.encode: field legacy.Record.color: 3 is not a value of legacy.Record.Color"},
      {"game.Login", "{tags = 'a'}",
       "pb.encode: field game.Login.tags: expected table (sequence), got string"},
      {"game.Login", "{tags = {'a', x = 'b'}}",
       "pb.encode: field game.Login.tags: expected a sequence 1..n, found key x"},
      {"game.Login", "{tags = {1}}",
       "pb.encode: field game.Login.tags: expected string, got number"},
      {"game.Player", "{attrs = {[1] = 2}}",
       "pb.encode: field game.Player.attrs: expected string, got number"},
      {"game.Player", "{attrs = {hp = 'x'}}",
       "pb.encode: field game.Player.attrs: expected integer, got string"},
      {"game.Player", "{slots = {[1] = 5}}",
       "pb.encode: field game.Player.slots: expected table, got number"},
      {"game.Login", "{account = 'bad \\xff'}",
       "pb.encode: field game.Login.account: string is not valid UTF-8"},
      {"legacy.Record", "{note = 'x'}", "pb.encode: legacy.Record is missing required fields: id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // Level 0 stops error from adding a position, so run returns exactly the module's message. If
    // encoding succeeds by mistake, the assert makes the result read 'encoded' instead.
    EXPECT_EQ(lua.run(std::string("local ok, e = pcall(pb.encode, '") + c.type + "', " + c.input +
                      ")\nassert(not ok, 'encoded')\nerror(e, 0)"),
              c.message);
  }
  // Bytes fields take any bytes; only proto3 string fields insist on UTF-8.
  EXPECT_EQ(lua.run("pb.encode('game.Login', {device = '\\xff'})"), "");
  EXPECT_EQ(lua.run("pb.encode('legacy.Record', {id = 1, note = '\\xff'})"), "");
}

TEST_F(PbCodec, SequenceWithHoleIsRejectedOrEncodedWhole) {
  // The length operator may pick either border of a table with a hole; whichever it picks, the
  // keys beyond it must be reported rather than dropped.
  std::string err = lua.run(
      "local ok, e = pcall(pb.encode, 'game.Login', {tags = {'a', 'b', nil, 'd'}})\n"
      "if not ok then error(e, 0) end\n"
      "check(pb.decode('game.Login', e).tags, {'a', 'b', nil, 'd'})");
  // An empty result means all of the table made the round trip. If 'd' were silently lost, check
  // would raise its own mismatch text, which fits neither alternative.
  EXPECT_TRUE(err.empty() ||
              err.find("pb.encode: field game.Login.tags: expected a sequence 1..n") !=
                  std::string::npos)
      << err;
}

TEST_F(PbCodec, OneofTakesOneMember) {
  std::string err = lua.run(
      "local ok, e = pcall(pb.encode, 'game.Player', {email = 'a', phone = 1})\n"
      "assert(not ok); error(e, 0)");
  // Table order decides which member is seen first.
  EXPECT_TRUE(err ==
                  "pb.encode: fields game.Player.email and game.Player.phone are both "
                  "in oneof game.Player.contact" ||
              err ==
                  "pb.encode: fields game.Player.phone and game.Player.email are both "
                  "in oneof game.Player.contact")
      << err;
}

TEST_F(PbCodec, SelfContainingTableIsAnErrorNotACrash) {
  // The partner field is a game.Player again, so following the table would never end. The depth
  // limit turns that into an ordinary Lua error that pcall can catch before the stack runs out.
  EXPECT_EQ(lua.run("local p = {name = 'loop'}; p.partner = p\n"
                    "local ok, e = pcall(pb.encode, 'game.Player', p)\n"
                    "assert(not ok); error(e, 0)"),
            "pb.encode: game.Player nested more than 100 deep");
}

TEST_F(PbCodec, BadBytesRaiseTheDecodeError) {
  lhtest::LogCapture log;
  std::string login = PbLua::fixture("login.bin");
  // A tag byte is the field number times 8 plus the wire type: 0x0a is field 1 with a length, 0x0f
  // is field 1 with type 7. The second length is 5 with only two bytes behind it; its literal is
  // split because \x05ab would be read as one hex escape. In the last input, 0xc3 needs a
  // continuation byte from 0x80 to 0xbf, and 0x28 is not one.
  const std::string inputs[] = {
      login.substr(0, login.size() - 1),  // truncated inside the last field
      std::string("\xff\xff\xff", 3),     // a varint that never ends
      std::string("\x0a\x05"
                  "ab",
                  4),                      // length beyond the end
      std::string("\x0f", 1),              // wire type 7 does not exist
      std::string("\x0a\x02\xc3\x28", 4),  // account: not UTF-8 in a proto3 string
  };
  for (const auto& bytes : inputs) {
    lua.setString("BYTES", bytes);
    EXPECT_EQ(lua.run("local ok, e = pcall(pb.decode, 'game.Login', BYTES)\n"
                      "assert(not ok, 'decoded'); error(e, 0)"),
              "pb.decode: invalid bytes for game.Login");
  }
  // libprotobuf's own complaint goes to the engine log, not straight to stderr.
  EXPECT_TRUE(log.contains("game.Login.account")) << "no library log line captured";
  // A proto2 message without its required field is not a valid Record either.
  lua.setString("BYTES", std::string("\x12\x01x", 3));
  // These bytes are well formed on the wire, so the missing id is what makes decoding fail.
  EXPECT_EQ(lua.run("local ok, e = pcall(pb.decode, 'legacy.Record', BYTES)\n"
                    "assert(not ok, 'decoded'); error(e, 0)"),
            "pb.decode: invalid bytes for legacy.Record");
}

}  // namespace
