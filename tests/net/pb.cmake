# Tests of the "pb" module. Descriptor sets and reference messages are made by protoc at build time.
find_package(Protobuf REQUIRED)
set(_pb_src ${CMAKE_CURRENT_LIST_DIR}/fixtures)
set(_pb_out ${CMAKE_CURRENT_BINARY_DIR}/pb_fixtures)
set(_pb_protos ${_pb_src}/pb_common.proto ${_pb_src}/pb_game.proto ${_pb_src}/pb_legacy.proto)
add_custom_command(
  OUTPUT ${_pb_out}/game.desc ${_pb_out}/game_noimports.desc ${_pb_out}/conflict.desc
         ${_pb_out}/login.bin ${_pb_out}/player.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_pb_out}
  COMMAND protobuf::protoc -I${_pb_src} --include_imports
          --descriptor_set_out=${_pb_out}/game.desc pb_game.proto pb_legacy.proto
  COMMAND protobuf::protoc -I${_pb_src}
          --descriptor_set_out=${_pb_out}/game_noimports.desc pb_game.proto
  COMMAND protobuf::protoc -I${_pb_src}
          --descriptor_set_out=${_pb_out}/conflict.desc pb_conflict.proto
  COMMAND ${CMAKE_COMMAND} -DPROTOC=$<TARGET_FILE:protobuf::protoc> -DINCLUDE=${_pb_src}
          -DPROTO=pb_game.proto -DTYPE=game.Login -DIN=${_pb_src}/pb_login.txtpb
          -DOUT=${_pb_out}/login.bin -P ${_pb_src}/protoc_encode.cmake
  COMMAND ${CMAKE_COMMAND} -DPROTOC=$<TARGET_FILE:protobuf::protoc> -DINCLUDE=${_pb_src}
          -DPROTO=pb_game.proto -DTYPE=game.Player -DIN=${_pb_src}/pb_player.txtpb
          -DOUT=${_pb_out}/player.bin -P ${_pb_src}/protoc_encode.cmake
  DEPENDS ${_pb_protos} ${_pb_src}/pb_conflict.proto ${_pb_src}/pb_login.txtpb
          ${_pb_src}/pb_player.txtpb ${_pb_src}/protoc_encode.cmake
  WORKING_DIRECTORY ${_pb_src}
  COMMENT "protoc: pb test fixtures"
  VERBATIM)
add_custom_target(net_pb_fixtures DEPENDS ${_pb_out}/game.desc)

lh_add_gtest(NAME net_pb_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PbLua.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PbCodecTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PbModuleTest.cpp
  LIBS lh_pb lh_engine)
add_dependencies(net_pb_test net_pb_fixtures)
target_compile_definitions(net_pb_test PRIVATE LH_PB_FIXTURES="${_pb_out}")
