# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# An .rpm of the release set as its user would try it: installed with rpm
# into a root of its own, its program run from there (under qemu-user for
# another architecture), then erased, which must leave nothing of it behind.
# The root has no C library: the program runs with this machine's, or the
# cross one's, so its dependencies are not asked for.
include(${CMAKE_CURRENT_LIST_DIR}/release_common.cmake)

file(REMOVE_RECURSE "${SCRATCH}")
set(root "${SCRATCH}/root")
set(rpm "${RPM}" --root "${root}" --dbpath /var/lib/rpm)
# rpm reads a package's path as a pattern of words, dropping its quotes and
# splitting it at spaces, so it is given by its name, from its folder, whose
# path may hold any character.
cmake_path(GET PACKAGE PARENT_PATH folder)
cmake_path(GET PACKAGE FILENAME package)
execute_process(COMMAND "${RPM}" -qp --queryformat "%{ARCH}" "${package}"
    WORKING_DIRECTORY "${folder}" OUTPUT_VARIABLE arch RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT arch STREQUAL GNU_ARCH)
    message(FATAL_ERROR "${PACKAGE}: architecture '${arch}', not ${GNU_ARCH} (${status})")
endif()

file(MAKE_DIRECTORY "${root}")
must("rpm --initdb" ${rpm} --initdb)
must("rpm --install" ${rpm} --install --nodeps --ignorearch "${package}"
    WORKING_DIRECTORY "${folder}")
installed_files(expected
    share/licenses/complex-demo/LICENSE
    share/man/man1/complex-demo.1.gz)
check_tree("${root}/usr" ${expected})
# The licence, documentation and man page marked as RPM's users find them.
execute_process(COMMAND ${rpm} --query --licensefiles --docfiles complex-demo
    OUTPUT_VARIABLE marked RESULT_VARIABLE status)
foreach(file IN ITEMS /usr/share/licenses/complex-demo/LICENSE
        /usr/share/man/man1/complex-demo.1.gz /usr/share/doc/complex-demo/README.md)
    string(FIND "${marked}" "${file}\n" at)
    if(NOT status EQUAL 0 OR at LESS 0)
        message(FATAL_ERROR "${file} is not marked %license or %doc (${status}):\n${marked}")
    endif()
endforeach()
check_program("${root}/usr/bin/complex-demo")
must("rpm --erase" ${rpm} --erase --nodeps complex-demo)
check_left("${root}" var/lib/rpm)
file(REMOVE_RECURSE "${SCRATCH}")
