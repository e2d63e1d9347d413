# Subsystem records (host/SubsystemRecord.h) register themselves from static objects, which a
# linker drops from a static library when nothing refers to them. Each record file
# (*Subsystem.cpp) declares LH_SUBSYSTEM(name), whose anchor lh_subsystem_<name> every program
# linking the library is made to ask for, so the record is always there.
function(lh_keep_records target)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  foreach(src IN LISTS _sources)
    if(NOT src MATCHES "Subsystem\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${src})
      set(src ${_dir}/${src})
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
    file(STRINGS ${src} _lines REGEX "^LH_SUBSYSTEM\\(")
    foreach(line IN LISTS _lines)
      string(REGEX REPLACE "^LH_SUBSYSTEM\\(([A-Za-z0-9_]+)\\).*" "\\1" _name "${line}")
      target_link_options(${target} INTERFACE "LINKER:--undefined=lh_subsystem_${_name}")
    endforeach()
  endforeach()
endfunction()
