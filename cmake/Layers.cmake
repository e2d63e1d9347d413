# Folder = library = layer. Each folder of LH_LAYERS (root CMakeLists.txt) builds one static
# library, lh_<folder>, from its own files and those of its subfolders, with one call:
#
#   lh_add_library(SOURCES ... [DEPS layer ...] [LIBS target ...] [PRIVATE_LIBS target ...])
#
# DEPS are layers of the list that come before this one; nothing else of ours may be linked.
# LIBS and PRIVATE_LIBS are third-party targets. The layer list and the DEPS are written to
# layers.json in the build tree, from which the layer check (scripts/check_layers.py, run by
# ctest) tells whether a file includes a header its library does not link.
# LH_SHARED_LIBS builds every layer as a shared library instead. The test trees use it: each
# test program links the whole host, and with the sanitizers' metadata a static copy in each
# of them made one build tree over 20 GB.
option(LH_SHARED_LIBS "Build each layer as a shared library" OFF)
if(LH_SHARED_LIBS)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

function(lh_add_library)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS;LIBS;PRIVATE_LIBS" ${ARGN})
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lh_add_library: unknown arguments ${L_UNPARSED_ARGUMENTS}")
  endif()
  file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  list(FIND LH_LAYERS ${layer} index)
  if(index EQUAL -1)
    message(FATAL_ERROR "lh_add_library in ${layer}/: the folder is not in LH_LAYERS")
  endif()
  foreach(dep IN LISTS L_DEPS)
    list(FIND LH_LAYERS ${dep} depIndex)
    if(depIndex EQUAL -1)
      message(FATAL_ERROR "lh_add_library in ${layer}/: DEPS names ${dep}, which is not a layer "
                          "of this build")
    elseif(NOT depIndex LESS index)
      message(FATAL_ERROR "lh_add_library in ${layer}/: DEPS names ${dep}, which is not below "
                          "${layer} in LH_LAYERS")
    endif()
  endforeach()

  set(target lh_${layer})
  if(LH_SHARED_LIBS)
    add_library(${target} SHARED ${L_SOURCES})
  else()
    add_library(${target} STATIC ${L_SOURCES})
  endif()
  list(TRANSFORM L_DEPS PREPEND lh_ OUTPUT_VARIABLE deps)
  target_link_libraries(${target} PUBLIC ${deps} ${L_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  _lh_keep_records(${target} "${L_SOURCES}")
  set_property(GLOBAL PROPERTY LH_DEPS_${layer} "${L_DEPS}")
  set_property(GLOBAL APPEND PROPERTY LH_LIBRARY_LAYERS ${layer})
endfunction()

# Subsystem records (host/SubsystemRecord.h) register themselves from static objects, which a
# linker drops from a static library when nothing refers to them. Each record file
# (*Subsystem.cpp) declares LH_SUBSYSTEM(name), whose anchor lh_subsystem_<name> every program
# linking the library is made to ask for, so the record is always there.
function(_lh_keep_records target sources)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "Subsystem\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
    file(STRINGS ${src} lines REGEX "^LH_SUBSYSTEM\\(")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^LH_SUBSYSTEM\\(([A-Za-z0-9_]+)\\).*" "\\1" name "${line}")
      target_link_options(${target} INTERFACE "LINKER:--undefined=lh_subsystem_${name}")
    endforeach()
  endforeach()
endfunction()

# Writes the layers and their DEPS for the layer check.
function(lh_write_layers file)
  get_property(built GLOBAL PROPERTY LH_LIBRARY_LAYERS)
  set(entries "")
  foreach(layer IN LISTS built)
    get_property(deps GLOBAL PROPERTY LH_DEPS_${layer})
    list(TRANSFORM deps REPLACE "(.+)" "\"\\1\"")
    list(JOIN deps ", " deps)
    list(APPEND entries "    \"${layer}\": [${deps}]")
  endforeach()
  list(JOIN entries ",\n" entries)
  set(order ${LH_LAYERS})
  list(TRANSFORM order REPLACE "(.+)" "\"\\1\"")
  list(JOIN order ", " order)
  file(WRITE ${file} "{\n  \"layers\": [${order}],\n  \"deps\": {\n${entries}\n  }\n}\n")
endfunction()
