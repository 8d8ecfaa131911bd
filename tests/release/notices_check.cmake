# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# A package of the release set against what its program links in: the
# notices in its documentation and the licences the bill of materials names
# for it (see ../linked_licences_check.cmake). The program's symbols are
# read from the build tree the set was made from, since the package holds it
# stripped. Takes ARCHIVE (a .tar.gz or .zip, unpacked into SCRATCH; none for
# the installer, whose files the windows preset's tests try), DOC_DIR (the
# docs' folder under the archive's top folder), PROGRAM, NM, BOM, and
# PACKAGED (the program's path under the top folder, to be the build tree's:
# the same GNU build ID), if the program has a build ID.
include(${CMAKE_CURRENT_LIST_DIR}/release_common.cmake)

set(options -D PROGRAM=${PROGRAM} -D NM=${NM} -D BOM=${BOM} -D FILE_NAME=${FILE_NAME})
if(ARCHIVE)
    file(REMOVE_RECURSE "${SCRATCH}")
    file(MAKE_DIRECTORY "${SCRATCH}")
    file(ARCHIVE_EXTRACT INPUT "${ARCHIVE}" DESTINATION "${SCRATCH}")
    file(GLOB top LIST_DIRECTORIES true "${SCRATCH}/*")
    list(APPEND options -D DOC=${top}/${DOC_DIR})
    if(PACKAGED)
        list(APPEND options -D PACKAGED=${top}/${PACKAGED})
    endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${options}
        -P ${CMAKE_CURRENT_LIST_DIR}/../linked_licences_check.cmake
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${FILE_NAME}: a notice or a licence of what its program links in is missing")
endif()
if(ARCHIVE)
    file(REMOVE_RECURSE "${SCRATCH}")
endif()
