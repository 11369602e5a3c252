# Helpers shared by every folder of the project.
#
#   orb_module(<name> [DEPS <module>...] [BACKENDS <module>...] [LIBS <target>...] [SOURCES <file>...]
#              [LOADABLE <file name>])
#       An engine module: an OBJECT library `orbel_<name>` built from the C++ files of the
#       calling folder and its sub-folders (sub-folders that hold their own CMakeLists.txt are
#       modules of their own and are skipped). Every module ends up inside the static library
#       `orbel`, except a LOADABLE one: that becomes `<file name>.so` in the staged engine folder
#       (so that the program and its engine folder stay all a copy needs), a shared module with
#       its DEPS inside, which exports nothing but `OrbelModuleEntry` and is loaded on first use
#       (its libraries stay off the program's start).
#       DEPS name the modules whose headers it includes. Its include path is a folder of its own
#       in the build tree that holds links to exactly those headers: its own, the platform ports
#       (Src/Platform/*.hpp), those of its DEPS, and the public headers of include/. Including any
#       other module's header fails to compile. A module of the platform layer (Src/Platform and
#       its folders) may declare no DEPS and does not see include/: it includes only its own
#       headers, the ports and its libraries.
#       BACKENDS name modules it needs at link time only (the platform implementations behind
#       the ports it calls); their headers stay out of reach.
#       LIBS are third-party link targets, private to the module: their include paths reach no
#       other module.
#
#   orb_test(<name> SOURCES <file>... [MODULES <module>...] [LIBS <target>...]
#            [DISPLAY [SUITES <suite>...]] [LABELS <label>...] [TIMEOUT <s>])
#       A GoogleTest program. MODULES lists the engine modules it links (their dependencies
#       follow); without MODULES it links the whole `orbel`. Tests see Src/ whole (they test
#       insides). DISPLAY runs it under its own virtual X display; with SUITES, each listed
#       GoogleTest suite is a test of its own. In the sanitizer build a DISPLAY test is left out
#       unless ORB_SANITIZE_DISPLAY_TESTS names it: then it is labelled `sanitize_e2e`, runs
#       through tests/sanitizer/run-checked.sh (any sanitizer report of the test or of a program
#       it starts fails it) and gets ORB_SANITIZE_TIMEOUT_SCALE times its time limit; the
#       GoogleTest cases named in ORB_SANITIZE_SKIPPED_CASES are left out there. Tests
#       without DISPLAY are labelled `unit` and run in the sanitizer build as well.
#
#   orb_fuzzer(<name> SOURCES <file>... [MODULES ...] [LIBS ...] [CORPUS <dir>] [RUNS <n>]
#              [SECONDS <n>] [MAX_LEN <bytes>] [TIMEOUT <seconds>])
#       A libFuzzer target, built only in the sanitizer build (clang). A deterministic smoke run
#       (fixed seed, RUNS inputs, SECONDS at most) is registered as a test; <build>/fuzzers/
#       <name>.conf describes the target for scripts/fuzz.sh.
#
#   orb_benchmark(<name> SOURCES <file>... [MODULES ...] [LIBS ...])
#       A Google Benchmark program, built with the project and never run by the tests.

set_property(GLOBAL PROPERTY ORB_MODULES "")

