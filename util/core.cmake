# lh_util: checksums, compression, cipher, random numbers and small helpers.
add_library(lh_util STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BitWaper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Crc32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IntegerText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SSecurity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utils.cpp
)
target_link_libraries(lh_util PUBLIC lh_engine glm::glm PRIVATE lh_resource ZLIB::ZLIB)

# lh_util_bindings: Core.Util.Random and BitWaper for scripts (kept apart so lh_util does not
# depend on the script layer).
add_library(lh_util_bindings STATIC ${CMAKE_CURRENT_LIST_DIR}/UtilBindings.cpp
            ${CMAKE_CURRENT_LIST_DIR}/UtilSubsystem.cpp)
target_link_libraries(lh_util_bindings PUBLIC lh_util lh_script lh_host_core lh_decimal_bindings
                                              lh_decimal_components)
lh_keep_records(lh_util_bindings)
