# Bundle archives (read and written with libzip) and the animator / particle stand-ins.
target_sources(lh_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AssetBundle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetBundleIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetBundleWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animator.cpp
)
target_link_libraries(lh_engine PRIVATE PkgConfig::LIBZIP)
