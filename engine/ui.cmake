# UI stand-in: text labels, sliders and buttons, as scene components.
add_library(lh_engine_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ui/Button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Slider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/UiComponents.cpp
)
target_link_libraries(lh_engine_ui PUBLIC lh_engine)
