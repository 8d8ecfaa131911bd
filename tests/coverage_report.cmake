# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Prints gcovr's line and branch coverage of src/ from the data the tests
# left in BUILD_DIR, writes the HTML report to BUILD_DIR/coverage/, and fails
# unless every line and every branch of src/ was taken. Branches that only
# throw are left out: they are the compiler's, not the program's. gcovr looks
# for data in BUILD_DIR alone: by default it would walk the whole source
# tree, other builds included, and a Wine prefix there links to the root of
# the file system.
set(common --root "${SOURCE_DIR}" --object-directory "${BUILD_DIR}"
    --filter "${SOURCE_DIR}/src/" --exclude-throw-branches)
file(MAKE_DIRECTORY "${BUILD_DIR}/coverage")
foreach(report IN ITEMS "--txt" "--html-details;${BUILD_DIR}/coverage/index.html"
        "--branches;--txt;--fail-under-line;100;--fail-under-branch;100")
    execute_process(COMMAND "${GCOVR}" "${BUILD_DIR}" ${common} ${report} RESULT_VARIABLE status)
    # gcovr's status for coverage below the bar: 2 for lines, 4 for branches.
    if(status EQUAL 2 OR status EQUAL 4 OR status EQUAL 6)
        message(FATAL_ERROR "src/ is not wholly covered: a line or a branch (status ${status}: "
            "2 lines, 4 branches, 6 both) that no test takes; see the tables above and "
            "${BUILD_DIR}/coverage/index.html")
    elseif(NOT status EQUAL 0)
        message(FATAL_ERROR "gcovr ${report} failed: ${status}")
    endif()
endforeach()
message(STATUS "HTML report: ${BUILD_DIR}/coverage/index.html")
# The data read is removed, so that the next report counts only what the
# tests run before it take, not what earlier runs in this tree took.
file(GLOB_RECURSE counts "${BUILD_DIR}/*.gcda")
if(counts)
    file(REMOVE ${counts})
endif()
