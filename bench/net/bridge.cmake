# A script socket's per-frame delivery cost, against the plain handler feeding a host module.
lh_add_bench(NAME bench_socket_bridge
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/XSocketBridgeBench.cpp
  LIBS lh_socket_bridge)
