lh_add_gtest(NAME engine_scene_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/camera/CameraTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render/RenderPassTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render/MaterialTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AnimatorTest.cpp
  LIBS lh_engine)
lh_add_gtest(NAME engine_physics_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics/PhysicsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/physics/Physics2DTest.cpp
  LIBS lh_engine_physics)
lh_add_gtest(NAME engine_audio_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio/AudioTest.cpp
  LIBS lh_engine_audio PkgConfig::SNDFILE)
lh_add_gtest(NAME engine_behaviour_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/behaviour/BehaviorTreeTest.cpp
  LIBS lh_engine_behaviour)
