#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

"""The fault runner's own test: .ci/faults.py over a tiny project made here,
with the table tests/faults_selftest.toml, whose every row says the outcome
it must come out with; then runs that choose rows by number, by words and by
--changed, and a copy kept with --keep, in which one tree's cache would be
stale, and reused. Fails if any comes out otherwise.
"""

import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import tomllib

HERE = pathlib.Path(__file__).resolve().parent
RUNNER = HERE.parent / ".ci" / "faults.py"
TABLE = HERE / "faults_selftest.toml"

# The tiny project: its "build" refuses a value.txt that is not a number and
# copies it into the tree; its tests read what the build and the configure
# wrote, git's HEAD, and files of the tree that each row changes.
PROJECT = {
    "CMakeLists.txt": """\
cmake_minimum_required(VERSION 3.25)
project(tiny NONE)
enable_testing()
set(expect "${CMAKE_COMMAND}" -D WANT=4 -P "${CMAKE_SOURCE_DIR}/expect.cmake")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/value.out" COMMAND "${CMAKE_COMMAND}"
    "-DSOURCE=${CMAKE_SOURCE_DIR}" "-DOUT=${CMAKE_BINARY_DIR}" -P "${CMAKE_SOURCE_DIR}/build.cmake"
    DEPENDS value.txt tool.txt build.cmake VERBATIM)
add_custom_target(program ALL DEPENDS "${CMAKE_BINARY_DIR}/value.out")
add_test(NAME sum COMMAND ${expect} "${CMAKE_BINARY_DIR}/value.out")
add_test(NAME extra COMMAND ${expect} "${CMAKE_BINARY_DIR}/value.out")
add_test(NAME flaky COMMAND sh -c "test -e flaky || { touch flaky; exit 1; }")
add_test(NAME slow COMMAND sh -c "if grep -q hang mode.txt; then sleep 20; fi"
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
set_tests_properties(slow PROPERTIES TIMEOUT 2)
add_test(NAME skips COMMAND sh -c "if grep -q skip skip.txt; then exit 77; fi"
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME tool COMMAND "${CMAKE_BINARY_DIR}/tool.sh")
add_test(NAME fixture_setup COMMAND grep -q up "${CMAKE_SOURCE_DIR}/fixture.txt")
add_test(NAME fixture_cleanup COMMAND grep -q down "${CMAKE_SOURCE_DIR}/cleanup.txt")
add_test(NAME needs_fixture COMMAND ${expect} "${CMAKE_BINARY_DIR}/value.out")
set_tests_properties(fixture_setup PROPERTIES FIXTURES_SETUP fx)
set_tests_properties(fixture_cleanup PROPERTIES FIXTURES_CLEANUP fx)
set_tests_properties(needs_fixture PROPERTIES FIXTURES_REQUIRED fx)
add_test(NAME committed COMMAND sh -c "git show HEAD:value.txt | grep -qx 4"
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
set(WANTED 0 CACHE STRING "What the configure writes")
set(SUFFIX "" CACHE STRING "What follows it")
file(WRITE "${CMAKE_BINARY_DIR}/cached.out" "${WANTED}${SUFFIX}\\n")
add_test(NAME cached COMMAND "${CMAKE_COMMAND}" -D "WANT_FILE=${CMAKE_SOURCE_DIR}/want.txt"
    -P "${CMAKE_SOURCE_DIR}/expect.cmake" "${CMAKE_BINARY_DIR}/cached.out")
""",
    "CMakePresets.json": json.dumps({
        "version": 6,
        "configurePresets": [{"name": "test", "binaryDir": "${sourceDir}/build/test",
                              "cacheVariables": {"WANTED": "4"}}],
        "buildPresets": [{"name": "test", "configurePreset": "test", "configuration": "Debug"}],
        # The configuration is the build preset's alone: under a multi-config
        # generator, ctest finds it only where the runner passes it on.
        "testPresets": [{"name": "test", "configurePreset": "test",
                         "output": {"outputOnFailure": True}}]}, indent=1),
    "build.cmake": """\
file(READ "${SOURCE}/value.txt" value)
if(NOT value MATCHES "^[0-9]+\\n$")
    message(FATAL_ERROR "value.txt is not a number")
endif()
file(WRITE "${OUT}/value.out" "${value}")
file(REMOVE "${OUT}/tool.sh")
file(READ "${SOURCE}/tool.txt" tool)
if(tool MATCHES "make")
    file(WRITE "${OUT}/tool.sh" "#!/bin/sh\\n")
    file(CHMOD "${OUT}/tool.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()
""",
    "expect.cmake": """\
if(DEFINED WANT_FILE)
    file(STRINGS "${WANT_FILE}" WANT)
endif()
file(STRINGS "${CMAKE_ARGV5}" value)
if(NOT value STREQUAL WANT)
    message(FATAL_ERROR "${CMAKE_ARGV5} holds '${value}', not '${WANT}'")
endif()
""",
    "value.txt": "4\n",
    "want.txt": "4\n",
    "other.txt": "nothing reads this\n",
    "twice.txt": "twice\ntwice\n",
    "mode.txt": "quick\n",
    "skip.txt": "run\n",
    "tool.txt": "make\n",
    "fixture.txt": "up\n",
    "cleanup.txt": "down\n",
    "blob.bin": b"\xff\xfe not UTF-8 x\n",
}


