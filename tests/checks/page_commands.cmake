# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# What the pages (README.md, docs/*.md) give a reader to run or to look for:
# - each ```sh block follows a line that says what runs it as written,
#   "<!-- run by NAME... -->", each NAME a test that the project's CMake
#   files register or a workflow of CI's list (.ci/workflows, where "cross"
#   stands for the cross architectures'), or why nothing here can,
#   "<!-- not run here: REASON -->", the reason root, the network or
#   another system;
# - each test a page names in backquotes (a family's lower-case name with a
#   dot, such as `build.hardening` or `release.deb.ARCH`, or a GoogleTest
#   suite's, such as `Run.Outcome/stdin_closed`) is one that exists.
#
#   cmake -D SOURCE_DIR=... -P tests/checks/page_commands.cmake
cmake_policy(VERSION 3.25)

# The tests the CMake files register, as patterns: a name built from a
# variable (release.deb.${debian}) stands for any word there.
file(GLOB_RECURSE lists RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/CMakeLists.txt"
    "${SOURCE_DIR}/tests/*.cmake" "${SOURCE_DIR}/tests/*CMakeLists.txt"
    "${SOURCE_DIR}/web/*CMakeLists.txt")
list(FILTER lists EXCLUDE REGEX "^(build|obj-[^/]*)/")
set(registered "")
foreach(list IN LISTS lists)
    file(READ "${SOURCE_DIR}/${list}" text)
    string(REGEX MATCHALL "(add_test\\(NAME|(skipped|script)_test\\() *[a-z][A-Za-z0-9_.\${}]*" found
        "${text}")
    list(TRANSFORM found REPLACE "^[a-z_]+\\((NAME)? *" "")
    list(APPEND registered ${found})
endforeach()
set(literal ${registered})
list(TRANSFORM registered REPLACE "\\." "\\\\.")
list(TRANSFORM registered REPLACE "\\$\\{[^}]*\\}" "[A-Za-z0-9_.]+")
# clang-tidy's, a test a source (tests/lint.cmake).
list(APPEND registered "tidy\\.[a-z]+\\.[A-Za-z0-9_]+")
# GoogleTest's suites.
file(GLOB_RECURSE sources "${SOURCE_DIR}/tests/*.cpp" "${SOURCE_DIR}/docs/picture/*.cpp")
set(suites "")
foreach(source IN LISTS sources)
    file(READ "${source}" text)
    string(REGEX MATCHALL "TEST(_P|_F)?\\([A-Za-z]+," found "${text}")
    list(TRANSFORM found REPLACE "^TEST(_P|_F)?\\(([A-Za-z]+),$" "\\2")
    list(APPEND suites ${found})
endforeach()
list(REMOVE_DUPLICATES suites)
# CI's workflows.
file(STRINGS "${SOURCE_DIR}/.ci/workflows" workflows REGEX "^[a-z]")
list(TRANSFORM workflows REPLACE " .*" "")
include("${SOURCE_DIR}/cmake/Architectures.cmake")
list(APPEND workflows ${COMPLEX_DEMO_CROSS_ARCHITECTURES})

# Whether NAME is a registered test or a suite's test; a page's NAME with a
# "*" or an upper-case word (release.deb.ARCH) stands for any word there.
function(exists name out)
    set(${out} OFF PARENT_SCOPE)
    if(name MATCHES "^(.+)\\*$")
        foreach(test IN LISTS literal)
            string(FIND "${test}" "${CMAKE_MATCH_1}" at)
            if(at EQUAL 0)
                set(${out} ON PARENT_SCOPE)
            endif()
        endforeach()
        return()
    endif()
    string(REGEX REPLACE "\\.[A-Z]+$" ".x" name "${name}")
    foreach(pattern IN LISTS registered)
        if(name MATCHES "^(${pattern})$")
            set(${out} ON PARENT_SCOPE)
        endif()
    endforeach()
    if(name MATCHES "^([A-Z][A-Za-z]+)(\\.|$)" AND CMAKE_MATCH_1 IN_LIST suites)
        set(${out} ON PARENT_SCOPE)
    endif()
endfunction()

set(failures "")
file(GLOB pages RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/README.md" "${SOURCE_DIR}/docs/*.md")
foreach(page IN LISTS pages)
    file(STRINGS "${SOURCE_DIR}/${page}" lines)
    set(number 0)
    set(before "")
    set(in_block OFF)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^```")
            if(NOT in_block AND line STREQUAL "```sh")
                if(before MATCHES "^<!-- run by ([^>]+) -->$")
                    string(REPLACE " " ";" names "${CMAKE_MATCH_1}")
                    foreach(name IN LISTS names)
                        string(REGEX REPLACE "^workflow:" "" workflow "${name}")
                        exists("${name}" known)
                        if(NOT known AND NOT (name MATCHES "^workflow:" AND workflow IN_LIST workflows))
                            string(APPEND failures "  ${page}:${number}: no test or CI workflow ${name}\n")
                        endif()
                    endforeach()
                elseif(NOT before MATCHES "^<!-- not run here: (root|the network|another system)")
                    string(APPEND failures "  ${page}:${number}: a command block that says neither "
                        "what runs it (<!-- run by ... -->) nor why nothing here can "
                        "(<!-- not run here: root, the network or another system ... -->)\n")
                endif()
            endif()
            if(in_block)
                set(in_block OFF)
            else()
                set(in_block ON)
            endif()
        elseif(NOT in_block)
            string(REGEX MATCHALL "`[a-z]+\\.[a-z][A-Za-z0-9_.*]*`|`[A-Z][a-z]+[A-Z][A-Za-z]*\\.[A-Za-z*/_]+`"
                named "${line}")
            foreach(name IN LISTS named)
                string(REPLACE "`" "" name "${name}")
                exists("${name}" known)
                if(NOT known AND NOT name MATCHES
                        "\\.(md|cmake|txt|json|toml|py|cpp|hpp|h|o|svg|js|html|in|exe|dll|zip|deb|rpm|gz|tgz)$")
                    string(APPEND failures "  ${page}:${number}: no test is named ${name}\n")
                endif()
            endforeach()
        endif()
        if(NOT line STREQUAL "")
            set(before "${line}")
        endif()
    endforeach()
endforeach()
if(failures)
    message(FATAL_ERROR "the pages' commands and test names:\n${failures}")
endif()
