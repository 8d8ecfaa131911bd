# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# shellcheck over every shell script of the project: the tracked files (all
# files but build trees, where there is no git) named *.sh or *.bash or
# starting with a shell's #! line. Any finding fails, notes and style
# included.
#   cmake -D SHELLCHECK=<shellcheck> -D SOURCE_DIR=<top> -P shellcheck.cmake
cmake_policy(VERSION 3.25)
if(EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND git ls-files WORKING_DIRECTORY "${SOURCE_DIR}"
        OUTPUT_VARIABLE files RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "git ls-files failed (${status})")
    endif()
    string(REPLACE "\n" ";" files "${files}")
else()
    file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
    list(FILTER files EXCLUDE REGEX "^(build|obj-[^/]*)/")
endif()
set(scripts "")
foreach(file IN LISTS files)
    if(file MATCHES "\\.(sh|bash)$")
        list(APPEND scripts "${file}")
    elseif(EXISTS "${SOURCE_DIR}/${file}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${file}")
        file(STRINGS "${SOURCE_DIR}/${file}" first LIMIT_COUNT 1 LIMIT_INPUT 128)
        if(first MATCHES "^#![^\n]*[/ ](ba|da|k)?sh( |$)")
            list(APPEND scripts "${file}")
        endif()
    endif()
endforeach()
if(NOT scripts)
    message(FATAL_ERROR "no shell script found in ${SOURCE_DIR}")
endif()
set(failed "")
foreach(script IN LISTS scripts)
    execute_process(COMMAND "${SHELLCHECK}" --severity=style -- "${script}"
        WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(APPEND failed "${script}")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "shellcheck finds fault with: ${failed}")
endif()
list(JOIN scripts ", " checked)
message(STATUS "shellcheck finds nothing in ${checked}")
