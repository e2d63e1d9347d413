# UI: rectangles, canvases, layout, graphics, the event system and the widgets, as scene
# components.
add_library(lh_engine_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ui/AspectRatioFitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/CanvasGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/CanvasScaler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Graphic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/GraphicRebuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/GridLayoutGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/HorizontalLayoutGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/LayoutElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/LayoutGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/LayoutRebuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Outline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/RawImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/RectTransform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Slider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/UiComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/VertexHelper.cpp
)
target_link_libraries(lh_engine_ui PUBLIC lh_engine)
