# Bundles with their dependencies and counts, scenes from bundles, pools by name, and their
# script surface. Apart from lh_resource: it needs the host's singletons and the pools
# (pool_sound, which is added after this folder; the name resolves when the build is generated).
if("pool_sound" IN_LIST LH_LAYERS)
  add_library(lh_resource_bundles STATIC
    ${CMAKE_CURRENT_LIST_DIR}/EzResourceManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourcesManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourceWaper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourceWaperBindings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourceSubsystem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScenesManager.cpp
  )
  target_link_libraries(lh_resource_bundles PUBLIC lh_resource lh_resource_bindings lh_host_core
                                                   lh_script lh_pool_sound_bindings)
  lh_keep_records(lh_resource_bundles)
endif()
