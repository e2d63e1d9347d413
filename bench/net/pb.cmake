# Encode+decode of a typical game message through the "pb" module, against libprotobuf's
# reflection doing the same from C++ values.
find_package(Protobuf REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/pb_bench.desc
  COMMAND protobuf::protoc -I${CMAKE_CURRENT_LIST_DIR}
          --descriptor_set_out=${CMAKE_CURRENT_BINARY_DIR}/pb_bench.desc pb_bench.proto
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/pb_bench.proto
  WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}
  VERBATIM)
add_custom_target(bench_pb_desc DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/pb_bench.desc)
lh_add_bench(NAME bench_pb SOURCES ${CMAKE_CURRENT_LIST_DIR}/pb_bench.cpp LIBS lh_pb)
add_dependencies(bench_pb bench_pb_desc)
target_compile_definitions(bench_pb PRIVATE LH_PB_BENCH_DESC="${CMAKE_CURRENT_BINARY_DIR}/pb_bench.desc")
