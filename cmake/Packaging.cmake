# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The packages cpack makes from the install tree: a .tar.gz everywhere but
# Windows, and a Debian package where dpkg is there to compute its
# dependencies; Windows gets its own (see WindowsPackaging.cmake). The .deb
# gets what Debian's policy asks for (see DebianLayout.cmake); timestamps in
# it come from SOURCE_DATE_EPOCH when that is set.

set(COMPLEX_DEMO_MAINTAINER "complex-demo authors <complex-demo@users.noreply.invalid>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the complex-demo authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sum, difference and product of two complex numbers")
set(CPACK_PACKAGE_DESCRIPTION
    "A small command-line program that shows arithmetic on complex numbers.
It takes two fixed operands and prints their sum, difference and
product, one line each, in printf's %f notation.
It reads nothing and ignores its arguments, so every run prints the
same three lines; a failure to deliver them is reported and gives exit
status 1.")
set(CPACK_PACKAGE_CONTACT "${COMPLEX_DEMO_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})

set(CPACK_GENERATOR TGZ)
find_program(COMPLEX_DEMO_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(COMPLEX_DEMO_GZIP gzip)
if(NOT WIN32 AND COMPLEX_DEMO_DPKG_SHLIBDEPS AND COMPLEX_DEMO_GZIP)
    list(APPEND CPACK_GENERATOR DEB)
    set(COMPLEX_DEMO_PACKAGE_DEB ON)
else()
    set(COMPLEX_DEMO_PACKAGE_DEB OFF)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Read by DebianLayout.cmake when cpack runs it.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
set(CPACK_COMPLEX_DEMO_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
set(CPACK_COMPLEX_DEMO_GZIP ${COMPLEX_DEMO_GZIP})
set(CPACK_COMPLEX_DEMO_MAINTAINER "${COMPLEX_DEMO_MAINTAINER}")
set(CPACK_COMPLEX_DEMO_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_COMPLEX_DEMO_MANDIR ${CMAKE_INSTALL_MANDIR})

if(WIN32)
    include(WindowsPackaging)
endif()

include(CPack)
