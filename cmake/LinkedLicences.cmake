# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# What others' libraries link into the program, and the notices their
# licences ask every copy to carry, installed beside LICENSE: the system's
# own files, as they are, the Debian copyright file of the package each
# library comes from and the licence text it refers to (docs/packaging.md
# lists them). GCC's runtime library exception asks for no notice.
#
# Sets, for the packaging and the tests:
#   COMPLEX_DEMO_LICENCE  the licence of the program as built, in SPDX's
#                         terms, for the release set's bill of materials
#   COMPLEX_DEMO_NOTICES  the notices installed, relative to the prefix
# Where a library's package or licence text cannot be found (a system
# without dpkg), the build says so and installs no notice of it: its
# packages are then not for distribution.

# The Debian package that owns FILE, and its version, or empty.
function(complex_demo_owner_of file package_out version_out)
    set(${package_out} "" PARENT_SCOPE)
    set(${version_out} "" PARENT_SCOPE)
    find_program(COMPLEX_DEMO_DPKG_QUERY dpkg-query)
    if(NOT COMPLEX_DEMO_DPKG_QUERY OR NOT EXISTS "${file}")
        return()
    endif()
    file(REAL_PATH "${file}" file)
    execute_process(COMMAND ${COMPLEX_DEMO_DPKG_QUERY} -S "${file}"
        OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        return()
    endif()
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    execute_process(COMMAND ${COMPLEX_DEMO_DPKG_QUERY} -W -f=\${Version} ${owner}
        OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(${package_out} ${owner} PARENT_SCOPE)
    set(${version_out} ${version} PARENT_SCOPE)
endfunction()

# The copyright file of the package that owns the library the compiler links
# as LIBRARY, in OUT, with the package and its version; empty if not found.
function(complex_demo_copyright_of library out package_out version_out)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
        OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
    complex_demo_owner_of("${file}" package version)
    set(copyright /usr/share/doc/${package}/copyright)
    if(NOT package OR NOT EXISTS ${copyright})
        set(copyright "")
    endif()
    set(${out} "${copyright}" PARENT_SCOPE)
    set(${package_out} "${package}" PARENT_SCOPE)
    set(${version_out} "${version}" PARENT_SCOPE)
endfunction()

# What Emscripten links into the WebAssembly program: the licence of it
# all in LICENCE (the project's MIT first), and in NOTICES their notices,
# copied into notices/ of the build tree for web/ to pack. Called by web/,
# which packs before the install rules are written.
function(complex_demo_emscripten_notices licence_out notices_out)
    set(${licence_out} "MIT AND (MIT OR NCSA) AND Apache-2.0 WITH LLVM-exception" PARENT_SCOPE)
    complex_demo_owner_of(${EMSCRIPTEN_ROOT_PATH}/emcc.py package version)
    set(copyright /usr/share/doc/${package}/copyright)
    set(apache /usr/share/common-licenses/Apache-2.0)
    set(${notices_out} "" PARENT_SCOPE)
    if(NOT package OR NOT EXISTS ${copyright} OR NOT EXISTS ${apache})
        message(WARNING "No copyright file of emscripten, or no ${apache}, found: "
            "the WebAssembly packages carry no notice of what it links in, and are not for distribution")
        return()
    endif()
    configure_file(${copyright} ${PROJECT_BINARY_DIR}/notices/LICENSE.emscripten COPYONLY)
    configure_file(${apache} ${PROJECT_BINARY_DIR}/notices/Apache-2.0 COPYONLY)
    set(${notices_out} ${PROJECT_BINARY_DIR}/notices/LICENSE.emscripten
        ${PROJECT_BINARY_DIR}/notices/Apache-2.0 PARENT_SCOPE)
endfunction()

function(complex_demo_linked_licences)
    set(licence MIT)
    set(notices "")
    # The C++ runtime is in the program wherever it is linked statically:
    # GCC's, or under Emscripten LLVM's, with its C library and runtime.
    if(EMSCRIPTEN)
        complex_demo_emscripten_notices(licence files)
        install(FILES ${files} DESTINATION ${CMAKE_INSTALL_DOCDIR})
        foreach(file IN LISTS files)
            cmake_path(GET file FILENAME name)
            list(APPEND notices ${CMAKE_INSTALL_DOCDIR}/${name})
        endforeach()
    elseif(COMPLEX_DEMO_STATIC OR MINGW OR
            (COMPLEX_DEMO_STATIC_RUNTIME AND NOT COMPLEX_DEMO_SANITIZE AND NOT MSVC))
        string(APPEND licence " AND GPL-3.0-or-later WITH GCC-exception-3.1")
    endif()

    if(MINGW)
        complex_demo_copyright_of(libwinpthread.a copyright package version)
        if(copyright)
            install(FILES ${copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR}
                RENAME LICENSE.mingw-w64)
            list(APPEND notices ${CMAKE_INSTALL_DOCDIR}/LICENSE.mingw-w64)
        else()
            message(WARNING "No copyright file of MinGW-w64's winpthreads found: "
                "the Windows packages carry no notice of it, and are not for distribution")
        endif()
        string(APPEND licence " AND ZPL-2.1 AND BSD-3-Clause")
    endif()

    if(COMPLEX_DEMO_STATIC)
        complex_demo_copyright_of(libc.a copyright package version)
        set(lgpl /usr/share/common-licenses/LGPL-2.1)
        if(copyright AND EXISTS ${lgpl})
            execute_process(COMMAND ${COMPLEX_DEMO_DPKG_QUERY} -W
                    -f=\${source:Package}\ \${source:Version} ${package}
                OUTPUT_VARIABLE source OUTPUT_STRIP_TRAILING_WHITESPACE)
            string(REPLACE " " ";" source "${source}")
            list(POP_FRONT source source_package source_version)
            set(where ${PROJECT_BINARY_DIR}/SOURCE.glibc)
            file(WRITE ${where} "\
The GNU C Library is linked into this program. It is free software under the
GNU Lesser General Public License, version 2.1 or any later version (the
text is in LGPL-2.1, the copyright notices in LICENSE.glibc).

The library linked is that of Debian's package ${package} ${version}, built
from Debian's source package ${source_package} ${source_version}, which holds
its exact source:

    apt-get source ${source_package}=${source_version}
    https://snapshot.debian.org/package/${source_package}/${source_version}/

The program's own source, to link it with another version of the library,
is ${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz, released with it.
")
            install(FILES ${copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME LICENSE.glibc)
            install(FILES ${lgpl} ${where} DESTINATION ${CMAKE_INSTALL_DOCDIR})
            list(APPEND notices ${CMAKE_INSTALL_DOCDIR}/LICENSE.glibc
                ${CMAKE_INSTALL_DOCDIR}/LGPL-2.1 ${CMAKE_INSTALL_DOCDIR}/SOURCE.glibc)
        else()
            message(WARNING "No copyright file of the C library, or no ${lgpl}, found: "
                "the static program's packages carry no notice of it, and are not for distribution")
        endif()
        string(APPEND licence " AND LGPL-2.1-or-later")
    endif()

    set(COMPLEX_DEMO_LICENCE "${licence}" PARENT_SCOPE)
    set(COMPLEX_DEMO_NOTICES "${notices}" PARENT_SCOPE)
endfunction()
