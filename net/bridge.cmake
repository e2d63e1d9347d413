# lh_socket_bridge: the scripts' sockets (XSocketWaper), their handler and the per-frame manager.
add_library(lh_socket_bridge STATIC
  ${CMAKE_CURRENT_LIST_DIR}/NetBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetSubsystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XSocketHandle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XSocketManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XSocketWaper.cpp
)
target_link_libraries(lh_socket_bridge PUBLIC lh_net lh_pb lh_util_bindings lh_host_core lh_script)
lh_keep_records(lh_socket_bridge)
