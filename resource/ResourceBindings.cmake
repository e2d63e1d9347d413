# Whole-file reads for scripts (FileHandleSample, a persistent singleton of the host) and the
# file layer's script surface. Apart from lh_resource, which the host's boot itself needs.
add_library(lh_resource_bindings STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FileHandleSample.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceBindings.cpp
)
target_link_libraries(lh_resource_bindings PUBLIC lh_resource lh_host_core lh_script)
