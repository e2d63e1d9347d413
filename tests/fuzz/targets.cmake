# One line per fuzz target: lh_add_fuzz(NAME fuzz_<name> SOURCES <file> LIBS <libraries>)
lh_add_fuzz(NAME fuzz_decimal_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_decimal_text.cpp
            LIBS lh_decimal)
lh_add_fuzz(NAME fuzz_map_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_map_layout.cpp
            LIBS lh_map)
lh_add_fuzz(NAME fuzz_packet_cutter SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_packet_cutter.cpp
            LIBS lh_net)
lh_add_fuzz(NAME fuzz_receive_stream SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_receive_stream.cpp
            LIBS lh_net)
lh_add_fuzz(NAME fuzz_version_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_version_list.cpp
            LIBS lh_hotupdate)
lh_add_fuzz(NAME fuzz_bundle_index SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_bundle_index.cpp
            LIBS lh_engine)
