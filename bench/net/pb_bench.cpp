// Encode+decode of one game message per call: the "pb" module from Lua tables, against
// libprotobuf's reflection filling and reading the same message from C++ values in the same run.

#include <benchmark/benchmark.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <lua.hpp>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/PbModule.h"

namespace pbuf = google::protobuf;

namespace {

// Lua gets this as one call to run(n), which spreads the cost of entering Lua over 1000 messages.
constexpr int kMessages = 1000;

// LH_PB_BENCH_DESC must be a string literal, as it is joined to the error text. The file is opened
// in binary mode so that its bytes arrive unchanged.
std::string readDescriptorSet() {
  std::ifstream in(LH_PB_BENCH_DESC, std::ios::binary);
  if (!in) throw std::runtime_error("missing " LH_PB_BENCH_DESC);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Members stand in the order of field numbers 1 to 6. sampleRoom() fills them by position, so
// reordering them would change the message.
struct MemberData {
  int64_t uid;
  std::string name;
  int32_t level, hp, camp;
  bool ready;
};

struct RoomData {
  int64_t roomId;
  std::string name;
  int32_t mapId, mode;
  int64_t created;
  uint32_t round;
  float speed;
  bool locked;
  std::string owner;
  // Held as the enum's number, whereas the Lua table gives the enum's name.
  int stage;
  std::vector<MemberData> members;
};

// Must describe the same room as the table in kLuaSide, or the two sides would be timed on
// different messages. Member 3, for example, has uid 1000003, level 33, hp 1251, camp 1 and ready
// true.
RoomData sampleRoom() {
  RoomData r{9000000001, "雪原 3v3", 12, 2, 1766500000123, 7, 1.25f, false, "player_0042", 1, {}};
  for (int i = 0; i < 20; ++i) {
    r.members.push_back(
        {1000000 + i, "member_" + std::to_string(i), 30 + i, 1200 + 17 * i, i % 2, i % 3 == 0});
  }
  return r;
}

// Has to run after pb is a global and its schema is loaded, because it picks up pb.encode and
// pb.decode straight away. The room table is built once, outside the timed calls, and run() reuses
// it for every message.
const char* kLuaSide = R"(
  local room = {room_id = 9000000001, name = "雪原 3v3", map_id = 12, mode = 2,
                created = 1766500000123, round = 7, speed = 1.25, locked = false,
                owner = "player_0042", stage = "PLAY", members = {}}
  for i = 0, 19 do
    room.members[i + 1] = {uid = 1000000 + i, name = "member_" .. i, level = 30 + i,
                           hp = 1200 + 17 * i, camp = i % 2, ready = i % 3 == 0}
  end
  local encode, decode = pb.encode, pb.decode
  function run(n)
    local t
    for _ = 1, n do t = decode("bench.Room", encode("bench.Room", room)) end
    return #t.members
  end
)";

// The same work from C++: reflection setters, serialize, parse, reflection getters.
class Reference {
 public:
  explicit Reference(const pbuf::FileDescriptorSet& set) {
    // A file must come after the files it imports, because BuildFile resolves imports against what
    // the pool already holds.
    for (const auto& f : set.file()) pool_.BuildFile(f);
    room_ = pool_.FindMessageTypeByName("bench.Room");
    member_ = pool_.FindMessageTypeByName("bench.Member");
    prototype_ = factory_.GetPrototype(room_);
  }

  // Fills a new message, serializes it, parses the bytes into a second message and copies that to
  // out. The byte count is returned so that the caller has a result to keep alive.
  size_t roundTrip(const RoomData& in, RoomData& out) {
    std::unique_ptr<pbuf::Message> m(prototype_->New());
    const pbuf::Reflection* r = m->GetReflection();
    r->SetInt64(m.get(), rf(1), in.roomId);
    r->SetString(m.get(), rf(2), in.name);
    r->SetInt32(m.get(), rf(3), in.mapId);
    r->SetInt32(m.get(), rf(4), in.mode);
    r->SetInt64(m.get(), rf(5), in.created);
    r->SetUInt32(m.get(), rf(6), in.round);
    r->SetFloat(m.get(), rf(7), in.speed);
    r->SetBool(m.get(), rf(8), in.locked);
    r->SetString(m.get(), rf(9), in.owner);
    r->SetEnumValue(m.get(), rf(10), in.stage);
    for (const auto& mem : in.members) {
      // The new element belongs to m and is freed with it, so e must not be deleted.
      pbuf::Message* e = r->AddMessage(m.get(), rf(11));
      const pbuf::Reflection* er = e->GetReflection();
      er->SetInt64(e, mf(1), mem.uid);
      er->SetString(e, mf(2), mem.name);
      er->SetInt32(e, mf(3), mem.level);
      er->SetInt32(e, mf(4), mem.hp);
      er->SetInt32(e, mf(5), mem.camp);
      er->SetBool(e, mf(6), mem.ready);
    }
    std::string bytes = m->SerializeAsString();

    std::unique_ptr<pbuf::Message> d(prototype_->New());
    d->ParseFromString(bytes);
    // r came from m but also serves d, since both messages were made from the same prototype.
    out.roomId = r->GetInt64(*d, rf(1));
    out.name = r->GetString(*d, rf(2));
    out.mapId = r->GetInt32(*d, rf(3));
    out.mode = r->GetInt32(*d, rf(4));
    out.created = r->GetInt64(*d, rf(5));
    out.round = r->GetUInt32(*d, rf(6));
    out.speed = r->GetFloat(*d, rf(7));
    out.locked = r->GetBool(*d, rf(8));
    out.owner = r->GetString(*d, rf(9));
    out.stage = r->GetEnumValue(*d, rf(10));
    int n = r->FieldSize(*d, rf(11));
    // The caller passes the same out each time, so the vector's storage is reused after the first
    // call.
    out.members.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const pbuf::Message& e = r->GetRepeatedMessage(*d, rf(11), i);
      const pbuf::Reflection* er = e.GetReflection();
      auto& mem = out.members[static_cast<size_t>(i)];
      mem.uid = er->GetInt64(e, mf(1));
      mem.name = er->GetString(e, mf(2));
      mem.level = er->GetInt32(e, mf(3));
      mem.hp = er->GetInt32(e, mf(4));
      mem.camp = er->GetInt32(e, mf(5));
      mem.ready = er->GetBool(e, mf(6));
    }
    return bytes.size();
  }

