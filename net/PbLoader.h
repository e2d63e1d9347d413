#pragma once

struct lua_State;

// require "pb" in a process that does not link libprotobuf: the module kPbModuleFile beside the
// executable (PbModule's code with libprotobuf, whose start-up alone costs about 2 MiB) is
// opened the first time a script asks for it; a run that never does never maps it. When the
// module cannot be opened, require raises an error naming it.
inline constexpr const char* kPbModuleFile = "luahost-pb.so";
int luaopen_pb_on_demand(lua_State* L);
