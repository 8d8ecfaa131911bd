# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Run by cpack on the staged install tree before each package: in the
# Windows ones, the man page beside the README as HTML, since Windows has no
# man command; a double click opens it, bold and italics kept.
if(NOT CPACK_GENERATOR MATCHES "^(ZIP|NSIS)$" OR NOT CPACK_COMPLEX_DEMO_MANDOC)
    return()
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
execute_process(COMMAND "${CPACK_COMPLEX_DEMO_MANDOC}" -T html -W warning
        "${root}/${CPACK_COMPLEX_DEMO_MANDIR}/man1/complex-demo.1"
    OUTPUT_FILE "${root}/${CPACK_COMPLEX_DEMO_DOCDIR}/complex-demo.1.html"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "mandoc -T html failed: ${status}")
endif()
