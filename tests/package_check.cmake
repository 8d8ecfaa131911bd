# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Makes the Debian package of the build in a scratch folder, unpacks it with
# dpkg-deb -x as dpkg would install it, checks the tree and runs the program
# from there. NOTICES names the notices the build installs beside the
# licence, as the install test's expected tree does, and LICENCE the
# project's own, by its SPDX name. Where LINTIAN is given, the package must
# have no lintian error or warning.
include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${CPACK}" -G DEB -C "${CONFIG}" -B "${SCRATCH}/out"
        --config "${BUILD_DIR}/CPackConfig.cmake"
    WORKING_DIRECTORY "${SCRATCH}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB deb "${SCRATCH}/out/*.deb")
execute_process(COMMAND "${DPKG_DEB}" -x "${deb}" "${SCRATCH}/root" COMMAND_ERROR_IS_FATAL ANY)

if(LINTIAN)
    execute_process(COMMAND "${LINTIAN}" --fail-on error,warning --info "${deb}"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lintian finds an error or a warning in ${deb}: ${status}")
    endif()
endif()

# The notices of what the program links in, where it links others' code in
# (NOTICES: "|" and each one's path from the prefix).
string(REPLACE "|" ";" notices "${NOTICES}")
list(REMOVE_ITEM notices "")
list(TRANSFORM notices PREPEND usr/)
check_tree("${SCRATCH}/root" ${notices}
    usr/bin/complex-demo
    usr/share/doc/complex-demo/README.md
    usr/share/doc/complex-demo/changelog.Debian.gz
    usr/share/doc/complex-demo/copyright
    usr/share/doc/complex-demo/docs/building.md
    usr/share/doc/complex-demo/docs/complex-plane.svg
    usr/share/doc/complex-demo/docs/design.md
    usr/share/doc/complex-demo/docs/hardening.md
    usr/share/doc/complex-demo/docs/packaging.md
    usr/share/doc/complex-demo/docs/performance.md
    usr/share/doc/complex-demo/docs/testing.md
    usr/share/lintian/overrides/complex-demo
    usr/share/man/man1/complex-demo.1.gz)
# The copyright file gives the project's licence (LICENCE) for its files,
# and that licence's text.
file(STRINGS "${SCRATCH}/root/usr/share/doc/complex-demo/copyright" licences REGEX "^License:")
if(NOT licences STREQUAL "License: ${LICENCE};License: ${LICENCE}")
    message(FATAL_ERROR "the copyright file gives [${licences}], not the licence ${LICENCE}")
endif()
check_run(COMMAND "${SCRATCH}/root/usr/bin/complex-demo"
    EXPECTED "${EXPECTED}" OUTPUT "${SCRATCH}/out.txt")
file(REMOVE_RECURSE "${SCRATCH}")
