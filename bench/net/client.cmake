# Socket client benchmarks against an in-process asio echo peer.
add_library(lh_bench_net_echo STATIC ${CMAKE_CURRENT_LIST_DIR}/EchoServer.cpp)
# Uses the asio implementation compiled into lh_net.
target_link_libraries(lh_bench_net_echo PUBLIC lh_net)

lh_add_bench(NAME bench_net_client
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_net_client.cpp
  LIBS lh_net lh_util lh_bench_net_echo)

# The 500-client soak runs for a minute by default, so it is not one of the
# bench_* binaries that run_all.sh picks up: net_soak_500 [--seconds N].
add_executable(net_soak_500 ${CMAKE_CURRENT_LIST_DIR}/soak_500.cpp)
target_link_libraries(net_soak_500 PRIVATE lh_net lh_bench_net_echo)
