# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The tests run the ways a user or a packager runs them, each in a copy of
# the files git tracks in SOURCE_DIR, made under SCRATCH:
# - MODE=anywhere: the README's test command, as written, in a clone whose
#   path holds a space, a quote and letters beyond ASCII;
# - MODE=packager: as Debian's tools build a package: the build tree inside
#   the source tree (obj-TRIPLET), dpkg-architecture's DEB_* variables and
#   dpkg-buildflags' flags in the environment, dh's configure options and
#   generator, then every test, as dh_auto_test runs them.
cmake_policy(VERSION 3.25)

if(MODE STREQUAL "anywhere")
    set(copy "${SCRATCH}/with space/it's ünïcode/complex-demo")
else()
    set(copy "${SCRATCH}/packager/complex-demo")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${copy}")
execute_process(COMMAND git ls-files -z COMMAND xargs -0 cp --parents -t "${copy}"
    WORKING_DIRECTORY "${SOURCE_DIR}" COMMAND_ERROR_IS_FATAL ANY)
# A compiler cache counts paths from the copy, so that its compiles are
# those of any other copy.
set(environment CCACHE_BASEDIR=${copy} CCACHE_NOHASHDIR=1)

# Runs a step in the copy, with the environment, its output shown.
function(step)
    message(STATUS "$ ${ARGN}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${ARGN}
        WORKING_DIRECTORY "${copy}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: failed (${status}) in ${copy}")
    endif()
endfunction()

if(MODE STREQUAL "anywhere")
    # The README's own command, read from it.
    file(READ "${SOURCE_DIR}/README.md" readme)
    if(NOT readme MATCHES "Build it with its tests, and run them:\n\n[^\n]*\n```sh\n([^\n]+)\n```")
        message(FATAL_ERROR "the README no longer gives its test command as this check reads it")
    endif()
    separate_arguments(command UNIX_COMMAND "${CMAKE_MATCH_1}")
    step(${command})
    return()
endif()

execute_process(COMMAND dpkg-architecture OUTPUT_VARIABLE variables COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "DEB_HOST_MULTIARCH=([^\n]+)" triplet "${variables}")
set(triplet ${CMAKE_MATCH_1})
string(REGEX REPLACE "\n$" "" variables "${variables}")
string(REPLACE "\n" ";" variables "${variables}")
list(APPEND environment ${variables} DEB_BUILD_MAINT_OPTIONS=hardening=+all)
foreach(flags IN ITEMS CXXFLAGS CPPFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        dpkg-buildflags --get ${flags} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
        WORKING_DIRECTORY "${copy}" COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND environment "${flags}=${value}")
endforeach()
set(tree obj-${triplet})
# dh names some variables the project has no use for, and the configure
# says so, with no harm: that is left out.
step(${CMAKE_COMMAND} -S . -B ${tree} --no-warn-unused-cli "-GUnix Makefiles" -DCMAKE_INSTALL_PREFIX=/usr
    -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_SYSCONFDIR=/etc -DCMAKE_INSTALL_LOCALSTATEDIR=/var
    -DCMAKE_EXPORT_NO_PACKAGE_REGISTRY=ON -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DFETCHCONTENT_FULLY_DISCONNECTED=ON -DCMAKE_INSTALL_RUNSTATEDIR=/run
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DCMAKE_INSTALL_LIBDIR=lib/${triplet}
    -DBUILD_TESTING=ON)
step(${CMAKE_COMMAND} --build ${tree})
step(${CMAKE_CTEST_COMMAND} --test-dir ${tree} --output-on-failure -j4)
