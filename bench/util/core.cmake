# Benchmarks of lh_util's core helpers against zlib and a plain generator loop.
lh_add_bench(NAME bench_util_core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataBench.cpp ${CMAKE_CURRENT_LIST_DIR}/RandomBench.cpp
  LIBS lh_util ZLIB::ZLIB)
