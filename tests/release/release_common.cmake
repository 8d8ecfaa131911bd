# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# What the checks of the release set share, beside check_common.cmake's.
include(${CMAKE_CURRENT_LIST_DIR}/../check_common.cmake)

# Runs a command that must succeed.
function(must what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (${status}):\n${out}")
    endif()
endfunction()

# The files a package puts under /usr, relative to it: the program, its man
# page and its documentation. EXTRA names the packaging's own files.
function(installed_files out)
    set(${out}
        bin/complex-demo
        share/doc/complex-demo/README.md
        share/doc/complex-demo/docs/building.md
        share/doc/complex-demo/docs/complex-plane.svg
        share/doc/complex-demo/docs/design.md
        share/doc/complex-demo/docs/hardening.md
        share/doc/complex-demo/docs/packaging.md
        share/doc/complex-demo/docs/performance.md
        share/doc/complex-demo/docs/testing.md
        ${ARGN}
        PARENT_SCOPE)
endfunction()

# Runs the program at PATH (relative to the host) under QEMU, if given, with
# the architecture's C library from /usr/TRIPLET, and checks its report.
function(check_program path)
    if(QEMU)
        set(command ${QEMU} -L /usr/${TRIPLET} -E LD_LIBRARY_PATH=/usr/${TRIPLET}/lib ${path})
    else()
        set(command ${path})
    endif()
    check_run(COMMAND ${command} EXPECTED "${EXPECTED}" OUTPUT "${SCRATCH}/out.txt")
endfunction()

# Fails unless ROOT holds nothing of the program's once it is removed: no
# file outside the package manager's own database (the directories given),
# and no directory of the program's own. The system's directories that the
# package manager made to put its files in (usr/bin, ...) may stay, empty.
function(check_left root)
    file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
    set(left "")
    foreach(path IN LISTS found)
        set(kept OFF)
        foreach(database IN LISTS ARGN)
            string(FIND "${path}/" "${database}/" at)
            if(at EQUAL 0)
                set(kept ON)
            endif()
        endforeach()
        if(NOT kept AND (NOT IS_DIRECTORY "${root}/${path}" OR path MATCHES "complex-demo"))
            list(APPEND left ${path})
        endif()
    endforeach()
    if(left)
        message(FATAL_ERROR "left behind in ${root}:\n  ${left}")
    endif()
endfunction()
