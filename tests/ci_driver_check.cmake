# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# CI's driver (.ci/run) over a small project of its own in SCRATCH, whose
# workflows pass, fail, or pass with a compiler's warning, a configure's
# test skipped for want of a tool or a test that CTest skipped in their
# output: its list holds the table's cross architectures, and a workflow
# starts after those it names, the one listed first first, with CI's 90
# minutes; a name that is not on it fails; a failing workflow, a warning or
# either skip fails the run and is named in its summary; a run of passing
# workflows passes; an npm tool it lacks is installed; and the exit status
# reaches the caller each time. And the project's own list (SOURCE_DIR)
# holds every workflow preset but those its comment names as run elsewhere.
#
#   cmake -D DRIVER=.ci/run -D BASH=... -D SOURCE_DIR=. -D SCRATCH=... -P tests/ci_driver_check.cmake
cmake_policy(VERSION 3.25)

set(project "${SCRATCH}/project")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${project}/.ci")
file(COPY_FILE "${DRIVER}" "${project}/.ci/run")
file(WRITE "${project}/.ci/packages" "# none\n")
file(WRITE "${project}/.ci/workflows"
    "# each with a core\npass 1\nwarn 1\nskip 1\nunrun 1\ncross 1\nfail 1 pass cross\n")
file(WRITE "${project}/CMakeLists.txt" [=[
cmake_minimum_required(VERSION 3.25)
project(driver-check LANGUAGES NONE)
enable_testing()
add_test(NAME says COMMAND ${CMAKE_COMMAND} -E echo "${SAY}")
set_tests_properties(says PROPERTIES SKIP_REGULAR_EXPRESSION "^skip me")
add_test(NAME ends COMMAND ${CMAKE_COMMAND} -E ${END})
]=])
set(presets "")
set(tests "")
set(workflows "")
foreach(case IN ITEMS "pass;fine;true" "warn;x.cpp:1:2: warning: unused;true" "fail;fine;false"
        "skip;   skipped here: x.y: x is not installed;true" "unrun;skip me;true")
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
expect_run(ON "^pass 1\nwarn 1\nskip 1\nunrun 1\nalpha 1\nfail 1 pass alpha\n$" --list)
file(WRITE "${project}/cmake/Architectures.cmake" "# none\n")
expect_run(OFF "no workflow nosuch" nosuch)
expect_run(OFF "no workflow fai" pass fai)
# With nothing missing, nothing is installed: CTest speaks first.
expect_run(ON "^Internal ctest changing.*100% tests passed, 0 tests failed out of 1" pass)
expect_run(OFF "tests failed out of 1.*- fail \\(Failed\\)" fail)
expect_run(OFF "tests failed out of 1.*- warn \\(Failed\\)" warn)
expect_run(OFF "tests failed out of 1.*- skip \\(Failed\\)" skip)
expect_run(OFF "tests failed out of 1.*- unrun \\(Failed\\)" unrun)
string(CONCAT all "4 tests failed out of 5.*- warn \\(Failed\\).*- skip \\(Failed\\)"
    ".*- unrun \\(Failed\\).*- fail \\(Failed\\)")
expect_run(OFF "${all}")
# A workflow starts after those it names, the first listed first (CTest
# starts the costliest first), and may take CI's 90 minutes.
file(READ "${project}/build/ci/CTestTestfile.cmake" tests)
if(NOT tests MATCHES "set_tests_properties\\(fail [^)]* DEPENDS \"pass\"")
    string(APPEND failures "fail does not start after pass:\n${tests}\n")
endif()
if(NOT tests MATCHES "\\(pass [^)]* COST 1000 [^)]* TIMEOUT 5400[^)]*\\).*\\(warn [^)]* COST 999 ")
    string(APPEND failures "pass, listed first, is not the costliest with 5400 s:\n${tests}\n")
endif()

# An npm tool on the list and not installed is installed, by the npm on PATH.
file(WRITE "${project}/.ci/packages" "npm:complex-demo-no-such-tool\n")
file(WRITE "${SCRATCH}/bin/npm" "#!/bin/sh\necho \"$*\" >> \"$NPM_LOG\"\n")
file(CHMOD "${SCRATCH}/bin/npm" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{PATH} "${SCRATCH}/bin:$ENV{PATH}")
set(ENV{NPM_LOG} "${SCRATCH}/npm.log")
expect_run(ON "100% tests passed" pass)
set(npm "not run")
if(EXISTS "${SCRATCH}/npm.log")
    file(READ "${SCRATCH}/npm.log" npm)
endif()
if(NOT npm MATCHES "^install .* complex-demo-no-such-tool\n$")
    string(APPEND failures "the npm tool that is missing is not installed: npm ${npm}\n")
endif()

# The project's own list: every workflow preset, but those named in its line
# "# Run elsewhere: NAME..."
execute_process(COMMAND "${BASH}" "${SOURCE_DIR}/.ci/run" --list WORKING_DIRECTORY "${SCRATCH}"
    OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE " [^\n]*" "" listed "${listed}")
string(REPLACE "\n" ";" listed "${listed}")
file(STRINGS "${SOURCE_DIR}/.ci/workflows" elsewhere REGEX "^# Run elsewhere:")
string(REGEX REPLACE "^# Run elsewhere:" "" elsewhere "${elsewhere}")
separate_arguments(elsewhere UNIX_COMMAND "${elsewhere}")
execute_process(COMMAND "${CMAKE_COMMAND}" --list-presets=workflow
    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE presets COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\n  \"[^\"]+\"" presets "${presets}")
foreach(name IN LISTS presets)
    string(REGEX REPLACE "[\n \"]" "" name "${name}")
    if(NOT name IN_LIST listed AND NOT name IN_LIST elsewhere)
        string(APPEND failures "the workflow ${name} is neither on CI's list nor run elsewhere\n")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
