# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# COMPLEX_DEMO_HARDENING, in whichever state the tree has it.
# - ON: each of cmake/Hardening.cmake's options, by its effect where one can
#   be seen (checked calls and the stack protector's in the objects of src/,
#   control-flow marks on each of them, an out-of-bounds access that aborts
#   in a probe built like each source, BIND_NOW, hardening-check's findings),
#   and by the compile or link command where none can (stack clash
#   protection, and RELRO and a stack that cannot be executed, which the
#   linker gives by default here).
# - OFF, for a packager who brings their own flags: every one of the
#   packager's flags (the cache's CMAKE_CXX_FLAGS and CMAKE_EXE_LINKER_FLAGS,
#   which CMake took from CXXFLAGS and LDFLAGS) in each command, and none of
#   Hardening.cmake's options beyond what those flags bring: an option counts
#   as the project's when a command has it more often than they do.
# The options are those of the table of docs/hardening.md (PAGE), as it
# writes them. Reads compile_commands.json and the Ninja generator's
# build.ninja.
#
#   cmake -D BUILD_DIR=... -D READELF=... -D NM=... -D PAGE=... [-D HARDENING_CHECK=...]
#         [-D CF_PROTECTION=ON] [-D SCRATCH=...] -P tests/checks/hardening.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_tree.cmake)

# The page's options: those of the compile commands, and the linker's -z
# ones as the link command gives them (-Wl,-z,NAME).
file(STRINGS "${PAGE}" rows REGEX "^\\| `-")
set(page_compile "")
set(page_link "")
foreach(row IN LISTS rows)
    string(REGEX MATCH "^\\| ([^|]*)\\|" row "${row}")
    string(REGEX MATCHALL "`[^`]+`" options "${CMAKE_MATCH_1}")
    foreach(option IN LISTS options)
        string(REGEX REPLACE "^`-z (.+)`$" "-Wl,-z,\\1" linked "${option}")
        if(NOT linked STREQUAL option)
            list(APPEND page_link "${linked}")
        else()
            string(REPLACE "`" "" option "${option}")
            list(APPEND page_compile "${option}")
        endif()
    endforeach()
endforeach()
if(NOT page_compile OR NOT page_link)
    message(FATAL_ERROR "${PAGE} has no table of the options: update this check")
endif()

program_of(program)
string(TOUPPER "${cache_CMAKE_BUILD_TYPE}" config)
load_cache("${BUILD_DIR}" READ_WITH_PREFIX cache_ CMAKE_CXX_FLAGS_${config}
    CMAKE_EXE_LINKER_FLAGS_${config})
message(STATUS "${BUILD_DIR}: COMPLEX_DEMO_HARDENING=${cache_COMPLEX_DEMO_HARDENING}")

# The compile command of each source of src/, as a list in command_N.
set(commands "${BUILD_DIR}/compile_commands.json")
if(NOT EXISTS "${commands}")
    message(FATAL_ERROR "no ${commands}: configure the tree with CMAKE_EXPORT_COMPILE_COMMANDS=ON")
endif()
file(READ "${commands}" entries)
string(JSON count LENGTH "${entries}")
math(EXPR last "${count} - 1")
set(sources "")
foreach(index RANGE ${last})
    string(JSON file GET "${entries}" ${index} file)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${cache_CMAKE_HOME_DIRECTORY}"
        OUTPUT_VARIABLE relative)
    if(relative MATCHES "^src/[^/]+\\.cpp$")
        string(JSON command GET "${entries}" ${index} command)
        list(LENGTH sources n)
        separate_arguments(command_${n} UNIX_COMMAND "${command}")
        list(APPEND sources "${file}")
    endif()
endforeach()
if(NOT sources)
    message(FATAL_ERROR "no source of src/ in ${commands}")
endif()
list(LENGTH sources source_count)
math(EXPR last_source "${source_count} - 1")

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

