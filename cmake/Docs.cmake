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
