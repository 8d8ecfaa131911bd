# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# A static program of the release set as its user would try it: unpacked,
# with its README and licence beside it, and then run in a root that holds
# nothing but it, so that no C library and no C++ runtime can be found. On
# this machine's architecture the root is a chroot (which needs root); on
# another, qemu-user's root (-L).
include(${CMAKE_CURRENT_LIST_DIR}/release_common.cmake)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/empty")
file(ARCHIVE_EXTRACT INPUT "${ARCHIVE}" DESTINATION "${SCRATCH}/unpacked")
set(top complex-demo-${VERSION}-${GNU_ARCH}-linux)
# The C library's notices beside the licence (see notices_check.cmake).
installed_files(expected share/doc/complex-demo/LICENSE share/doc/complex-demo/LICENSE.glibc
    share/doc/complex-demo/LGPL-2.1 share/doc/complex-demo/SOURCE.glibc
    share/man/man1/complex-demo.1)
list(TRANSFORM expected PREPEND ${top}/)
check_tree("${SCRATCH}/unpacked" ${expected})

file(COPY_FILE "${SCRATCH}/unpacked/${top}/bin/complex-demo" "${SCRATCH}/empty/complex-demo")
check_tree("${SCRATCH}/empty" complex-demo)
if(QEMU)
    set(command ${QEMU} -L "${SCRATCH}/empty" "${SCRATCH}/empty/complex-demo")
else()
    find_program(CHROOT chroot PATHS /usr/sbin /sbin REQUIRED)
    set(command ${CHROOT} "${SCRATCH}/empty" /complex-demo)
endif()
check_run(COMMAND ${command} EXPECTED "${EXPECTED}" OUTPUT "${SCRATCH}/out.txt")
file(REMOVE_RECURSE "${SCRATCH}")
