lh_add_gtest(NAME engine_ui_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui/UiComponentsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ui/RectTransformTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ui/LayoutTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ui/GraphicTest.cpp
  LIBS lh_engine_ui)
