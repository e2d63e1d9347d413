# Bundle archives, the bundle manager, scenes from bundles and pools by name. The bundle
# workers are threads.
if(TARGET lh_resource_bundles)
  lh_add_gtest(NAME resource_bundles_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/BundleArchiveTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/BundleManagerTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/DeterministicLoadTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ScenesManagerTest.cpp
    LIBS lh_resource_bundles lh_host LABELS threaded)
endif()

# The pack command, built from its sources.
lh_add_gtest(NAME resource_bundle_pack_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BundlePackTest.cpp
    ${PROJECT_SOURCE_DIR}/app/PackCommand.cpp
    ${PROJECT_SOURCE_DIR}/app/CommandLine.cpp
  LIBS lh_engine)
