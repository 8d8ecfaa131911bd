# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Makes the .rpm of a build tree with cpack, in script mode (the release
# set, the .rpm's test). rpmbuild cannot take a path that holds a space, and
# a clone may be anywhere: where DIR holds one, cpack works in a fresh folder
# under the temporary directory, and the .rpm is copied into DIR.
#
#   complex_demo_cpack_rpm(CONFIG <CPackConfig.cmake> DIR <dir>
#       [BUILD_CONFIG <config>] [CPACK <cpack>] [QUIET])
function(complex_demo_cpack_rpm)
    cmake_parse_arguments(PARSE_ARGV 0 arg "QUIET" "CONFIG;DIR;BUILD_CONFIG;CPACK" "")
    if(NOT arg_CPACK)
        set(arg_CPACK "${CMAKE_CPACK_COMMAND}")
    endif()
    set(quiet "")
    if(arg_QUIET)
        set(quiet OUTPUT_QUIET)
    endif()
    set(options -G RPM --config "${arg_CONFIG}")
    if(arg_BUILD_CONFIG)
        list(APPEND options -C "${arg_BUILD_CONFIG}")
    endif()
    set(work "${arg_DIR}")
    if(arg_DIR MATCHES " ")
        set(temp /tmp)
        if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
            set(temp "$ENV{TMPDIR}")
        endif()
        if(temp MATCHES " ")
            message(FATAL_ERROR "rpmbuild cannot take a path with a space, and the temporary "
                "directory '${temp}' has one: set TMPDIR to a folder whose path has none")
        endif()
        string(RANDOM LENGTH 12 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 suffix)
        set(work "${temp}/complex-demo-rpm-${suffix}")
    endif()
    file(MAKE_DIRECTORY "${work}")
    execute_process(COMMAND "${arg_CPACK}" ${options} -B "${work}" WORKING_DIRECTORY "${work}"
        RESULT_VARIABLE status ${quiet})
    file(GLOB made "${work}/*.rpm")
    if(NOT work STREQUAL arg_DIR)
        file(MAKE_DIRECTORY "${arg_DIR}")
        foreach(rpm IN LISTS made)
            file(COPY "${rpm}" DESTINATION "${arg_DIR}")
        endforeach()
        file(REMOVE_RECURSE "${work}")
    endif()
    if(NOT status EQUAL 0 OR NOT made)
        message(FATAL_ERROR "cpack -G RPM failed (${status}), making ${arg_DIR}")
    endif()
endfunction()
