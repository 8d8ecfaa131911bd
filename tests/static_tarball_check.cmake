# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The static program's .tar.gz, made by cpack in a scratch folder as the
# release set makes it, unpacked: its documentation carries the notices of
# what the program links in (see linked_licences_check.cmake). Takes CPACK,
# BUILD_DIR, CONFIG, SCRATCH, PROGRAM and NM (the program as linked, and
# the nm that reads it), DOC_DIR (the docs' directory in the install tree).
cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/unpacked")
execute_process(COMMAND "${CPACK}" -G TGZ -C "${CONFIG}" -B "${SCRATCH}/out"
        --config "${BUILD_DIR}/CPackConfig.cmake"
    OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
file(GLOB archive "${SCRATCH}/out/*.tar.gz")
list(LENGTH archive count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack -G TGZ made no single .tar.gz (${status}): [${archive}]\n${log}")
endif()
file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${SCRATCH}/unpacked")
cmake_path(GET archive STEM LAST_ONLY top)
cmake_path(GET top STEM LAST_ONLY top)
execute_process(COMMAND "${CMAKE_COMMAND}" -D PROGRAM=${PROGRAM} -D NM=${NM}
        -D "DOC=${SCRATCH}/unpacked/${top}/${DOC_DIR}"
        -D "PACKAGED=${SCRATCH}/unpacked/${top}/bin/complex-demo"
        -P "${CMAKE_CURRENT_LIST_DIR}/linked_licences_check.cmake"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${archive} lacks notices of what its program links in")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
