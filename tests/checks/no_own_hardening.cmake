# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# COMPLEX_DEMO_HARDENING=OFF, for a packager who brings their own flags:
# none of cmake/Hardening.cmake's options in the compile command of a source
# of src/ or in the program's link command, beyond what the packager's own
# flags (the cache's CMAKE_CXX_FLAGS and CMAKE_EXE_LINKER_FLAGS, which CMake
# took from CXXFLAGS and LDFLAGS) bring: an option counts as the project's
# when a command has it more often than those flags do. Reads
# compile_commands.json and the Ninja generator's build.ninja.
#
#   cmake -D BUILD_DIR=build/ci-packager-flags -P tests/checks/no_own_hardening.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_tree.cmake)

# Hardening.cmake's options, as they reach the compile and link commands.
set(compile_options -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3 -D_GLIBCXX_ASSERTIONS
    -fstack-protector-strong -fcf-protection=full -fstack-clash-protection)
set(link_options -fstack-protector-strong -Wl,-z,noexecstack -Wl,-z,relro -Wl,-z,now)

expect_option(COMPLEX_DEMO_HARDENING OFF)
string(TOUPPER "${cache_CMAKE_BUILD_TYPE}" config)
load_cache("${BUILD_DIR}" READ_WITH_PREFIX cache_ CMAKE_CXX_FLAGS_${config}
    CMAKE_EXE_LINKER_FLAGS_${config})
separate_arguments(packager_compile UNIX_COMMAND
    "${cache_CMAKE_CXX_FLAGS} ${cache_CMAKE_CXX_FLAGS_${config}}")
# The link is given the compile flags too.
separate_arguments(packager_link UNIX_COMMAND
    "${cache_CMAKE_CXX_FLAGS} ${cache_CMAKE_CXX_FLAGS_${config}}
    ${cache_CMAKE_EXE_LINKER_FLAGS} ${cache_CMAKE_EXE_LINKER_FLAGS_${config}}")
message(STATUS "the packager's compile flags: ${packager_compile}")
message(STATUS "the packager's link flags: ${packager_link}")

# How many times ITEM is in the list.
function(count_in out item)
    set(count 0)
    foreach(word IN LISTS ARGN)
        if(word STREQUAL item)
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    set(${out} ${count} PARENT_SCOPE)
endfunction()

set(failures "")
# Adds to the failures each option of OPTIONS that WHAT's arguments have
# more often than the packager's flags PACKAGER do.
macro(check_command what arguments options packager)
    foreach(option IN LISTS ${options})
        count_in(in_command ${option} ${${arguments}})
        count_in(from_packager ${option} ${${packager}})
        if(in_command GREATER from_packager)
            string(APPEND failures "  ${what}: ${option} ${in_command} times, "
                "the packager's flags ${from_packager}\n")
        endif()
    endforeach()
    message(STATUS "checked: ${what}")
endmacro()

set(commands "${BUILD_DIR}/compile_commands.json")
if(NOT EXISTS "${commands}")
    message(FATAL_ERROR "no ${commands}: configure the tree with CMAKE_EXPORT_COMPILE_COMMANDS=ON")
endif()
file(READ "${commands}" entries)
string(JSON count LENGTH "${entries}")
math(EXPR last "${count} - 1")
set(sources 0)
foreach(index RANGE ${last})
    string(JSON file GET "${entries}" ${index} file)
    if(NOT file MATCHES "/src/[^/]+\\.cpp$" OR file MATCHES "/tests/")
        continue()
    endif()
    string(JSON command GET "${entries}" ${index} command)
    separate_arguments(arguments UNIX_COMMAND "${command}")
    check_command("the compile command of ${file}" arguments compile_options packager_compile)
    math(EXPR sources "${sources} + 1")
endforeach()
if(sources EQUAL 0)
    message(FATAL_ERROR "no source of src/ in ${commands}")
endif()

# The program's link: its build statement in build.ninja, and the flags,
# options and libraries given to it.
file(STRINGS "${BUILD_DIR}/build.ninja" lines)
set(in_link OFF)
set(link "")
foreach(line IN LISTS lines)
    if(line MATCHES "^build complex-demo(\\.exe)?: CXX_EXECUTABLE_LINKER")
        set(in_link ON)
    elseif(in_link AND line MATCHES "^  (FLAGS|LINK_FLAGS|LINK_LIBRARIES) = (.*)$")
        string(APPEND link " ${CMAKE_MATCH_2}")
    elseif(in_link AND line STREQUAL "")
        break()
    endif()
endforeach()
if(NOT in_link)
    message(FATAL_ERROR "no link of complex-demo in ${BUILD_DIR}/build.ninja (a Ninja tree?)")
endif()
separate_arguments(link UNIX_COMMAND "${link}")
check_command("the link command of complex-demo" link link_options packager_link)

if(failures)
    message(FATAL_ERROR "${BUILD_DIR} was configured with COMPLEX_DEMO_HARDENING=OFF, yet "
        "its commands carry the project's own hardening options:\n${failures}")
endif()
message(STATUS "ok: none of the project's hardening options beyond the packager's own, "
    "in ${sources} compile commands of src/ and the link command")
