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
# Its build host is a name of its own, not the building machine's, which
# would make each machine's package differ.
execute_process(COMMAND "${RPM}" -qp --queryformat "%{ARCH} %{BUILDHOST}" "${package}"
    WORKING_DIRECTORY "${folder}" OUTPUT_VARIABLE marks RESULT_VARIABLE status ERROR_QUIET)
cmake_host_system_information(RESULT host QUERY HOSTNAME)
if(NOT status EQUAL 0 OR NOT marks MATCHES "^${GNU_ARCH} " OR marks STREQUAL "${GNU_ARCH} ${host}")
    message(FATAL_ERROR "${PACKAGE}: architecture and build host '${marks}', not ${GNU_ARCH} "
        "and a host other than this one, ${host} (${status})")
endif()

file(MAKE_DIRECTORY "${root}")
must("rpm --initdb" ${rpm} --initdb)
must("rpm --install" ${rpm} --install --nodeps --ignorearch "${package}"
    WORKING_DIRECTORY "${folder}")
installed_files(expected
    share/licenses/complex-demo/LICENSE
    share/man/man1/complex-demo.1.gz)
check_tree("${root}/usr" ${expected})
# The licence marked %license, and the man page and every page of the
# documentation %doc, as RPM's users find them.
function(marked_as what out)
    execute_process(COMMAND ${rpm} --query --${what}files complex-demo
        OUTPUT_VARIABLE marked RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "rpm --query --${what}files failed (${status})")
    endif()
    string(REPLACE "\n" ";" marked "${marked}")
    set(${out} "${marked}" PARENT_SCOPE)
endfunction()
marked_as(license licences)
if(NOT licences STREQUAL "/usr/share/licenses/complex-demo/LICENSE;")
    message(FATAL_ERROR "%license marks [${licences}], not the licence alone")
endif()
marked_as(doc docs)
set(documents ${expected})
list(FILTER documents INCLUDE REGEX "^share/(doc|man)/")
foreach(file IN LISTS documents)
    if(NOT "/usr/${file}" IN_LIST docs)
        message(FATAL_ERROR "/usr/${file} is not marked %doc: [${docs}]")
    endif()
endforeach()
# Its dependencies, as rpmbuild read them from the program: the C library,
# and nothing of the C++ runtime, which is linked in (unless SHARED_RUNTIME
# says the build keeps it shared, as COMPLEX_DEMO_STATIC_RUNTIME=OFF and the
# sanitizers do).
execute_process(COMMAND "${RPM}" -qp --requires "${package}" WORKING_DIRECTORY "${folder}"
    OUTPUT_VARIABLE requires RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT requires MATCHES "(^|\n)libc\\.so\\.6\\(GLIBC_2\\.[0-9]+\\)"
        OR (NOT SHARED_RUNTIME AND requires MATCHES "libstdc\\+\\+|libgcc_s"))
    message(FATAL_ERROR "${PACKAGE} requires (${status}):\n${requires}"
        "which is not the C library alone")
endif()
check_program("${root}/usr/bin/complex-demo")
must("rpm --erase" ${rpm} --erase --nodeps complex-demo)
check_left("${root}" var/lib/rpm)
file(REMOVE_RECURSE "${SCRATCH}")
