# Cameras and the headless renderer belong to the core engine: any layer that finds a camera or
# sets a material property uses them.
target_sources(lh_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/camera/Camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/Graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/Material.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/RenderComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/RenderPass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/RenderTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/Renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/Shader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/SortingLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/SystemInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/Texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/TrailRenderer.cpp
)

# Colliders and casts: Bullet's collision world for 3D, Box2D for 2D.
add_library(lh_engine_physics STATIC
  ${CMAKE_CURRENT_LIST_DIR}/physics/Collider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics/Collider2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics/Physics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics/Physics2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics/Physics2DWorld.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics/PhysicsComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics/PhysicsWorld.cpp
)
target_link_libraries(lh_engine_physics PUBLIC lh_engine PRIVATE PkgConfig::BULLET box2d::box2d)

# Audio clips read through libsndfile, sources on the frame clock and the run's mix.
add_library(lh_engine_audio STATIC
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioClip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioMixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioSource.cpp
)
target_link_libraries(lh_engine_audio PUBLIC lh_engine PRIVATE PkgConfig::SNDFILE)

# Behaviour trees: composites, leaves and the tree component that ticks them.
add_library(lh_engine_behaviour STATIC
  ${CMAKE_CURRENT_LIST_DIR}/behaviour/BehaviorTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/behaviour/Task.cpp
  ${CMAKE_CURRENT_LIST_DIR}/behaviour/TaskRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/behaviour/Wait.cpp
)
target_link_libraries(lh_engine_behaviour PUBLIC lh_engine)
