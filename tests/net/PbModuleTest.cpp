/*
 * Loads serialized descriptor sets into the Lua module pb and checks loading, introspection, error
 * messages and cleanup. Most tests run Lua chunks through PbLua, whose run returns an empty string
 * on success, so an expected "" means that nothing in the chunk raised an error. A schema has to
 * be loaded before its types can be encoded, decoded or listed, and what is loaded belongs to one
 * Lua state. The last test drives a bare lua_State instead, since it follows a state from creation
 * to close.
 */
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "net/PbModule.h"
#include "tests/net/PbLua.h"
#include "tests/support/LogCapture.h"

using pbtest::PbLua;

namespace {

// The bytes travel as a global instead of being pasted into the chunk, since a serialized set can
// hold zero bytes and quotes. The two results of pb.load become one string: "true" on success, or
// "false: " followed by the reason.
std::string loadResult(PbLua& lua, const std::string& bytes) {
  lua.setString("SET", bytes);
  return lua.value("local ok, e = pb.load(SET)\nreturn tostring(ok) .. (e and ': ' .. e or '')");
}

// The order of the loads matters: game_noimports.desc must fail while the pool is still empty, and
// passes later only because game.desc has brought in pb_common.proto.
TEST(PbLoad, RejectsBadSetsAndKeepsThePoolUnchanged) {
  PbLua lua;
  lhtest::LogCapture log;
  EXPECT_EQ(loadResult(lua, "\xff\xff not a descriptor set"),
            "false: not a serialized FileDescriptorSet");
  EXPECT_TRUE(log.has("pb.load: not a serialized FileDescriptorSet"));

  // Without --include_imports the set lacks pb_common.proto.
  EXPECT_EQ(loadResult(lua, PbLua::fixture("game_noimports.desc")),
            "false: unresolved import 'pb_common.proto' in 'pb_game.proto'");
  EXPECT_EQ(lua.value("return tostring(pb.type('game.Login'))"), "nil");

  ASSERT_EQ(loadResult(lua, PbLua::fixture("game.desc")), "true");
  // The same set again, or the importing file alone now that its import is loaded, is fine.
  EXPECT_EQ(loadResult(lua, PbLua::fixture("game.desc")), "true");
  EXPECT_EQ(loadResult(lua, PbLua::fixture("game_noimports.desc")), "true");

  // Another file defining game.Item: refused, and the loaded game.Item keeps its int32 id.
  std::string conflict = loadResult(lua, PbLua::fixture("conflict.desc"));
  // A search instead of an equality check, so the wording after the type name may vary.
  EXPECT_NE(conflict.find("false: pb_conflict.proto: game.Item"), std::string::npos) << conflict;
  EXPECT_EQ(lua.run("check(pb.decode('game.Item', pb.encode('game.Item', {id = 5})), {id = 5})"),
            "");
}

// The set is built by hand: ok.proto is valid, while bad.proto has a field whose type exists
// nowhere. The valid file comes first, so a loader that kept files one by one would already hold
// ok.Fine when it reached the broken one.
TEST(PbLoad, AllFilesOfASetOrNone) {
  PbLua lua;
  google::protobuf::FileDescriptorSet set;
  auto* good = set.add_file();
  good->set_name("ok.proto");
  good->set_package("ok");
  good->add_message_type()->set_name("Fine");
  auto* bad = set.add_file();
  bad->set_name("bad.proto");
  auto* msg = bad->add_message_type();
  msg->set_name("Broken");
  auto* field = msg->add_field();
  field->set_name("x");
  field->set_number(1);
  field->set_label(google::protobuf::FieldDescriptorProto::LABEL_OPTIONAL);
  // The leading dot makes the name fully qualified, so it is looked up from the root alone. The
  // field's type stays unset, since protobuf works it out from the name.
  field->set_type_name(".nowhere.Missing");
  std::string result = loadResult(lua, set.SerializeAsString());
  EXPECT_NE(result.find("false: bad.proto: Broken.x"), std::string::npos) << result;
  EXPECT_EQ(lua.value("return tostring(pb.type('ok.Fine'))"), "nil");

  // A file loaded under a name already taken by different content is refused.
  set.mutable_file()->RemoveLast();
  // With the broken file gone the same ok.proto loads. The pointer good stays valid, because
  // RemoveLast took out only the second file.
  ASSERT_EQ(loadResult(lua, set.SerializeAsString()), "true");
  good->add_message_type()->set_name("Extra");
  EXPECT_EQ(loadResult(lua, set.SerializeAsString()),
            "false: conflicting definition of file 'ok.proto'");
  EXPECT_EQ(lua.value("return tostring(pb.type('ok.Extra'))"), "nil");
}

TEST(PbIntrospection, TypesAndTypeDescribeTheLoadedSchema) {
  PbLua lua;
  ASSERT_TRUE(lua.loadSet("game.desc"));
  // Lua lists count from 1, so fields[4] is the fourth field. The list from pb.types holds
  // messages, nested ones included, but not the enum game.Job, which pb.type can still describe.
  EXPECT_EQ(lua.run(R"(
    check(pb.types(), {"common.Pos", "game.Item", "game.Login", "game.Player", "game.Player.Buff",
                       "game.Scalars", "legacy.Record"})
    local p = pb.type("game.Player")
    check(p.name, "game.Player"); check(p.kind, "message")
    check(p.fields[1], {name = "uid", number = 1, type = "int64", label = "optional"})
    check(p.fields[4], {name = "bag", number = 4, type = "message", label = "repeated",
                        type_name = "game.Item"})
    check(p.fields[5].map, true)
    check(p.fields[10], {name = "phone", number = 10, type = "uint64", label = "optional",
                         oneof = "contact"})
    check(pb.type("legacy.Record").fields[1].label, "required")
    check(pb.type("game.Job"), {name = "game.Job", kind = "enum", values = {
      {name = "JOB_NONE", number = 0}, {name = "WARRIOR", number = 1}, {name = "MAGE", number = 2}}})
    check(pb.type("game.Nothing"), nil)
  )"),
            "");
}

TEST(PbErrors, UnknownTypesAndArguments) {
  PbLua lua;
  ASSERT_TRUE(lua.loadSet("game.desc"));
  // Each first string is pasted behind "pcall(", so it names a function and its arguments and is
  // not a call itself: the first row runs pcall(pb.encode, 'game.Nope', {}). The enum game.Job
  // exists but is no message, so encode reports it as unknown.
  const std::pair<const char*, const char*> cases[] = {
      {"pb.encode, 'game.Nope', {}", "pb.encode: unknown type game.Nope"},
      {"pb.decode, 'game.Nope', ''", "pb.decode: unknown type game.Nope"},
      {"pb.encode, 'game.Job', {}", "pb.encode: unknown type game.Job"},
      {"pb.encode, 'game.Login', 'x'",
       "bad argument #2 to 'pb.encode' (table expected, got string)"},
      {"pb.decode, 'game.Login', {}",
       "bad argument #2 to 'pb.decode' (string expected, got table)"},
      {"pb.decode, 'game.Login', '', 1",
       "bad argument #3 to 'pb.decode' (table expected, got number)"},
  };
  for (const auto& [call, message] : cases) {
    // The second argument 0 makes error raise the caught message again without a position, so run
    // returns the module's own text. If the call succeeds after all, the assert fails with another
    // message and the comparison shows it.
    EXPECT_EQ(
        lua.run(std::string("local ok, e = pcall(") + call + ")\nassert(not ok); error(e, 0)"),
        message);
  }
}

TEST(PbState, RuntimesDoNotShareDescriptors) {
  PbLua a;
  PbLua b;
  ASSERT_TRUE(a.loadSet("game.desc"));
  EXPECT_EQ(a.run("pb.encode('game.Login', {account = 'x'})"), "");
  EXPECT_EQ(b.run("pb.encode('game.Login', {account = 'x'})"),
            "test:1: pb.encode: unknown type game.Login");
  // Joining with an empty string turns the count into a string, which is what value expects from a
  // chunk.
  EXPECT_EQ(b.value("return #pb.types() .. ''"), "0");
  // Requiring the module again in one state keeps that state's descriptors.
  EXPECT_EQ(a.run("package.loaded.pb = nil\nlocal again = require 'pb'\n"
                  "assert(again ~= pb)\nagain.encode('game.Login', {account = 'x'})"),
            "");
}

// Under AddressSanitizer a leak of the pool, a message left behind by an error, or a use after
// the state closed fails this test.
TEST(PbState, ClosingTheStateFreesEverything) {
  for (int round = 0; round < 3; ++round) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // Stores the module in package.loaded and, because of the final 1, in the global pb too. It
    // also leaves a copy on the stack, hence the pop.
    luaL_requiref(L, "pb", luaopen_pb, 1);
    lua_pop(L, 1);
    std::string set = PbLua::fixture("game.desc");
    // The explicit length keeps zero bytes inside the set from cutting it short.
    lua_pushlstring(L, set.data(), set.size());
    lua_setglobal(L, "SET");
    // Each pass makes one good round trip and two failures: an encode whose second bag entry is
    // bad after a good first one, and a decode of bytes with the last one cut off. The failures
    // leave through Lua errors, where a half-built message could be left behind. Clearing both
    // references to pb lets the collector take the module while the state is still open.
    const char* chunk = R"(
      assert(pb.load(SET))
      for i = 1, 50 do
        local bytes = pb.encode("game.Player", {name = "n" .. i, bag = {{id = i}}, attrs = {a = i}})
        assert(pb.decode("game.Player", bytes).bag[1].id == i)
        assert(not pcall(pb.encode, "game.Player", {bag = {{id = 1}, {id = "bad"}}}))
        assert(not pcall(pb.decode, "game.Player", bytes:sub(1, -2)))
      end
      pb = nil; package.loaded.pb = nil
      collectgarbage()
    )";
    ASSERT_EQ(luaL_dostring(L, chunk), LUA_OK) << lua_tostring(L, -1);
    lua_close(L);
  }
}

}  // namespace
