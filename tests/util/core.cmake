# Tests of lh_util's core helpers (checksums, compression, cipher, random, helpers).
lh_add_gtest(NAME util_core_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BitWaperTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Crc32Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IntegerTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryManagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MultiKeyDictionaryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RandomTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SSecurityTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UtilsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UtilsSceneTest.cpp
  LIBS lh_util ZLIB::ZLIB)
target_compile_definitions(util_core_test
  PRIVATE LH_UTIL_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")

# Runs the codecs on several threads at once; also run under ThreadSanitizer.
lh_add_gtest(NAME util_core_threaded_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataThreadsTest.cpp
  LIBS lh_util
  LABELS threaded)
