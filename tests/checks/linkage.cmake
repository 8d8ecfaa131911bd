# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# How the tree's program is linked, against the two options that choose it,
# in whichever state the tree has them:
# - COMPLEX_DEMO_STATIC ON: a static PIE (no NEEDED entry, no program
#   interpreter, a position-independent executable); OFF: the shared C
#   library through the program interpreter;
# - COMPLEX_DEMO_STATIC_RUNTIME ON: the C++ runtime linked in (neither the
#   shared libstdc++ nor libgcc_s NEEDED); OFF: the shared libstdc++ NEEDED.
#
#   cmake -D BUILD_DIR=... -D READELF=... -P tests/checks/linkage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_tree.cmake)

program_of(program)
output_of(header ${READELF} -hW "${program}")
output_of(segments ${READELF} -lW "${program}")
output_of(dynamic ${READELF} -dW "${program}")
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
message(STATUS "${program}: COMPLEX_DEMO_STATIC=${cache_COMPLEX_DEMO_STATIC}, "
    "COMPLEX_DEMO_STATIC_RUNTIME=${cache_COMPLEX_DEMO_STATIC_RUNTIME}; it needs: ${needed}")

if(cache_COMPLEX_DEMO_STATIC)
    expect("-static-pie: no NEEDED entry" NOT needed)
    expect("-static-pie: no program interpreter" NOT segments MATCHES "INTERP")
    expect("-static-pie: a position-independent executable"
        header MATCHES "DYN \\(Position-Independent Executable")
else()
    expect("the program interpreter" segments MATCHES "Requesting program interpreter")
    expect("the shared C library NEEDED" needed MATCHES "\\[libc\\.so\\.[0-9]+\\]")
    if(cache_COMPLEX_DEMO_STATIC_RUNTIME)
        expect("neither libstdc++.so nor libgcc_s.so NEEDED"
            NOT needed MATCHES "lib(stdc\\+\\+|gcc_s)\\.so")
    else()
        expect("the shared libstdc++ NEEDED" needed MATCHES "\\[libstdc\\+\\+\\.so\\.[0-9]+\\]")
    endif()
endif()
if(failures)
    message(FATAL_ERROR "${program} is not linked as its options ask:\n${failures}")
endif()
