# lh_pb: the "pb" script module, protocol-buffers messages as Lua tables on libprotobuf.
find_package(Protobuf REQUIRED)
add_library(lh_pb STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PbCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PbModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PbPool.cpp
)
target_link_libraries(lh_pb PUBLIC lh::lua protobuf::libprotobuf PRIVATE lh_engine)
