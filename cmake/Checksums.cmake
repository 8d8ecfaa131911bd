# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Writes DIR/SHA256SUMS over the named files of DIR, as sha256sum writes it
# and `sha256sum -c` reads it. Used by ReleaseSet.cmake, and tried alone by
# the tests on files of their own.
function(complex_demo_write_sums dir)
    set(sums "")
    foreach(name IN LISTS ARGN)
        file(SHA256 ${dir}/${name} sha256)
        string(APPEND sums "${sha256}  ${name}\n")
    endforeach()
    file(WRITE ${dir}/SHA256SUMS "${sums}")
endfunction()

# Run as a script (cmake -D DIR=... -D FILES=a,b -P Checksums.cmake), it
# writes the list for those files.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    string(REPLACE "," ";" files "${FILES}")
    complex_demo_write_sums(${DIR} ${files})
endif()
