# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Run by cpack on the staged install tree before each package. The .rpm's
# licence moves to where RPM keeps licences (marked %license in
# Packaging.cmake), its man page is compressed as rpmbuild's own scripts
# would, and its changelog entry written.
if(NOT CPACK_GENERATOR STREQUAL "RPM")
    return()
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${root}/share/licenses/${CPACK_PACKAGE_NAME}")
file(RENAME "${root}/${CPACK_COMPLEX_DEMO_DOCDIR}/LICENSE"
    "${root}/share/licenses/${CPACK_PACKAGE_NAME}/LICENSE")

# No name or time stamp in the header (-n), so that rebuilds match.
execute_process(COMMAND "${CPACK_COMPLEX_DEMO_GZIP}" -9nf
        "${root}/${CPACK_COMPLEX_DEMO_MANDIR}/man1/${CPACK_PACKAGE_NAME}.1"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip of the man page failed: ${status}")
endif()

# rpmbuild dates a file from SOURCE_DATE_EPOCH only where the file is newer
# (clamp_mtime_to_source_date_epoch, Packaging.cmake), and keeps an older
# file's time, which a source tree's checkout chose: every file is made new,
# so that each gets the commit's time.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
    file(TOUCH_NOCREATE ${staged})
endif()

# Dated from SOURCE_DATE_EPOCH where that is set (string(TIMESTAMP) reads
# it), so that rebuilds match.
string(TIMESTAMP date "%a %b %d %Y" UTC)
file(WRITE "${CPACK_COMPLEX_DEMO_RPM_CHANGELOG}"
"* ${date} ${CPACK_COMPLEX_DEMO_MAINTAINER} - ${CPACK_PACKAGE_VERSION}-${CPACK_RPM_PACKAGE_RELEASE}
- The program, its man page and its documentation, packaged.
")
