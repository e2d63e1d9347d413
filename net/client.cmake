# lh_net: packets, the socket client on asio and the connection manager.
add_library(lh_net STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AsioLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Event.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IoPool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Package.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PackageEx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PackageFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PackageFactoryEx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PackageHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PackageHeaderEx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PacketCutter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleHandler.cpp
)
# Standalone asio (Debian libasio-dev), its implementation compiled once in
# AsioLibrary.cpp; that file is third-party code, so its own warnings stay off.
target_compile_definitions(lh_net PUBLIC ASIO_STANDALONE ASIO_NO_DEPRECATED
                                         ASIO_SEPARATE_COMPILATION)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/AsioLibrary.cpp PROPERTIES
                            COMPILE_OPTIONS "-w")
target_link_libraries(lh_net PUBLIC lh_host_core lh_util lh_engine Threads::Threads)
# asio's fenced blocks use std::atomic_thread_fence, which GCC flags under TSan;
# its scheduler hands completions over through mutexes, which TSan does see.
if(LH_SANITIZE STREQUAL "thread" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(lh_net PUBLIC -Wno-tsan)
endif()
