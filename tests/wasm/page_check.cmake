# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The web page PAGE (an index.html beside the program, the picture and the
# licence, opened from its file) in headless Chromium (CHROMIUM):
# - the report it shows in its <pre>, read from the page's DOM once the
#   program has run, holds exactly the bytes of EXPECTED, and the exit
#   status it shows is 0;
# - with SCREENSHOT set, a screenshot of it there, checked by NODE running
#   PNG_CHECK not to be blank.
# ZIP, when given, is unpacked into SCRATCH first, as its user would, must
# hold exactly FILES (comma-separated, when given), and PAGE names the page
# inside it.
include(${CMAKE_CURRENT_LIST_DIR}/../check_common.cmake)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/profile")
if(ZIP)
    file(ARCHIVE_EXTRACT INPUT "${ZIP}" DESTINATION "${SCRATCH}/unpacked")
    set(PAGE "${SCRATCH}/unpacked/${PAGE}")
    if(FILES)
        string(REPLACE "," ";" files "${FILES}")
        check_tree("${SCRATCH}/unpacked" ${files})
    endif()
endif()
if(NOT EXISTS "${PAGE}")
    message(FATAL_ERROR "no page at ${PAGE}")
endif()

# A fresh profile, nothing fetched or updated in the background, and
# Chromium's sandbox, which cannot start as root, left out only there.
set(options --headless --disable-gpu --no-first-run --disable-background-networking
    --disable-component-update --disable-sync "--user-data-dir=${SCRATCH}/profile"
    --virtual-time-budget=10000)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
    list(APPEND options --no-sandbox)
endif()
set(url "file://${PAGE}")

if(SCREENSHOT)
    set(shot "${SCRATCH}/page.png")
    execute_process(COMMAND ${CHROMIUM} ${options} --window-size=900,1000
            "--screenshot=${shot}" "${url}"
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT EXISTS "${shot}")
        message(FATAL_ERROR "chromium made no screenshot (${status}):\n${err}")
    endif()
    execute_process(COMMAND ${NODE} ${PNG_CHECK} "${shot}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the screenshot ${shot} is blank or unreadable")
    endif()
    return()
endif()

# The <pre> the page writes the report into, once the run has set its status.
# Virtual time does not wait for WebAssembly to compile, which on a busy
# machine can take longer than the page's other work: a DOM read before the
# run has ended is read again, a few times, and only a finished report is
# judged.
set(finished OFF)
set(reads 5)
foreach(attempt RANGE 1 ${reads})
    execute_process(COMMAND ${CHROMIUM} ${options} --dump-dom "${url}"
        RESULT_VARIABLE status OUTPUT_VARIABLE dom ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "chromium --dump-dom failed (${status}):\n${err}")
    endif()
    if(dom MATCHES "<pre id=\"report\" data-state=\"run\" data-status=\"([^\"]*)\">([^<]*)</pre>")
        set(finished ON)
        break()
    endif()
    message(STATUS "read ${attempt}: the run has not ended yet")
endforeach()
if(NOT finished)
    message(FATAL_ERROR "the page shows no finished report after ${reads} reads:\n${dom}")
endif()
set(shown_status "${CMAKE_MATCH_1}")
set(shown "${CMAKE_MATCH_2}")
# The DOM's own escapes of a text node, undone: & last, since it makes the others.
foreach(escape IN ITEMS "&lt;|<" "&gt;|>" "&nbsp;| " "&amp;|&")
    string(REPLACE "|" ";" escape "${escape}")
    list(GET escape 0 from)
    list(GET escape 1 to)
    string(REPLACE "${from}" "${to}" shown "${shown}")
endforeach()
file(READ "${EXPECTED}" expected)
string(HEX "${expected}" expected_hex)
string(HEX "${shown}" shown_hex)
if(NOT shown_status STREQUAL "0" OR NOT shown_hex STREQUAL expected_hex)
    visible_lines(want "${expected}")
    visible_lines(got "${shown}")
    message(FATAL_ERROR "the page shows, with exit status ${shown_status}:\n  ${got}\n"
        "expected, with exit status 0 (${EXPECTED}):\n  ${want}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
