# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The packages cpack makes from the install tree: a .tar.gz, a .deb where
# dpkg-shlibdeps can compute its dependencies and an .rpm where rpmbuild is
# there (Windows has its own, WindowsPackaging.cmake), each named for the
# architecture the toolchain builds for. DebianLayout.cmake and
# RpmLayout.cmake give each the layout its distributions ask for.
include(PackageArchitecture)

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
# The self-contained program is released as a .tar.gz of its own, named for
# its architecture as the GNU tools name it.
if(COMPLEX_DEMO_STATIC AND COMPLEX_DEMO_GNU_ARCH)
    set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${COMPLEX_DEMO_GNU_ARCH}-linux)
endif()
# The packaging's own revision, the same in the .deb and the .rpm.
set(COMPLEX_DEMO_PACKAGE_REVISION 1)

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
set(CPACK_DEBIAN_PACKAGE_RELEASE ${COMPLEX_DEMO_PACKAGE_REVISION})
if(COMPLEX_DEMO_DEBIAN_ARCH)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${COMPLEX_DEMO_DEBIAN_ARCH})
endif()
# A cross build's libraries, and what Debian's cross packages say of them, are
# in the cross root, not in this machine's own library directories.
if(CMAKE_CROSSCOMPILING)
    foreach(dir IN LISTS CMAKE_FIND_ROOT_PATH)
        foreach(lib IN ITEMS lib lib64)
            if(IS_DIRECTORY ${dir}/${lib})
                list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${dir}/${lib})
            endif()
        endforeach()
    endforeach()
endif()

find_program(COMPLEX_DEMO_RPMBUILD rpmbuild)
if(NOT WIN32 AND COMPLEX_DEMO_RPMBUILD)
    list(APPEND CPACK_GENERATOR RPM)
endif()
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE ${COMPLEX_DEMO_PACKAGE_REVISION})
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Engineering")
set(CPACK_RPM_PACKAGE_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
if(COMPLEX_DEMO_GNU_ARCH)
    set(CPACK_RPM_PACKAGE_ARCHITECTURE ${COMPLEX_DEMO_GNU_ARCH})
endif()
# The licence where RPM keeps licences, and the documentation, marked as
# such (RpmLayout.cmake puts the licence there); rpm marks man pages itself.
set(CPACK_RPM_USER_FILELIST
    "%license /usr/share/licenses/${PROJECT_NAME}/LICENSE"
    "%doc /usr/${CMAKE_INSTALL_DOCDIR}")
# cpack has stripped the program with the toolchain's own strip, and
# RpmLayout.cmake compresses the man page: rpmbuild's own scripts after the
# install would run this machine's strip on another architecture's program.
set(CPACK_RPM_SPEC_INSTALL_POST /bin/true)
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm-changelog)
# The build time and host that rpmbuild would write into the package come
# from SOURCE_DATE_EPOCH and a fixed name, so that rebuilds match.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost reproducible
%define packager ${COMPLEX_DEMO_MAINTAINER}
%define _build_id_links none")
# Directories the system owns, not this package.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/licenses /usr/share/man /usr/share/man/man1)
# Where the build tree's path has a space, rpmbuild works elsewhere.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/RpmScratch.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/RpmScratch.cmake)

# Read by DebianLayout.cmake when cpack runs it.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake
    ${CMAKE_CURRENT_LIST_DIR}/RpmLayout.cmake)
set(CPACK_COMPLEX_DEMO_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
set(CPACK_COMPLEX_DEMO_GZIP ${COMPLEX_DEMO_GZIP})
set(CPACK_COMPLEX_DEMO_MAINTAINER "${COMPLEX_DEMO_MAINTAINER}")
set(CPACK_COMPLEX_DEMO_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_COMPLEX_DEMO_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_COMPLEX_DEMO_RPM_CHANGELOG ${CPACK_RPM_CHANGELOG_FILE})
# The program's licence as built (see LinkedLicences.cmake), read by the
# release set's bill of materials.
set(CPACK_COMPLEX_DEMO_LICENCE "${COMPLEX_DEMO_LICENCE}")

if(WIN32)
    include(WindowsPackaging)
endif()

include(CPack)
