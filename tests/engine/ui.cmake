lh_add_gtest(NAME engine_ui_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui/UiComponentsTest.cpp
  LIBS lh_engine_ui)
