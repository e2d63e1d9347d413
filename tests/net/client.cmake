# Tests of lh_net's packets, handler and socket client.
lh_add_gtest(NAME net_packet_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/NetUtilTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PacketCutterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleHandlerTest.cpp
  LIBS lh_net lh_util)

# Real peers on 127.0.0.1: tests/peers/game_server.py (python3) and socat.
lh_add_gtest(NAME net_client_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ClientLoopbackTest.cpp
  LIBS lh_net
  LABELS threaded)
target_compile_definitions(net_client_test
  PRIVATE LH_NET_PEERS="${CMAKE_SOURCE_DIR}/tests/peers")
