#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

"""The fault runner's own test: .ci/faults.py run over a tiny project made
here, with the table tests/faults_selftest.toml, whose every row says the
outcome it must come out with; and over tables it must refuse before it
runs anything. Fails if any row comes out otherwise.

The tiny project: a "build" that refuses a value.txt that is not a number
and copies it into the tree, tests that read it (one through git's HEAD),
a fixture, a test with a time limit, one that always fails, one that reads
a value the configure cached; and a CI project
.ci/CMakeLists.txt with a gate test that reads the built tree, which a
fixture named build.test configures and builds.
"""

import json
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
RUNNER = HERE.parent / ".ci" / "faults.py"
TABLE = HERE / "faults_selftest.toml"

EXPECT = """\
file(READ "${FILE}" value)
string(STRIP "${value}" value)
if(NOT value STREQUAL WANT)
    message(FATAL_ERROR "${FILE} holds '${value}', not '${WANT}'")
endif()
"""

PROJECT = {
    "CMakeLists.txt": """\
cmake_minimum_required(VERSION 3.25)
project(tiny NONE)
enable_testing()
set(run ${CMAKE_COMMAND} -D WANT=4)
set(expect -P ${CMAKE_SOURCE_DIR}/expect.cmake)
add_custom_target(program ALL COMMAND ${CMAKE_COMMAND} -D FILE=${CMAKE_SOURCE_DIR}/value.txt
    -D OUT=${CMAKE_BINARY_DIR}/value.out -P ${CMAKE_SOURCE_DIR}/build.cmake)
add_test(NAME sum COMMAND ${run} -D FILE=${CMAKE_BINARY_DIR}/value.out ${expect})
add_test(NAME extra COMMAND ${run} -D FILE=${CMAKE_BINARY_DIR}/value.out ${expect})
add_test(NAME always_fails COMMAND ${CMAKE_COMMAND} -E false)
add_test(NAME slow COMMAND ${CMAKE_COMMAND} -D FILE=${CMAKE_SOURCE_DIR}/mode.txt
    -P ${CMAKE_SOURCE_DIR}/slow.cmake)
set_tests_properties(slow PROPERTIES TIMEOUT 3)
add_test(NAME skips COMMAND sh -c "if grep -q skip skip.txt; then exit 77; fi"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME fixture_setup COMMAND ${CMAKE_COMMAND} -D WANT=up
    -D FILE=${CMAKE_SOURCE_DIR}/fixture.txt ${expect})
add_test(NAME fixture_cleanup COMMAND ${CMAKE_COMMAND} -D WANT=down
    -D FILE=${CMAKE_SOURCE_DIR}/cleanup.txt ${expect})
add_test(NAME needs_fixture COMMAND ${run} -D FILE=${CMAKE_BINARY_DIR}/value.out ${expect})
set_tests_properties(fixture_setup PROPERTIES FIXTURES_SETUP fx)
set_tests_properties(fixture_cleanup PROPERTIES FIXTURES_CLEANUP fx)
set_tests_properties(needs_fixture PROPERTIES FIXTURES_REQUIRED fx)
add_test(NAME committed COMMAND ${run} -D SOURCE=${CMAKE_SOURCE_DIR}
    -P ${CMAKE_SOURCE_DIR}/committed.cmake)
set(WANTED 4 CACHE STRING "What the configure wrote")
file(WRITE ${CMAKE_BINARY_DIR}/cached.out "${WANTED}\n")
add_test(NAME cached COMMAND ${run} -D FILE=${CMAKE_BINARY_DIR}/cached.out ${expect})
""",
    "CMakePresets.json": json.dumps({
        "version": 6,
        "configurePresets": [{"name": "test", "binaryDir": "${sourceDir}/build/test"}],
        "buildPresets": [{"name": "test", "configurePreset": "test"}],
        "testPresets": [{"name": "test", "configurePreset": "test",
                         "output": {"outputOnFailure": True}}]}, indent=1),
    "build.cmake": """\
file(READ "${FILE}" value)
if(NOT value MATCHES "^[0-9]+\\n$")
    message(FATAL_ERROR "${FILE} is not a number")
endif()
file(WRITE "${OUT}" "${value}")
""",
    "expect.cmake": EXPECT,
    "committed.cmake": """\
execute_process(COMMAND git show HEAD:value.txt WORKING_DIRECTORY "${SOURCE}"
    OUTPUT_VARIABLE value RESULT_VARIABLE status)
string(STRIP "${value}" value)
if(NOT status EQUAL 0 OR NOT value STREQUAL WANT)
    message(FATAL_ERROR "HEAD's value.txt is '${value}', not '${WANT}'")
endif()
""",
    "slow.cmake": """\
file(READ "${FILE}" mode)
if(mode MATCHES "hang")
    execute_process(COMMAND sleep 30)
endif()
""",
    "value.txt": "4\n",
    "other.txt": "nothing reads this\n",
    "mode.txt": "quick\n",
    "skip.txt": "run\n",
    "fixture.txt": "up\n",
    "cleanup.txt": "down\n",
    "blob.bin": b"\xff\xfe not UTF-8 x\n",
    ".ci/CMakeLists.txt": """\
cmake_minimum_required(VERSION 3.25)
project(tiny_ci NONE)
enable_testing()
get_filename_component(root .. ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME build.test COMMAND sh -c "cmake --preset test && cmake --build --preset test"
    WORKING_DIRECTORY ${root})
set_tests_properties(build.test PROPERTIES FIXTURES_SETUP tree.test)
add_test(NAME value_gate COMMAND ${CMAKE_COMMAND} -D WANT=4 -D FILE=${root}/build/test/value.out
    -P ${root}/expect.cmake)
set_tests_properties(value_gate PROPERTIES FIXTURES_REQUIRED tree.test)
""",
}

