lh_add_gtest(NAME engine_scene_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/camera/CameraTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render/RenderPassTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render/MaterialTest.cpp
  LIBS lh_engine)
