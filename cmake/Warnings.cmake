# Project-wide warnings; LH_WERROR turns them into errors (CI and `make test`).
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
                    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(LH_WERROR)
  add_compile_options(-Werror)
endif()
