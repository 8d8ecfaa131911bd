# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# A .deb of the release set as its user would try it. One for this machine's
# architecture is installed with dpkg into a root of its own, its program run
# from there, then purged, which must leave nothing of it behind. One for
# another architecture is unpacked and its program run under qemu-user.
include(${CMAKE_CURRENT_LIST_DIR}/release_common.cmake)

file(REMOVE_RECURSE "${SCRATCH}")
set(root "${SCRATCH}/root")
file(MAKE_DIRECTORY "${root}")
execute_process(COMMAND "${DPKG_DEB}" -f "${PACKAGE}" Architecture
    OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT arch STREQUAL ARCH)
    message(FATAL_ERROR "${PACKAGE}: architecture '${arch}', not ${ARCH} (${status})")
endif()

installed_files(expected
    share/doc/complex-demo/changelog.Debian.gz
    share/doc/complex-demo/copyright
    share/lintian/overrides/complex-demo
    share/man/man1/complex-demo.1.gz)
if(QEMU)
    must("dpkg-deb -x" "${DPKG_DEB}" -x "${PACKAGE}" "${root}")
    check_tree("${root}/usr" ${expected})
    check_program("${root}/usr/bin/complex-demo")
else()
    # The C library it depends on is this machine's, outside the root.
    file(MAKE_DIRECTORY "${root}/var/lib/dpkg/info" "${root}/var/lib/dpkg/updates")
    file(TOUCH "${root}/var/lib/dpkg/status")
    must("dpkg --install" "${DPKG}" --root=${root} --force-depends --install "${PACKAGE}")
    check_tree("${root}/usr" ${expected})
    check_program("${root}/usr/bin/complex-demo")
    must("dpkg --purge" "${DPKG}" --root=${root} --purge complex-demo)
    check_left("${root}" var/lib/dpkg)
endif()
file(REMOVE_RECURSE "${SCRATCH}")
