# lh_decimal_components: scene components built on the decimal numbers (the ComputeTest
# diagnostic). Separate from lh_decimal so that the numbers themselves need no engine.
add_library(lh_decimal_components STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ComputeTest.cpp
)
target_link_libraries(lh_decimal_components PUBLIC lh_decimal lh_engine)
