# Decimal numbers held as text.
lh_add_gtest(NAME test_compute_string_int
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_compute_string_int.cpp LIBS lh_decimal)
lh_add_gtest(NAME test_compute_string_float
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_compute_string_float.cpp LIBS lh_decimal)
lh_add_gtest(NAME test_compute_string_property
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_compute_string_property.cpp LIBS lh_decimal)
lh_add_gtest(NAME test_decimal_bindings
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DecimalBindingsTest.cpp LIBS lh_decimal_bindings)
