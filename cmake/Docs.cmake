# The reference documentation of the public headers (include/), made by Doxygen from their
# comments: `cmake --build build --target docs` writes build/docs/html/index.html. Not part of
# the default build. Any Doxygen warning (an undocumented declaration, a broken reference)
# fails the target.

find_program(ORB_DOXYGEN doxygen)
set(ORB_DOCS_OUTPUT_DIR "${CMAKE_BINARY_DIR}/docs")

if(ORB_DOXYGEN)
    configure_file("${PROJECT_SOURCE_DIR}/docs/Doxyfile.in" "${ORB_DOCS_OUTPUT_DIR}/Doxyfile" @ONLY)
    add_custom_target(docs
        COMMAND "${ORB_DOXYGEN}" "${ORB_DOCS_OUTPUT_DIR}/Doxyfile"
        COMMAND "${CMAKE_COMMAND}" -E echo "API reference: ${ORB_DOCS_OUTPUT_DIR}/html/index.html"
        WORKING_DIRECTORY "${ORB_DOCS_OUTPUT_DIR}"
        COMMENT "Making the API reference with Doxygen"
        VERBATIM)
else()
    add_custom_target(docs
        COMMAND "${CMAKE_COMMAND}" -E echo
                "Doxygen was not found: install the Debian package doxygen (scripts/setup.sh does), then configure again"
        COMMAND "${CMAKE_COMMAND}" -E false
        VERBATIM)
endif()

# The program of the Getting-started page, taken from the page's first C++ block so that the
# page shows a program that compiles against the headers: the docs target compiles it, and
# `--target getting_started` builds it into build/bin/ to run (neither is built by default).
set(ORB_DOCS_PAGE "${PROJECT_SOURCE_DIR}/docs/GettingStarted.md")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORB_DOCS_PAGE}")
file(READ "${ORB_DOCS_PAGE}" orb_docs_page)
if(NOT orb_docs_page MATCHES "```cpp\n([^`]*)```")
    message(FATAL_ERROR "docs/GettingStarted.md has no ```cpp block with the first program")
endif()
file(CONFIGURE OUTPUT "${ORB_DOCS_OUTPUT_DIR}/GettingStarted.cpp" CONTENT "${CMAKE_MATCH_1}" @ONLY)
add_library(orb_docs_getting_started OBJECT EXCLUDE_FROM_ALL "${ORB_DOCS_OUTPUT_DIR}/GettingStarted.cpp")
target_include_directories(orb_docs_getting_started PRIVATE "${PROJECT_SOURCE_DIR}/include")
add_dependencies(docs orb_docs_getting_started)
add_executable(getting_started EXCLUDE_FROM_ALL $<TARGET_OBJECTS:orb_docs_getting_started>)
target_link_libraries(getting_started PRIVATE orbel_entry orbel)
add_dependencies(getting_started orb_stage)
