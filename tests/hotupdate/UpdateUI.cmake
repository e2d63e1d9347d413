# The update screen, driven by hand and by a run that stays in its manifest retries (the
# local reads and the request run on worker threads).
lh_add_gtest(NAME test_hotupdate_screen
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UpdateUITest.cpp
  LIBS lh_hotupdate_ui
  LABELS threaded)
