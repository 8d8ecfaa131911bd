# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# CI's driver (.ci/run) over a small project of its own in SCRATCH, whose
# workflows pass, fail, or pass with a compiler's warning in their output:
# its list holds the table's cross architectures, and a workflow starts
# after those it names; a name that is not on it fails; a failing workflow, or a warning,
# fails the run and is named in its summary; a run of passing workflows
# passes; and the exit status reaches the caller each time.
#
#   cmake -D DRIVER=.ci/run -D BASH=... -D SCRATCH=... -P tests/ci_driver_check.cmake
cmake_policy(VERSION 3.25)

set(project "${SCRATCH}/project")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${project}/.ci")
file(COPY_FILE "${DRIVER}" "${project}/.ci/run")
file(WRITE "${project}/.ci/packages" "# none\n")
file(WRITE "${project}/.ci/workflows" "# each with a core\npass 1\nwarn 1\ncross 1\nfail 1 pass cross\n")
file(WRITE "${project}/CMakeLists.txt" [=[
cmake_minimum_required(VERSION 3.25)
project(driver-check LANGUAGES NONE)
enable_testing()
add_test(NAME says COMMAND ${CMAKE_COMMAND} -E echo "${SAY}")
add_test(NAME ends COMMAND ${CMAKE_COMMAND} -E ${END})
]=])
set(presets "")
set(tests "")
set(workflows "")
foreach(case IN ITEMS "pass;fine;true" "warn;x.cpp:1:2: warning: unused;true" "fail;fine;false")
    list(POP_FRONT case name say end)
    string(APPEND presets "{\"name\": \"${name}\", \"binaryDir\": \"\${sourceDir}/build/${name}\", "
        "\"cacheVariables\": {\"SAY\": \"${say}\", \"END\": \"${end}\"}},")
    string(APPEND tests "{\"name\": \"${name}\", \"configurePreset\": \"${name}\"},")
    string(APPEND workflows "{\"name\": \"${name}\", \"steps\": [{\"type\": \"configure\", "
        "\"name\": \"${name}\"}, {\"type\": \"test\", \"name\": \"${name}\"}]},")
endforeach()
foreach(list IN ITEMS presets tests workflows)
    string(REGEX REPLACE ",$" "" ${list} "${${list}}")
endforeach()
file(WRITE "${project}/CMakePresets.json" "{\"version\": 6, \"configurePresets\": [${presets}], "
    "\"testPresets\": [${tests}], \"workflowPresets\": [${workflows}]}\n")

set(failures "")
# Runs the driver with ARGN and adds to the failures unless it exits with a
# status that is zero or not as ZERO says, and its output matches PATTERN.
function(expect_run zero pattern)
    execute_process(COMMAND "${BASH}" "${project}/.ci/run" ${ARGN} WORKING_DIRECTORY "${SCRATCH}"
        OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
    if(NOT ((zero AND status EQUAL 0) OR (NOT zero AND NOT status EQUAL 0)) OR NOT out MATCHES "${pattern}")
        set(failures "${failures}.ci/run ${ARGN}: exit status ${status}, output:\n${out}\n" PARENT_SCOPE)
    endif()
endfunction()
# The line "cross" stands for each cross architecture of the table.
file(WRITE "${project}/cmake/Architectures.cmake"
    "execute_process(COMMAND \${CMAKE_COMMAND} -E echo \"alpha alpha-linux-gnu\")\n")
expect_run(ON "^pass 1\nwarn 1\nalpha 1\nfail 1 pass alpha\n$" --list)
file(WRITE "${project}/cmake/Architectures.cmake" "# none\n")
expect_run(OFF "no workflow nosuch" nosuch)
expect_run(OFF "no workflow fai" pass fai)
# With nothing missing, nothing is installed: CTest speaks first.
expect_run(ON "^Internal ctest changing.*100% tests passed, 0 tests failed out of 1" pass)
expect_run(OFF "tests failed out of 1.*- fail \\(Failed\\)" fail)
expect_run(OFF "tests failed out of 1.*- warn \\(Failed\\)" warn)
expect_run(OFF "2 tests failed out of 3.*- warn \\(Failed\\).*- fail \\(Failed\\)")
# A workflow starts after those it names.
file(READ "${project}/build/ci/CTestTestfile.cmake" tests)
if(NOT tests MATCHES "set_tests_properties\\(fail [^)]* DEPENDS \"pass\"")
    string(APPEND failures "fail does not start after pass:\n${tests}\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
