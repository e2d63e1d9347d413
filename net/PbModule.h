#pragma once

struct lua_State;

// The "pb" script module: protocol-buffers messages as Lua tables, driven by descriptors loaded at
// run time (no generated code). Each Lua state gets its own descriptor pool and message factory,
// freed with the state.
//
// pb.load(bytes) -> true | false, message
//   Adds a serialized FileDescriptorSet (protoc --descriptor_set_out --include_imports) to the
//   pool. All files of one call are added or none: bad bytes, an import that is neither in the set
//   nor loaded before, or a definition that clashes with a loaded one give false and the reason.
//   Loading a file again with the same content is a no-op.
//
// pb.encode(type_name, table) -> bytes
//   Serializes `table` as the message `type_name` (full name, e.g. "game.Login"). Keys are field
//   names; nested messages are tables; repeated fields are sequences 1..n; maps are tables; enums
//   are names or numbers; 64-bit integers are Lua integers (uint64 values above 2^63-1 are the
//   negative integers with the same bits); strings and bytes are Lua strings (string fields of
//   proto3 files must be valid UTF-8). At most one member of a oneof may be given. An unknown key,
//   a value of the wrong type or range, or a missing proto2 required field raises an error naming
//   the field.
//
// pb.decode(type_name, bytes [, options]) -> table
//   Parses `bytes` as `type_name`. The table holds exactly the fields that are set: for fields
//   without presence (proto3 scalars) that means a value other than the zero default, which is
//   never sent; empty repeated and map fields are absent. Enums come back as names (a number the
//   enum does not define comes back as that number). options:
//     enum_numbers = true  enums as numbers
//     defaults = true      also fill every absent field outside a oneof that is not a message:
//                          scalars with their default, repeated and map fields with {}
//   Bytes that do not parse raise "pb.decode: invalid bytes for <type>".
//
// pb.types() -> { "game.Login", ... }
//   Full names of all loaded message types, nested ones included, sorted.
//
// pb.type(name) -> table | nil
//   A message: { name=, kind="message", fields={ {name=, number=, type=, label=, type_name=,
//   oneof=, map=}, ... } } in declaration order (type_name for message and enum fields only).
//   An enum: { name=, kind="enum", values={ {name=, number=}, ... } }. nil for an unknown name.
//
// Unknown type names raise "pb.encode: unknown type <name>" (or pb.decode:, pb.type never raises).
extern "C++" int luaopen_pb(lua_State* L);

// luaopen_pb under a C name, for PbLoader to find in the module that holds it.
extern "C" int lh_luaopen_pb(lua_State* L);
