lh_add_bench(NAME bench_decimal SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_decimal.cpp LIBS lh_decimal)
