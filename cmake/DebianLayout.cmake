# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Run by cpack on the staged install tree before each package. The .deb's
# tree becomes what Debian's policy asks for: the man page compressed, the
# licence as a machine-readable copyright file, a changelog, and lintian's
# overrides for what does not apply to a package the project releases itself.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

# dpkg-shlibdeps, which cpack runs next, reads the program with the objdump
# of the architecture it is for, which DEB_HOST_ARCH names: this machine's
# objdump misreads some others' (mips64el's relocations).
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/${CPACK_COMPLEX_DEMO_DOCDIR}")
set(man "${root}/${CPACK_COMPLEX_DEMO_MANDIR}/man1")

# gzip -9n: best compression, and no name or time stamp in the header, so the
# same input gives the same bytes.
function(compress file)
    execute_process(COMMAND "${CPACK_COMPLEX_DEMO_GZIP}" -9nf "${file}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip ${file} failed: ${status}")
    endif()
endfunction()

compress("${man}/complex-demo.1")

file(REMOVE "${doc}/LICENSE")
file(READ "${CPACK_COMPLEX_DEMO_DEBIAN_DIR}/copyright" copyright)
file(READ "${CPACK_RESOURCE_FILE_LICENSE}" licence)
# The licence's text, indented as a copyright file's License field wants it:
# every line by one space, and an empty line as " .".
string(REGEX REPLACE "\n$" "" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
string(REPLACE "\n \n" "\n .\n" licence "${licence}")
string(REPLACE "@LICENCE@" "${licence}" copyright "${copyright}")
file(WRITE "${doc}/copyright" "${copyright}")

# The packaging's changelog, for the upstream version and the packaging's
# own revision, dated from SOURCE_DATE_EPOCH where that is set
# (string(TIMESTAMP) reads it), so that rebuilds match.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog.Debian"
"complex-demo (${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; urgency=medium

  * The program, its man page and its documentation, packaged.

 -- ${CPACK_COMPLEX_DEMO_MAINTAINER}  ${date}
")
compress("${doc}/changelog.Debian")

file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
file(COPY_FILE "${CPACK_COMPLEX_DEMO_DEBIAN_DIR}/lintian-overrides"
    "${root}/share/lintian/overrides/${CPACK_PACKAGE_NAME}")
