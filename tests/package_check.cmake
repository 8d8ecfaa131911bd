# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Makes the Debian package of the build in a scratch folder, unpacks it with
# dpkg-deb -x as dpkg would install it, checks the tree and runs the program
# from there.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${CPACK}" -G DEB -C "${CONFIG}" -B "${SCRATCH}/out"
        --config "${BUILD_DIR}/CPackConfig.cmake"
    WORKING_DIRECTORY "${SCRATCH}" OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack -G DEB failed: ${status}")
endif()
file(GLOB deb "${SCRATCH}/out/*.deb")
execute_process(COMMAND "${DPKG_DEB}" -x "${deb}" "${SCRATCH}/root" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ${deb} failed: ${status}")
endif()

file(GLOB_RECURSE installed RELATIVE "${SCRATCH}/root" "${SCRATCH}/root/*")
list(SORT installed)
set(expected_tree
    usr/bin/complex-demo
    usr/share/doc/complex-demo/README.md
    usr/share/doc/complex-demo/changelog.gz
    usr/share/doc/complex-demo/copyright
    usr/share/doc/complex-demo/docs/building.md
    usr/share/doc/complex-demo/docs/complex-plane.svg
    usr/share/doc/complex-demo/docs/design.md
    usr/share/doc/complex-demo/docs/hardening.md
    usr/share/doc/complex-demo/docs/packaging.md
    usr/share/doc/complex-demo/docs/performance.md
    usr/share/doc/complex-demo/docs/testing.md
    usr/share/man/man1/complex-demo.1.gz)
if(NOT installed STREQUAL expected_tree)
    message(FATAL_ERROR "expected ${expected_tree}\nunpacked: ${installed}")
endif()

execute_process(COMMAND "${SCRATCH}/root/usr/bin/complex-demo"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
file(READ "${EXPECTED}" expected)
if(NOT status EQUAL 0 OR NOT out STREQUAL expected OR NOT err STREQUAL "")
    message(FATAL_ERROR "packaged program: status ${status}\nstdout:\n${out}\nstderr:\n${err}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