 private:
  // The lookup happens on every field access and is part of the reference's measured time.
  const pbuf::FieldDescriptor* rf(int n) const { return room_->FindFieldByNumber(n); }
  const pbuf::FieldDescriptor* mf(int n) const { return member_->FindFieldByNumber(n); }

  pbuf::DescriptorPool pool_;
  // Declared after pool_ so that it is destroyed first: its message types refer to descriptors the
  // pool owns.
  pbuf::DynamicMessageFactory factory_{&pool_};
  const pbuf::Descriptor* room_ = nullptr;
  const pbuf::Descriptor* member_ = nullptr;
  // Owned by factory_, as the two descriptors are by pool_; none of them is freed here.
  const pbuf::Message* prototype_ = nullptr;
};

using Clock = std::chrono::steady_clock;

void BM_EncodeDecodeRoom(benchmark::State& state) {
  const std::string desc = readDescriptorSet();
  pbuf::FileDescriptorSet set;
  set.ParseFromString(desc);
  Reference reference(set);
  RoomData in = sampleRoom();
  RoomData out;

  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  // The final 1 also stores the module as the global pb. The call leaves a copy on the stack,
  // which the next line pops.
  luaL_requiref(L, "pb", luaopen_pb, 1);
  lua_pop(L, 1);
  // Passed with its length because a serialized descriptor can contain zero bytes.
  lua_pushlstring(L, desc.data(), desc.size());
  lua_setglobal(L, "SET");
  if (luaL_dostring(L, "assert(pb.load(SET))") != LUA_OK || luaL_dostring(L, kLuaSide) != LUA_OK) {
    // The message must be read before lua_close, which frees the string along with the state.
    state.SkipWithError(lua_tostring(L, -1));
    lua_close(L);
    return;
  }

  auto lua = [&] {
    lua_getglobal(L, "run");
    lua_pushinteger(L, kMessages);
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) state.SkipWithError(lua_tostring(L, -1));
    // lua_pcall leaves exactly one value, either the result or the error message, so one pop
    // balances the stack in both cases.
    lua_pop(L, 1);
  };
  auto cpp = [&] {
    for (int i = 0; i < kMessages; ++i) benchmark::DoNotOptimize(reference.roundTrip(in, out));
  };

  // Alternate which side runs first so neither always gets the other's warm caches.
  double tl = 0, tc = 0;
  bool cppFirst = false;
  for (auto _ : state) {
    // Flipped before use, so the first iteration runs C++ first: its first interval goes to tc and
    // its second to tl. The next iteration swaps both.
    cppFirst = !cppFirst;
    auto t0 = Clock::now();
    cppFirst ? cpp() : lua();
    auto t1 = Clock::now();
    cppFirst ? lua() : cpp();
    auto t2 = Clock::now();
    double first = std::chrono::duration<double>(t1 - t0).count();
    double second = std::chrono::duration<double>(t2 - t1).count();
    (cppFirst ? tc : tl) += first;
    (cppFirst ? tl : tc) += second;
  }
  lua_close(L);
  const double messages = static_cast<double>(state.iterations()) * kMessages;
  // Seconds per message times 1e9: 0.02 s over 10 iterations is 0.02 / 10000 messages, or 2000 ns.
  state.counters["pb_ns_per_msg"] = tl / messages * 1e9;
  state.counters["reflection_ns_per_msg"] = tc / messages * 1e9;
  state.counters["pb_msgs_per_s"] = messages / tl;
  // Time over time, so below 1 means the Lua module is faster: 3000 ns against 4000 ns gives 0.75.
  state.counters["ratio"] = tl / tc;
}
BENCHMARK(BM_EncodeDecodeRoom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
