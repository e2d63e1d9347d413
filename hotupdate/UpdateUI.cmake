#The update screen, over the pipeline, the boot and the UI stand - in.
add_library(lh_hotupdate_ui STATIC ${CMAKE_CURRENT_LIST_DIR} /
            UpdateTexts.cpp ${CMAKE_CURRENT_LIST_DIR} / UpdateUI.cpp)
    target_link_libraries(
        lh_hotupdate_ui PUBLIC lh_hotupdate lh_host lh_resource_bindings lh_engine_ui)
