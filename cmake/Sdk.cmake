# The engine for programs of their own: `cmake --install <build> --prefix DIR --component sdk`.
#   DIR/include/Orbel.hpp, DIR/include/Orbel/        the public headers
#   DIR/lib/liborbel.a                               the engine (static: a program and its engine
#                                                    folder stay all a copy needs, as with Tessel)
#   DIR/lib/liborbel_main.a                          the program entry (`main`, which runs `Main`)
#   DIR/share/orbel/engine/                          the engine folder: shaders, fonts, splash, the
#                                                    modules loaded on first use
#   DIR/lib/cmake/Orbel/OrbelConfig.cmake (+ version) `find_package(Orbel CONFIG)`: Orbel::Orbel,
#                                                    Orbel::Main and `orbel_add_application`
#   DIR/lib/pkgconfig/orbel.pc                       the same for pkg-config
# Must be included after orb_finish(), when every module and the libraries it names are known.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ORB_SDK_VERSION 1.0.0)

# The program entry as a library of its own: linked before the engine, it brings `main`.
add_library(orbel_main STATIC $<TARGET_OBJECTS:orbel_entry>)
set_target_properties(orbel_main PROPERTIES ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/sdk/lib")
add_dependencies(orb_stage orbel_main)

# What `orbel` links privately, for programs outside this build (resolved by orb_module where the
# libraries' targets are seen).
set(ORB_SDK_LINK "")
get_property(_orb_modules GLOBAL PROPERTY ORB_MODULES)
foreach(m IN LISTS _orb_modules)
    get_property(loadable TARGET orbel_${m} PROPERTY ORB_LOADABLE)
    if(loadable)
        continue()
    endif()
    get_property(resolved TARGET orbel_${m} PROPERTY ORB_LIBS_RESOLVED)
    list(APPEND ORB_SDK_LINK ${resolved})
endforeach()
list(REMOVE_DUPLICATES ORB_SDK_LINK)

# The same as linker flags for pkg-config: -lNAME for libraries in the system's folders.
set(ORB_SDK_PC_LIBS "")
foreach(item IN LISTS ORB_SDK_LINK)
    if(item MATCHES "^/.*/lib([^/]+)\\.so$")
        list(APPEND ORB_SDK_PC_LIBS "-l${CMAKE_MATCH_1}")
    elseif(item MATCHES "^/")
        list(APPEND ORB_SDK_PC_LIBS "${item}")
    elseif(item MATCHES "^-")
        list(APPEND ORB_SDK_PC_LIBS "${item}")
    else()
        list(APPEND ORB_SDK_PC_LIBS "-l${item}")
    endif()
endforeach()
list(APPEND ORB_SDK_PC_LIBS "-pthread")
list(REMOVE_DUPLICATES ORB_SDK_PC_LIBS)
list(JOIN ORB_SDK_PC_LIBS " " ORB_SDK_PC_LIBS)

set(ORB_SDK_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Orbel")
set(ORB_SDK_ENGINE_DIR "${CMAKE_INSTALL_DATADIR}/orbel/engine")
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/OrbelConfig.cmake.in"
    "${CMAKE_BINARY_DIR}/sdk/OrbelConfig.cmake"
    INSTALL_DESTINATION "${ORB_SDK_CMAKE_DIR}"
    PATH_VARS CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_LIBDIR ORB_SDK_ENGINE_DIR)
write_basic_package_version_file("${CMAKE_BINARY_DIR}/sdk/OrbelConfigVersion.cmake"
    VERSION ${ORB_SDK_VERSION} COMPATIBILITY SameMajorVersion)
set(ORB_SDK_PREFIX_PLACEHOLDER "@prefix@")
configure_file("${PROJECT_SOURCE_DIR}/cmake/orbel.pc.in" "${CMAKE_BINARY_DIR}/sdk/orbel.pc.in" @ONLY)
# The prefix is known only when installing.
install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${CMAKE_BINARY_DIR}/sdk/orbel.pc.in\" \"${CMAKE_BINARY_DIR}/sdk/orbel.pc\" @ONLY)
" COMPONENT sdk)

install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT sdk)
install(FILES "$<TARGET_FILE:orbel>" "$<TARGET_FILE:orbel_main>"
        DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT sdk)
install(DIRECTORY "${ORB_BIN_DIR}/engine/" DESTINATION "${ORB_SDK_ENGINE_DIR}" COMPONENT sdk
        PATTERN "config.ini" EXCLUDE
        PATTERN "*.so" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                   WORLD_EXECUTE)
install(FILES "${CMAKE_BINARY_DIR}/sdk/OrbelConfig.cmake" "${CMAKE_BINARY_DIR}/sdk/OrbelConfigVersion.cmake"
        DESTINATION "${ORB_SDK_CMAKE_DIR}" COMPONENT sdk)
install(FILES "${CMAKE_BINARY_DIR}/sdk/orbel.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT sdk)