if(cache_COMPLEX_DEMO_HARDENING)
    file(GLOB_RECURSE objects "${BUILD_DIR}/CMakeFiles/*.dir/src/*.o")
    if(NOT objects)
        message(FATAL_ERROR "no object of src/ in ${BUILD_DIR}/CMakeFiles")
    endif()
    output_of(undefined ${NM} -u ${objects})
    expect("-fstack-protector-strong: __stack_chk_fail called from the objects of src/"
        undefined MATCHES " U __stack_chk_fail\n")
    expect("_FORTIFY_SOURCE: checked calls (__*_chk) from the objects of src/"
        undefined MATCHES " U __[a-z0-9]+_chk\n")
    # The linker marks a program as protected only when every object in it
    # is, and the C library's own start files are not: so each object.
    if(CF_PROTECTION)
        foreach(object IN LISTS objects)
            output_of(notes ${READELF} -n "${object}")
            expect("-fcf-protection: IBT and SHSTK marks on ${object}"
                notes MATCHES "x86 feature: IBT, SHSTK")
        endforeach()
    endif()
    # libstdc++ checks a bounds-checked access under _GLIBCXX_ASSERTIONS, and
    # otherwise reads past the array.
    set(probe "${SCRATCH}/probe")
    file(MAKE_DIRECTORY "${SCRATCH}")
    file(WRITE "${probe}.cpp" "#include <array>\n#include <cstddef>\n"
        "int main() { std::array<int, 2> a{}; volatile std::size_t i = 2; return a[i]; }\n")
    foreach(index RANGE ${last_source})
        list(GET sources ${index} source)
        foreach(option IN LISTS page_compile)
            if(CF_PROTECTION OR NOT option MATCHES "^-fcf-protection")
                expect("${option}, as ${PAGE} gives it, in the compile command of ${source}"
                    "${option}" IN_LIST command_${index})
            endif()
        endforeach()
        set(arguments ${command_${index}})
        foreach(option IN ITEMS -o -c)
            list(FIND arguments ${option} at)
            math(EXPR next "${at} + 1")
            list(REMOVE_AT arguments ${at} ${next})
        endforeach()
        list(GET arguments 0 compiler)
        execute_process(COMMAND ${arguments} -o "${probe}.o" -c "${probe}.cpp"
            COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY "${BUILD_DIR}")
        execute_process(COMMAND ${compiler} "${probe}.o" -o "${probe}" COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND "${probe}" RESULT_VARIABLE status ERROR_VARIABLE error)
        expect("_GLIBCXX_ASSERTIONS: an access out of bounds aborts, built like ${source}"
            error MATCHES "Assertion" AND NOT status EQUAL 0)
    endforeach()
    output_of(dynamic ${READELF} -d "${program}")
    expect("-z now: BIND_NOW in the program's dynamic section"
        dynamic MATCHES "\\((FLAGS|FLAGS_1)\\)[^\n]* (BIND_NOW|NOW)")
    foreach(option IN LISTS page_link)
        expect("${option}, as ${PAGE} gives it, in the link command" "${option}" IN_LIST link)
    endforeach()
    # hardening-check reads a dynamic program only.
    if(NOT cache_COMPLEX_DEMO_STATIC)
        execute_process(COMMAND ${HARDENING_CHECK} --nocfprotection "${program}"
            OUTPUT_VARIABLE findings RESULT_VARIABLE status)
        expect("hardening-check: PIE, stack protector, FORTIFY, RELRO, immediate binding\n${findings}"
            status EQUAL 0)
    endif()
    if(failures)
        message(FATAL_ERROR "${program} lacks hardening its build promises:\n${failures}")
    endif()
    return()
endif()

# Hardening.cmake's options, as they reach the compile and link commands:
# FORTIFY's level after -U_FORTIFY_SOURCE, and the stack protector's option
# at the link too.
set(compile_options -U_FORTIFY_SOURCE ${page_compile})
set(link_options ${page_compile})
list(FILTER link_options INCLUDE REGEX "^-fstack-protector")
list(APPEND link_options ${page_link})
separate_arguments(packager_compile UNIX_COMMAND
    "${cache_CMAKE_CXX_FLAGS} ${cache_CMAKE_CXX_FLAGS_${config}}")
# The link is given the compile flags too.
separate_arguments(packager_link UNIX_COMMAND
    "${cache_CMAKE_CXX_FLAGS} ${cache_CMAKE_CXX_FLAGS_${config}}
    ${cache_CMAKE_EXE_LINKER_FLAGS} ${cache_CMAKE_EXE_LINKER_FLAGS_${config}}")
message(STATUS "the packager's compile flags: ${packager_compile}")
message(STATUS "the packager's link flags: ${packager_link}")
expect("the packager's flags: some, to check" packager_compile AND packager_link)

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

# Adds to the failures each of the packager's flags PACKAGER that WHAT's
# arguments lack, and each option of OPTIONS that they have more often than
# PACKAGER does.
macro(check_command what arguments options packager)
    foreach(flag IN LISTS ${packager})
        if(NOT flag IN_LIST ${arguments})
            string(APPEND failures "  ${what}: without the packager's ${flag}\n")
        endif()
    endforeach()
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

foreach(index RANGE ${last_source})
    list(GET sources ${index} source)
    check_command("the compile command of ${source}" command_${index} compile_options
        packager_compile)
endforeach()
check_command("the link command of complex-demo" link link_options packager_link)
if(failures)
    message(FATAL_ERROR "${BUILD_DIR} was configured with COMPLEX_DEMO_HARDENING=OFF, yet "
        "its commands do not carry the packager's flags alone:\n${failures}")
endif()
message(STATUS "ok: the packager's flags and none of the project's own hardening options, "
    "in ${source_count} compile commands of src/ and the link command")