function(_orb_collect_sources out dir)
    file(GLOB here CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.hpp" "${dir}/*.h")
    file(GLOB children LIST_DIRECTORIES true "${dir}/*")
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${child}" AND NOT EXISTS "${child}/CMakeLists.txt")
            _orb_collect_sources(sub "${child}")
            list(APPEND here ${sub})
        endif()
    endforeach()
    set(${out} ${here} PARENT_SCOPE)
endfunction()

# What a library a module names is given to the linker as (full paths for the pkg-config packages;
# Threads left out), for programs built outside this build against the installed engine.
function(_orb_resolve_link lib out_var)
    set(result "")
    if(TARGET "${lib}")
        get_target_property(type "${lib}" TYPE)
        get_target_property(linked "${lib}" INTERFACE_LINK_LIBRARIES)
        if(linked)
            foreach(item IN LISTS linked)
                if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
                    set(item "${CMAKE_MATCH_1}")
                endif()
                _orb_resolve_link("${item}" sub)
                list(APPEND result ${sub})
            endforeach()
        endif()
        get_target_property(options "${lib}" INTERFACE_LINK_OPTIONS)
        if(options)
            list(APPEND result ${options})
        endif()
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(location "${lib}" IMPORTED_LOCATION)
            if(location)
                list(APPEND result "${location}")
            endif()
        endif()
    elseif(lib MATCHES "^Threads::")
    elseif(NOT lib STREQUAL "")
        list(APPEND result "${lib}")
    endif()
    set(${out_var} ${result} PARENT_SCOPE)
endfunction()

function(orb_module name)
    cmake_parse_arguments(M "" "LOADABLE" "DEPS;BACKENDS;LIBS;SOURCES" ${ARGN})
    _orb_collect_sources(own "${CMAKE_CURRENT_SOURCE_DIR}")
    if(M_SOURCES)
        set(srcs ${M_SOURCES})
    else()
        set(srcs ${own})
    endif()
    set(target orbel_${name})
    list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.hpp$|\\.h$")
    if(NOT srcs MATCHES "\\.cpp")
        # A module with headers only so far still gets an object library.
        set(anchor "${CMAKE_CURRENT_BINARY_DIR}/${target}_anchor.cpp")
        file(WRITE "${anchor}" "// empty module\n")
        list(APPEND srcs "${anchor}")
    endif()
    add_library(${target} OBJECT ${srcs})
    # The platform layer (the ports in Src/Platform and the backends in its folders) is the
    # bottom: it sees its own headers, the ports and its libraries, nothing of the engine and
    # not the public API.
    string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/Src/Platform/" platform_at)
    if(platform_at EQUAL 0)
        if(M_DEPS)
            string(REPLACE ";" ", " shown "${M_DEPS}")
            message(FATAL_ERROR "platform module '${name}' declares engine modules (${shown}): the platform "
                                "layer depends on nothing of the engine; hand it what it needs through its port")
        endif()
        set(public_headers "")
    else()
        set(public_headers "${PROJECT_SOURCE_DIR}/include")
    endif()
    # The walled include folder is filled in by orb_finish, once every module is known.
    set(wall "${CMAKE_BINARY_DIR}/walls/${name}")
    target_include_directories(${target} PRIVATE "${wall}" ${public_headers})
    target_link_libraries(${target} PRIVATE Threads::Threads ${M_LIBS})
    foreach(lib IN LISTS M_LIBS)
        target_link_libraries(${target} INTERFACE "$<LINK_ONLY:${lib}>")
    endforeach()
    # The libraries with their include paths, for tests that look inside the module.
    add_library(${target}_uses INTERFACE)
    target_link_libraries(${target}_uses INTERFACE ${M_LIBS})
    set(headers ${own})
    list(FILTER headers INCLUDE REGEX "\\.hpp$|\\.h$")
    set_property(TARGET ${target} PROPERTY ORB_HEADERS ${headers})
    set_property(TARGET ${target} PROPERTY ORB_DEPS ${M_DEPS})
    set_property(TARGET ${target} PROPERTY ORB_LINK_DEPS ${M_DEPS} ${M_BACKENDS})
    set_property(TARGET ${target} PROPERTY ORB_LIBS ${M_LIBS})
    set(resolved "")
    foreach(lib IN LISTS M_LIBS)
        _orb_resolve_link("${lib}" one)
        list(APPEND resolved ${one})
    endforeach()
    set_property(TARGET ${target} PROPERTY ORB_LIBS_RESOLVED ${resolved})
    set_property(TARGET ${target} PROPERTY ORB_LOADABLE "${M_LOADABLE}")
    set_property(GLOBAL APPEND PROPERTY ORB_MODULES ${name})
endfunction()

# Fills a module's walled include folder with links to the headers it may include.
function(_orb_build_wall name)
    set(wall "${CMAKE_BINARY_DIR}/walls/${name}")
    file(REMOVE_RECURSE "${wall}")
    get_property(deps TARGET orbel_${name} PROPERTY ORB_DEPS)
    set(visible ${name} ${deps})
    if(TARGET orbel_platform AND NOT name STREQUAL "platform")
        list(APPEND visible platform)
    endif()
    list(REMOVE_DUPLICATES visible)
    foreach(m IN LISTS visible)
        if(NOT TARGET orbel_${m})
            message(FATAL_ERROR "module '${name}' declares '${m}', which does not exist")
        endif()
        get_property(headers TARGET orbel_${m} PROPERTY ORB_HEADERS)
        foreach(h IN LISTS headers)
            file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/Src" "${h}")
            get_filename_component(parent "${wall}/${rel}" DIRECTORY)
            file(MAKE_DIRECTORY "${parent}")
            file(CREATE_LINK "${h}" "${wall}/${rel}" SYMBOLIC)
        endforeach()
    endforeach()
endfunction()

# Fails the configuration when the modules' declared dependencies form a cycle.
function(_orb_check_cycles)
    get_property(modules GLOBAL PROPERTY ORB_MODULES)
    set(done "")
    foreach(start IN LISTS modules)
        # Depth-first walk with an explicit path.
        _orb_visit("${start}" "" done)
    endforeach()
endfunction()

function(_orb_visit m path done_var)
    set(done ${${done_var}})
    if(m IN_LIST path)
        list(APPEND path ${m})
        string(REPLACE ";" " -> " shown "${path}")
        message(FATAL_ERROR "dependency cycle between modules: ${shown}")
    endif()
    if(m IN_LIST done)
        return()
    endif()
    list(APPEND path ${m})
    get_property(deps TARGET orbel_${m} PROPERTY ORB_DEPS)
    foreach(d IN LISTS deps)
        _orb_visit("${d}" "${path}" done)
    endforeach()
    list(APPEND done ${m})
    set(${done_var} ${done} PARENT_SCOPE)
endfunction()

# All modules reachable from the given ones, each once.
function(_orb_module_closure out)
    set(result "")
    set(todo ${ARGN})
    while(todo)
        list(POP_FRONT todo m)
        if(NOT m IN_LIST result)
            list(APPEND result ${m})
            if(TARGET orbel_${m})
                get_property(deps TARGET orbel_${m} PROPERTY ORB_LINK_DEPS)
                list(APPEND todo ${deps})
            endif()
        endif()
    endwhile()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links modules into an executable. Module targets may not exist yet when a test folder is
# read, so the closure is resolved at the end of configuration (see orb_finish).
function(_orb_link_modules target)
    set_property(TARGET ${target} PROPERTY ORB_WANTS_MODULES ${ARGN})
    set_property(GLOBAL APPEND PROPERTY ORB_MODULE_USERS ${target})
endfunction()

function(orb_test name)
    cmake_parse_arguments(T "DISPLAY" "TIMEOUT" "SOURCES;MODULES;LIBS;LABELS;SUITES" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    set_property(GLOBAL APPEND PROPERTY ORB_TEST_TARGETS ${name})
    set(sanitized_display OFF)
    if(T_DISPLAY AND ORB_SANITIZE)
        if(name IN_LIST ORB_SANITIZE_DISPLAY_TESTS)
            set(sanitized_display ON)
            set_property(GLOBAL APPEND PROPERTY ORB_SANITIZE_DISPLAY_TARGETS ${name})
        else()
            # Other display tests stay out of the sanitizer build: the target exists (so that
            # folders can add dependencies to it) but is neither built by default nor
            # registered as a test.
            set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
        endif()
    endif()
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/include" "${PROJECT_SOURCE_DIR}/Src"
                                               "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads ${T_LIBS})
    if(T_MODULES)
        _orb_link_modules(${name} ${T_MODULES})
    else()
        target_link_libraries(${name} PRIVATE orbel)
    endif()
    target_compile_definitions(${name} PRIVATE
        ORB_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ORB_BIN_DIR="${ORB_BIN_DIR}")
    set(timeout 300)
    if(T_TIMEOUT)
        set(timeout ${T_TIMEOUT})
    endif()
    set(runner "${PROJECT_SOURCE_DIR}/scripts/with-display.sh")
    set(labels "display;${T_LABELS}")
    set(skipped "")
    if(T_DISPLAY AND ORB_SANITIZE AND NOT sanitized_display)
        return()
    elseif(sanitized_display)
        set(runner "${PROJECT_SOURCE_DIR}/tests/sanitizer/run-checked.sh" ${runner})
        set(labels "display;sanitize_e2e;${T_LABELS}")
        math(EXPR timeout "${timeout} * ${ORB_SANITIZE_TIMEOUT_SCALE}")
        if(ORB_SANITIZE_SKIPPED_CASES)
            list(JOIN ORB_SANITIZE_SKIPPED_CASES ":" skipped)
            set(skipped "-${skipped}")
        endif()
    endif()
    if(T_DISPLAY)
        add_dependencies(${name} orb_stage)
        if(T_SUITES)
            # One test per suite, each on a display of its own: they run side by side and each
            # stays well inside its time limit.
            foreach(suite IN LISTS T_SUITES)
                add_test(NAME ${name}.${suite}
                         COMMAND ${runner} $<TARGET_FILE:${name}> "--gtest_filter=${suite}.*${skipped}"
                         WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
                set_tests_properties(${name}.${suite} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout})
            endforeach()
        else()
            set(filter "")
            if(skipped)
                set(filter "--gtest_filter=*${skipped}")
            endif()
            add_test(NAME ${name}
                     COMMAND ${runner} $<TARGET_FILE:${name}> ${filter}
                     WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
            set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout})
        endif()
    else()
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST
            WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
            PROPERTIES LABELS "unit;${T_LABELS}" TIMEOUT ${timeout})
        set_property(GLOBAL APPEND PROPERTY ORB_UNIT_TARGETS ${name})
    endif()
endfunction()

function(orb_fuzzer name)
    cmake_parse_arguments(F "" "CORPUS;SECONDS;RUNS;MAX_LEN;TIMEOUT" "SOURCES;MODULES;LIBS" ${ARGN})
    if(NOT ORB_SANITIZE)
        return()
    endif()
    add_executable(${name} ${F_SOURCES})
    set_property(GLOBAL APPEND PROPERTY ORB_TEST_TARGETS ${name})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/include" "${PROJECT_SOURCE_DIR}/Src")
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE Threads::Threads ${F_LIBS})
    if(F_MODULES)
        _orb_link_modules(${name} ${F_MODULES})
    else()
        target_link_libraries(${name} PRIVATE orbel)
    endif()
    # Smoke run: a fixed seed and a fixed number of inputs, so every run tries the same ones; the
    # seconds only cap a run on a very busy machine. The per-input timeout is far above what any
    # legal input of at most MAX_LEN bytes takes, so only a real hang reaches it.
    set(seconds 120)
    set(runs 2000)
    set(max_len 16384)
    set(timeout 30)
    foreach(opt SECONDS RUNS MAX_LEN TIMEOUT)
        if(F_${opt})
            string(TOLOWER ${opt} var)
            set(${var} ${F_${opt}})
        endif()
    endforeach()
    # Everything scripts/fuzz-smoke.sh and scripts/fuzz.sh need to know about the target.
    set(conf "${CMAKE_BINARY_DIR}/fuzzers/${name}.conf")
    file(GENERATE OUTPUT "${conf}" CONTENT
"name='${name}'
fuzzer='$<TARGET_FILE:${name}>'
seeds='${F_CORPUS}'
max_len=${max_len}
timeout=${timeout}
smoke_runs=${runs}
smoke_seconds=${seconds}
")
    add_test(NAME ${name}
             COMMAND "${PROJECT_SOURCE_DIR}/scripts/fuzz-smoke.sh" "${conf}" "${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus")
    set_tests_properties(${name} PROPERTIES LABELS "unit;fuzz" TIMEOUT 600)
    set_property(GLOBAL APPEND PROPERTY ORB_UNIT_TARGETS ${name})
endfunction()

function(orb_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;MODULES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    set_property(GLOBAL APPEND PROPERTY ORB_TEST_TARGETS ${name})
    if(ORB_SANITIZE)
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/include" "${PROJECT_SOURCE_DIR}/Src"
                                               "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name} PRIVATE benchmark::benchmark Threads::Threads ${B_LIBS})
    if(B_MODULES)
        _orb_link_modules(${name} ${B_MODULES})
    else()
        target_link_libraries(${name} PRIVATE orbel)
    endif()
    target_compile_definitions(${name} PRIVATE
        ORB_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ORB_BIN_DIR="${ORB_BIN_DIR}")
    # Kept beside the staged folder rather than in it: the engine's modules loaded on first use
    # are found on the library path instead.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
                                             BUILD_RPATH "${ORB_BIN_DIR}/engine")
endfunction()

# Called once at the end of the top-level CMakeLists: puts every module into `orbel` and
# links the module lists that tests, fuzzers and benchmarks asked for.
# The shared module of a LOADABLE module: its objects and those of every module it needs, one
# exported symbol, placed in the staged engine folder.
function(_orb_loadable_module name file)
    _orb_module_closure(closure ${name})
    add_library(${file} MODULE)
    foreach(m IN LISTS closure)
        target_link_libraries(${file} PRIVATE orbel_${m})
    endforeach()
    set(exports "${CMAKE_BINARY_DIR}/${file}.exports")
    file(WRITE "${exports}" "{ global: OrbelModuleEntry; local: *; };\n")
    target_link_options(${file} PRIVATE "-Wl,--version-script=${exports}")
    if(NOT ORB_SANITIZE AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
        # Everything it calls is in it or in the libraries it names (a sanitizer's run-time
        # comes with the program instead).
        target_link_options(${file} PRIVATE "-Wl,--no-undefined")
    endif()
    set_target_properties(${file} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${ORB_BIN_DIR}/engine"
                                             LINK_DEPENDS "${exports}")
    # After the engine folder is copied, so that the copy never races the link.
    add_dependencies(${file} orb_stage_data)
    add_dependencies(orb_stage ${file})
    set_property(GLOBAL APPEND PROPERTY ORB_LOADABLE_FILES ${file})
endfunction()

function(orb_finish)
    get_property(modules GLOBAL PROPERTY ORB_MODULES)
    foreach(m IN LISTS modules)
        get_property(loadable TARGET orbel_${m} PROPERTY ORB_LOADABLE)
        if(loadable)
            _orb_loadable_module(${m} ${loadable})
        else()
            target_link_libraries(orbel PUBLIC orbel_${m})
        endif()
        _orb_build_wall(${m})
    endforeach()
    _orb_check_cycles()
    # Every test, fuzzer and benchmark may reach a module loaded on first use, whichever targets
    # are built.
    get_property(loadable_files GLOBAL PROPERTY ORB_LOADABLE_FILES)
    get_property(test_targets GLOBAL PROPERTY ORB_TEST_TARGETS)
    if(loadable_files)
        foreach(t IN LISTS test_targets)
            add_dependencies(${t} ${loadable_files})
        endforeach()
    endif()
    get_property(users GLOBAL PROPERTY ORB_MODULE_USERS)
    foreach(user IN LISTS users)
        get_property(wanted TARGET ${user} PROPERTY ORB_WANTS_MODULES)
        _orb_module_closure(all ${wanted})
        foreach(m IN LISTS all)
            if(NOT TARGET orbel_${m})
                message(FATAL_ERROR "${user} asks for module '${m}', which does not exist")
            endif()
            # Tests look inside modules, so they also get the include paths of the libraries
            # the modules use.
            target_link_libraries(${user} PRIVATE orbel_${m} orbel_${m}_uses)
        endforeach()
    endforeach()
    get_property(units GLOBAL PROPERTY ORB_UNIT_TARGETS)
    if(units)
        add_custom_target(orb_unit DEPENDS ${units})
    else()
        add_custom_target(orb_unit)
    endif()
    # Everything the sanitizer build's display tests need: the tests, and through their own
    # dependencies the programs they start and the staged engine folder with its modules.
    get_property(sanitized GLOBAL PROPERTY ORB_SANITIZE_DISPLAY_TARGETS)
    add_custom_target(orb_sanitize_e2e)
    if(sanitized)
        add_dependencies(orb_sanitize_e2e ${sanitized})
    endif()
endfunction()
