# Core.Util.Random and BitWaper as scripts see them.
lh_add_gtest(NAME util_bindings_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UtilBindingsTest.cpp
  LIBS lh_util_bindings)
