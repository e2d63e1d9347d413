if(LH_SANITIZE STREQUAL "address")
  set(_lh_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(LH_SANITIZE STREQUAL "thread")
  set(_lh_san -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT LH_SANITIZE STREQUAL "")
  message(FATAL_ERROR "LH_SANITIZE must be address, thread or empty")
endif()
if(DEFINED _lh_san)
  add_compile_options(${_lh_san})
  add_link_options(${_lh_san})
endif()

# Coverage for libFuzzer on every library the fuzz targets link. clang 14 cannot assemble a
# coroutine with both coverage and the indirect-call type check ("Cannot represent a
# difference across sections"), so the fuzz build goes without that one check.
if(LH_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
  if(LH_SANITIZE STREQUAL "address")
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

# Every test binary links the whole host; full debug info made each one ~200 MB and a
# build tree ~9 GB. Line tables keep sanitizer reports and debugger backtraces readable.
add_compile_options($<$<CONFIG:Debug>:-g1>)
