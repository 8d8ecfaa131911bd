# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The build tree BUILD_DIR against a second tree built here, in SCRATCH,
# from a copy of the files git tracks in SOURCE_DIR (GIT), in another time
# zone, with SOURCE_DATE_EPOCH the last commit's time (or the caller's):
# each of FILES ("|" between them, relative to the tree) the same bytes.
include(${CMAKE_CURRENT_LIST_DIR}/../check_common.cmake)

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND ${GIT} log -1 --format=%ct WORKING_DIRECTORY ${SOURCE_DIR}
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
execute_process(COMMAND ${GIT} ls-files WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE tracked OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "git ls-files in ${SOURCE_DIR} failed: ${status}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
string(REPLACE "\n" ";" tracked "${tracked}")
foreach(file IN LISTS tracked)
    if(EXISTS "${SOURCE_DIR}/${file}")
        cmake_path(GET file PARENT_PATH folder)
        file(MAKE_DIRECTORY "${SCRATCH}/copy of the source/${folder}")
        file(COPY_FILE "${SOURCE_DIR}/${file}" "${SCRATCH}/copy of the source/${file}")
    endif()
endforeach()

set(ENV{TZ} EST5)
set(ENV{CCACHE_DISABLE} 1)
set(tree "${SCRATCH}/copy of the source/build/wasm")
foreach(step IN ITEMS "--preset;wasm;-D;BUILD_TESTING=OFF" "--build;${tree}")
    execute_process(COMMAND ${CMAKE_COMMAND} ${step} WORKING_DIRECTORY "${SCRATCH}/copy of the source"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cmake ${step} in the copy failed (${status}):\n${out}")
    endif()
endforeach()

string(REPLACE "|" ";" files "${FILES}")
set(failures "")
foreach(file IN LISTS files)
    file(SHA256 "${BUILD_DIR}/${file}" here)
    file(SHA256 "${tree}/${file}" there)
    message(STATUS "${file}: ${here} in ${BUILD_DIR}, ${there} in the copy")
    if(NOT here STREQUAL there)
        string(APPEND failures "  ${file}\n")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "Not the same bytes built in ${BUILD_DIR} and in ${tree}:\n${failures}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
