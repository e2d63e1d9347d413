# Tests of the scripts' sockets: handler and manager on their own, scripts against real
# loopback peers (tests/peers/game_server.py and socat), and a booted game.
lh_add_gtest(NAME net_socket_bridge_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/XSocketManagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XSocketPeersTest.cpp
  LIBS lh_socket_bridge
  LABELS threaded)
target_compile_definitions(net_socket_bridge_test
  PRIVATE LH_NET_PEERS="${CMAKE_SOURCE_DIR}/tests/peers")

# A booted host with the socket, util and "pb" registrations the executable makes.
lh_add_gtest(NAME net_socket_boot_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/XSocketBootTest.cpp
  LIBS lh_socket_bridge lh_util_bindings lh_pb lh_host
  LABELS threaded)
target_compile_definitions(net_socket_boot_test
  PRIVATE LH_NET_PEERS="${CMAKE_SOURCE_DIR}/tests/peers")
if(TARGET net_pb_fixtures)
  add_dependencies(net_socket_boot_test net_pb_fixtures)
  target_compile_definitions(net_socket_boot_test
    PRIVATE LH_PB_FIXTURES="${CMAKE_CURRENT_BINARY_DIR}/pb_fixtures")
endif()

# The shipped executable: a signed game using sockets, "pb" and Core.Util.Random end to end.
if(TARGET luahost AND TARGET net_pb_fixtures)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME net_socket_cli
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/XSocketCliTest.py)
  set_tests_properties(net_socket_cli PROPERTIES
    ENVIRONMENT "LUAHOST=$<TARGET_FILE:luahost>;LH_PB_DESC=${CMAKE_CURRENT_BINARY_DIR}/pb_fixtures/game.desc"
    LABELS threaded TIMEOUT 120)
endif()
