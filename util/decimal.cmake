# lh_decimal: decimal numbers of any size held as text (Sqrt.ComputeStringInt / Float).
add_library(lh_decimal STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ComputeStringError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComputeStringFloat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComputeStringInt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DecimalText.cpp
)
target_link_libraries(lh_decimal PUBLIC lh::gmp PRIVATE lh_engine lh_util)

# lh_decimal_bindings: the two number classes published to scripts with their operators.
add_library(lh_decimal_bindings STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DecimalBindings.cpp
)
target_link_libraries(lh_decimal_bindings PUBLIC lh_decimal lh_script)
