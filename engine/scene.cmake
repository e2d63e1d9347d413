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