# Tables the runner must refuse before it runs a row, and what it says.
REFUSED = {
    'text = 5': "text is a string",
    'checks = "ctest test ^sum$"': "checks is a list",
    'checks = ["ctest test"]': "not a check",
    'expect = "maybe"': "expect is",
    'fualt = "misspelt"': "unknown key",
}


def make_project(root):
    for name, content in PROJECT.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(content, bytes):
            path.write_bytes(content)
        else:
            path.write_text(content, encoding="utf-8")
    git = ["git", "-c", "user.name=selftest", "-c", "user.email=selftest@invalid"]
    subprocess.run(["git", "init", "-q"], cwd=root, check=True)
    (root / ".gitignore").write_text("build/\n", encoding="utf-8")
    subprocess.run(["git", "add", "-A"], cwd=root, check=True)
    subprocess.run(git + ["commit", "-q", "-m", "tiny"], cwd=root, check=True)


def runner(root, table, *extra):
    return subprocess.run([sys.executable, str(RUNNER), "--root", str(root), "--table",
                           str(table), "--jobs", "2", *extra], capture_output=True, text=True,
                          check=False)


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="faults-selftest-") as scratch:
        scratch = pathlib.Path(scratch)
        root = scratch / "tiny"
        root.mkdir()
        make_project(root)

        good_row = ('[[fault]]\nfault = "f"\nfile = "value.txt"\ntext = "4"\n'
                    'replacement = "5"\nchecks = ["ctest test ^sum$"]\n')
        for line, said in REFUSED.items():
            key = line.split(" = ")[0]
            row = "\n".join(kept for kept in good_row.split("\n")
                            if not kept.startswith(key + " ")) + line + "\n"
            table = scratch / "refused.toml"
            table.write_text(row, encoding="utf-8")
            result = runner(root, table)
            if result.returncode == 0 or said not in result.stdout or "ok:" in result.stdout:
                failures.append(f"a row with {line!r} is not refused before it runs "
                                f"({said!r} expected):\n{result.stdout}{result.stderr}")

        report = scratch / "report.json"
        result = runner(root, TABLE, "--report", str(report))
        print(result.stdout, result.stderr, sep="\n")
        wanted = __import__("tomllib").loads(TABLE.read_text(encoding="utf-8"))["fault"]
        got = json.loads(report.read_text(encoding="utf-8")) if report.is_file() else {}
        for number, row in enumerate(wanted, 1):
            outcome = got.get(str(number), {}).get("outcome")
            if outcome != row["outcome"]:
                failures.append(f"row {number} ({row['fault']}) comes out {outcome}, "
                                f"not {row['outcome']}: {got.get(str(number), {}).get('reason')}")
        if result.returncode == 0:
            failures.append("the runner passes a table of which some rows are not caught")
    for failure in failures:
        print("FAILED:", failure)
    if not failures:
        print(f"faults self-test: every row as it says, and {len(REFUSED)} bad rows refused")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
