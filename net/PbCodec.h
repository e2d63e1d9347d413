#pragma once

#include <google/protobuf/message.h>

struct lua_State;

// Lua table <-> protobuf message through reflection. Both raise Lua errors naming the field at
// fault; `what` prefixes them ("pb.encode").
class PbCodec {
 public:
  struct DecodeOptions {
    bool enumNumbers = false;
    bool defaults = false;
  };

  // Fills `msg` from the table at stack index `idx`.
  static void fromTable(lua_State* L, int idx, google::protobuf::Message& msg, const char* what);

  // Pushes a new table holding `msg`.
  static void toTable(lua_State* L, const google::protobuf::Message& msg,
                      const DecodeOptions& options);
};
