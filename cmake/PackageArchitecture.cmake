# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Debian's name (COMPLEX_DEMO_DEBIAN_ARCH) and the GNU tools' and RPM's
# (COMPLEX_DEMO_GNU_ARCH) for the architecture the compiler builds for, from
# its triplet and Architectures.cmake; empty for one not there, which cpack
# then names itself.
include(${CMAKE_CURRENT_LIST_DIR}/Architectures.cmake)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
    OUTPUT_VARIABLE complex_demo_machine OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
# clang names the vendor (x86_64-pc-linux-gnu), which Debian's triplets leave out.
string(REGEX REPLACE "-(pc|unknown)-" "-" complex_demo_machine "${complex_demo_machine}")

set(COMPLEX_DEMO_DEBIAN_ARCH "")
set(COMPLEX_DEMO_GNU_ARCH "")
foreach(complex_demo_arch IN LISTS COMPLEX_DEMO_ARCHITECTURES)
    if(complex_demo_machine AND
            complex_demo_machine STREQUAL COMPLEX_DEMO_ARCH_${complex_demo_arch}_TRIPLET)
        set(COMPLEX_DEMO_DEBIAN_ARCH ${complex_demo_arch})
        set(COMPLEX_DEMO_GNU_ARCH ${COMPLEX_DEMO_ARCH_${complex_demo_arch}_GNU})
        break()
    endif()
endforeach()