def make_project(root):
    for name, content in PROJECT.items():
        path = root / name
        if isinstance(content, bytes):
            path.write_bytes(content)
        else:
            path.write_text(content, encoding="utf-8")
    (root / "outside.txt").symlink_to("../../outside.txt")
    (root / ".gitignore").write_text("build/\n", encoding="utf-8")
    shutil.copy(TABLE, root / "faults.toml")
    git(root, "init", "-q")
    git(root, "add", "-A")
    git(root, "-c", "user.name=selftest", "-c", "user.email=selftest@invalid",
        "commit", "-q", "-m", "tiny")


def git(root, *command):
    subprocess.run(["git", *command], cwd=root, check=True)


def runner(root, *extra):
    """The runner's output (its exit status first) and each row's outcome."""
    report = root.parent / f"{root.name}.json"
    report.unlink(missing_ok=True)
    result = subprocess.run([sys.executable, str(RUNNER), "--root", str(root), "--table",
                             str(root / "faults.toml"), "--report", str(report), *extra],
                            capture_output=True, text=True, check=False)
    said = f"(exit {result.returncode})\n{result.stdout}{result.stderr}"
    if not report.is_file():
        return said, {}
    outcomes = json.loads(report.read_text(encoding="utf-8"))
    return said, {int(number): row["outcome"] for number, row in outcomes.items()}


def number_of(rows, words):
    return next(n for n, row in enumerate(rows, 1) if words in row["fault"])


def main():
    rows = tomllib.loads(TABLE.read_text(encoding="utf-8"))["fault"]
    preset_row = number_of(rows, "a preset's cache variable")
    after_row = number_of(rows, "after a preset fault")
    head_row = number_of(rows, "git's HEAD")
    failures = []

    def whole_table(root):
        said, got = runner(root, "--jobs", "3")
        if said.startswith("(exit 0)"):
            failures.append("the runner passes a table of which some rows are not caught")
        for number, row in enumerate(rows, 1):
            if got.get(number) != row["outcome"]:
                failures.append(f"row {number} ({row['fault']}) comes out {got.get(number)}, "
                                f"not {row['outcome']}")
        return said

    def by_number_and_words(root):
        said, got = runner(root, "1", "GIT'S head")
        if set(got) != {1, head_row}:
            failures.append(f"rows 1 and 'GIT'S head' chose rows {sorted(got)}")
        return said

    def changed(root):
        # An unstaged edit of a row's file, and an unstaged change of a row.
        with open(root / "other.txt", "a", encoding="utf-8") as other:
            other.write("an edit\n")
        table = root / "faults.toml"
        text = table.read_text(encoding="utf-8")
        table.write_text(text.replace('replacement = "5"', 'replacement = "6"', 1),
                         encoding="utf-8")
        said, got = runner(root, "--changed", "--base", "HEAD")
        other = {n for n, row in enumerate(rows, 1) if row["file"] == "other.txt"}
        if set(got) != other | {1}:
            failures.append(f"--changed chose rows {sorted(got)}, not {sorted(other | {1})}")
        return said

    def kept(root):
        # In one copy, a preset fault and then a row whose control needs the
        # tree configured afresh. Then the kept copy is left configured by
        # hand, with residue in its tracked files and a fault's file built
        # there, as a run that ends on a row leaves it: the next run's
        # controls must see none of it.
        keep = root.parent / f"{root.name}-kept"
        said, got = runner(root, "--jobs", "1", "--keep", str(keep), str(preset_row),
                           str(after_row))
        worker = keep / "worker 0's copy"
        (worker / "build" / "test" / "marker").write_text("kept\n", encoding="utf-8")
        (worker / "want.txt").write_text("residue\n", encoding="utf-8")
        (worker / "value.txt").write_text("5\n", encoding="utf-8")
        for command in (["cmake", "-D", "WANTED=5", "."], ["cmake", "--build", "."]):
            subprocess.run(command, cwd=worker / "build" / "test", check=True,
                           capture_output=True)
        again, got_again = runner(root, "--jobs", "1", "--keep", str(keep), str(after_row), "1")
        outcomes = [got.get(preset_row), got.get(after_row), got_again.get(after_row),
                    got_again.get(1)]
        if outcomes != ["caught"] * 4:
            failures.append(f"--keep: rows {preset_row} and {after_row}, then {after_row} "
                            f"and 1 in the kept copy, come out {outcomes}")
        if not said.startswith("(exit 0)"):
            failures.append("the runner fails a run whose every row is caught")
        if "worker 0 reused" not in again or not (worker / "build/test/marker").is_file():
            failures.append("--keep: the second run does not reuse the kept copy")
        return said + again

    runs = [whole_table, by_number_and_words, changed, kept]
    output = {}
    with tempfile.TemporaryDirectory(prefix="faults-selftest-") as scratch:
        def run(check):
            # A path with a space, a quote and a letter beyond ASCII.
            root = pathlib.Path(scratch) / "it's ü" / check.__name__
            root.mkdir(parents=True)
            make_project(root)
            try:
                output[check.__name__] = check(root)
            except Exception as error:  # pylint: disable=broad-except
                failures.append(f"{check.__name__}: {type(error).__name__}: {error}")
        threads = [threading.Thread(target=run, args=(check,)) for check in runs]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    for name, said in output.items():
        print(f"== {name}\n{said}")
    for failure in failures:
        print("FAILED:", failure)
    if len(output) != len(runs):
        print("FAILED: a run of the self-test itself failed")
        return 1
    if not failures:
        print(f"faults self-test: {len(rows)} rows as they say, and {len(runs) - 1} runs more")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
