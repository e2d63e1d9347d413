lh_add_bench(NAME bench_decimal SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_decimal.cpp LIBS lh_decimal)
# Large operands against GMP itself and against digit-by-digit arithmetic.
lh_add_bench(NAME bench_decimal_large
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_decimal_large.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DecimalReference.cpp
  LIBS lh_decimal)
# Fixed costs: a short quotient, and sums from a script loop.
lh_add_bench(NAME bench_decimal_small SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_decimal_small.cpp
  LIBS lh_decimal_bindings lh_engine)
