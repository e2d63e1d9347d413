# Scene components built on the decimal numbers.
lh_add_gtest(NAME test_compute_test_component
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_compute_test_component.cpp LIBS lh_decimal_components)
