#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

"""Makes each fault of tests/faults.toml alone and runs the checks its row
names: every one of them must fail. A row whose text no longer occurs
exactly once in its file, or whose fault breaks the build unless the row
expects that, is a broken row and fails too.

  .ci/faults.py [--jobs N] [--keep DIR] [ROW...]

ROW is a row's number (from 1, in the order of the file) or words of its
`fault`; with none, every row runs. Rows run side by side, in N worker
copies of the committed tree; each copy keeps its build trees from row to
row, so a row costs an incremental build. --keep DIR keeps the copies in
DIR for the next run, instead of a scratch folder removed at the end.
"""

import argparse
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import tomllib

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "tests" / "faults.toml"
# A fault in what CMake reads may change a cached value (an option's
# default, a check's result), which an existing cache would keep.
CMAKE_INPUT = re.compile(r"(^|/)(CMakeLists\.txt|CMakePresets\.json|[^/]*\.cmake)$")


def run(command, cwd, log, env=None):
    """Runs the command, its output appended to the log; its exit status."""
    with open(log, "a", encoding="utf-8") as out:
        out.write(f"$ {' '.join(command)}\n")
        out.flush()
        return subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT,
                              env=env, check=False).returncode


def tracked_files():
    listing = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, check=True,
                             capture_output=True).stdout.decode()
    return [name for name in listing.split("\0") if name]


def parse_check(check):
    """('ctest', preset, regex) or ('gate', [ids]); ValueError if neither."""
    words = check.split(None, 2)
    if len(words) == 3 and words[0] == "ctest":
        return ("ctest", words[1], words[2])
    if len(words) >= 2 and words[0] == "gate":
        return ("gate", check.split()[1:])
    raise ValueError(f"not a check: {check!r}")


def rows_of(table):
    rows = tomllib.loads(table.read_text(encoding="utf-8")).get("fault", [])
    for number, row in enumerate(rows, 1):
        row["number"] = number
        missing = {"fault", "file", "text", "replacement", "checks"} - row.keys()
        if missing:
            raise ValueError(f"row {number}: no {', '.join(sorted(missing))}")
        row["parsed"] = [parse_check(check) for check in row["checks"]]
        if not row["parsed"]:
            raise ValueError(f"row {number}: no check")
        if row.get("expect", "check-fails") not in ("check-fails", "build-fails"):
            raise ValueError(f"row {number}: expect is check-fails or build-fails")
    return rows


def chosen(rows, wanted):
    if not wanted:
        return rows
    picked = []
    for word in wanted:
        matches = [row for row in rows
                   if (word.isdigit() and row["number"] == int(word)) or
                   (not word.isdigit() and word.lower() in row["fault"].lower())]
        if not matches:
            raise ValueError(f"no row is {word!r}")
        picked += [row for row in matches if row not in picked]
    return picked


class Presets:
    """The configure and build presets behind each test preset."""

    def __init__(self):
        self.tests, self.builds = {}, []
        files, read = [ROOT / "CMakePresets.json"], set()
        while files:
            path = files.pop(0).resolve()
            if path in read:
                continue
            read.add(path)
            data = json.loads(path.read_text(encoding="utf-8"))
            # Each included file is named relative to the file that includes it.
            files += [path.parent / name for name in data.get("include", [])]
            self.tests.update({preset["name"]: preset for preset in data.get("testPresets", [])})
            self.builds += data.get("buildPresets", [])

    def configure_of(self, name):
        preset = self.tests.get(name)
        while preset is not None and "configurePreset" not in preset:
            parents = preset.get("inherits", [])
            parents = [parents] if isinstance(parents, str) else parents
            preset = self.tests.get(parents[0]) if parents else None
        if preset is None:
            raise ValueError(f"no test preset {name}")
        return preset["configurePreset"]

    def build_of(self, name):
        configure = self.configure_of(name)
        names = [build["name"] for build in self.builds
                 if build.get("configurePreset") == configure]
        if not names:
            raise ValueError(f"no build preset for {configure}")
        return configure if configure in names else names[0]


class Worker:
    """A copy of the committed tree, with the build trees its rows made."""

    def __init__(self, folder, files, cores):
        self.tree = folder
        self.env = dict(os.environ, CMAKE_BUILD_PARALLEL_LEVEL=str(cores))
        self.used = set()
        fresh = not (folder / ".git").is_dir()
        for name in files:
            source, copy = ROOT / name, folder / name
            if source.is_symlink() or not source.is_file():
                continue
            data = source.read_bytes()
            if not copy.is_file() or copy.read_bytes() != data:
                copy.parent.mkdir(parents=True, exist_ok=True)
                copy.write_bytes(data)
                shutil.copymode(source, copy)
        # The gates read the tree through git (its files, its commit's date).
        date = subprocess.run(["git", "log", "-1", "--format=%cI"], cwd=ROOT, check=True,
                              capture_output=True, text=True).stdout.strip()
        git_env = dict(os.environ, GIT_AUTHOR_DATE=date, GIT_COMMITTER_DATE=date)
        git = ["git", "-c", "user.name=faults", "-c", "user.email=faults@invalid"]
        if fresh:
            subprocess.run(["git", "init", "-q"], cwd=folder, check=True)
        subprocess.run(["git", "add", "-A"], cwd=folder, check=True)
        subprocess.run(git + ["commit", "-q", "--allow-empty", "-m", "tree"], cwd=folder,
                       check=True, env=git_env)

    def forget_caches(self):
        for cache in (self.tree / "build").glob("*/CMakeCache.txt"):
            cache.unlink()

    def built(self, presets, preset, log):
        """Whether the test preset's tree is configured and built."""
        configure, build = presets.configure_of(preset), presets.build_of(preset)
        if not (self.tree / "build" / configure / "CMakeCache.txt").is_file():
            if run(["cmake", "--preset", configure], self.tree, log, self.env) != 0:
                return False
        return run(["cmake", "--build", "--preset", build], self.tree, log, self.env) == 0

    def selected(self, preset, regex):
        """How many tests the regex selects, or None if ctest cannot list them."""
        listing = subprocess.run(["ctest", "--preset", preset, "-N", "-R", regex],
                                 cwd=self.tree, env=self.env, capture_output=True, text=True,
                                 check=False)
        total = re.search(r"Total Tests: (\d+)", listing.stdout)
        return int(total.group(1)) if total and listing.returncode == 0 else None

    def ctest(self, presets, preset, regex, log):
        """'failed', 'passed', or a reason the check could not be made."""
        if not self.built(presets, preset, log):
            return "build-failed"
        # Coverage counts left by an earlier row's runs would add to this one's.
        for counts in (self.tree / "build" / presets.configure_of(preset)).rglob("*.gcda"):
            counts.unlink()
        count = self.selected(preset, regex)
        if count is None:
            # A test program that cannot start: ctest fails before it runs
            # the check, which then shows nothing.
            return f"ctest {preset} cannot list its tests with the fault, so the check never runs"
        if count == 0:
            return f"ctest {preset} -R {regex!r} selects no test"
        status = run(["ctest", "--preset", preset, "-R", regex], self.tree, log, self.env)
        return "failed" if status != 0 else "passed"

    def gate(self, ids, log):
        start = log.stat().st_size if log.exists() else 0
        status = run(["bash", ".ci/run", *ids], self.tree, log, self.env)
        with open(log, "rb") as output:
            output.seek(start)
            said = output.read().decode(errors="replace")
        unknown = re.findall(r"^== no gate has the ID (\S+)", said, re.MULTILINE)
        if unknown:
            return f"no gate has the ID {', '.join(unknown)}"
        return "failed" if status != 0 else "passed"

    def row(self, presets, row, log):
        """The row's verdict: None if it holds, or what is wrong."""
        path = self.tree / row["file"]
        if not path.is_file():
            return f"{row['file']} is not in the tree"
        original = path.read_bytes()
        text = original.decode("utf-8")
        count = text.count(row["text"])
        if count != 1:
            return f"no longer applies: its text occurs {count} times in {row['file']}"
        configured_by_cmake = bool(CMAKE_INPUT.search(row["file"]))
        problems = []
        try:
            path.write_bytes(text.replace(row["text"], row["replacement"]).encode("utf-8"))
            if configured_by_cmake:
                self.forget_caches()
            for check, parsed in zip(row["checks"], row["parsed"]):
                if parsed[0] == "ctest":
                    outcome = self.ctest(presets, parsed[1], parsed[2], log)
                else:
                    outcome = self.gate(parsed[1], log)
                if outcome == "passed":
                    problems.append(f"`{check}` passes with the fault")
                elif outcome == "build-failed":
                    if row.get("expect") != "build-fails":
                        problems.append(f"`{check}`: the fault breaks the build (a broken row, "
                                        "unless it says expect = \"build-fails\")")
                elif outcome != "failed":
                    problems.append(outcome)
                elif row.get("expect") == "build-fails":
                    problems.append(f"`{check}` builds with the fault, which the row says "
                                    "breaks the build")
        finally:
            path.write_bytes(original)
            if configured_by_cmake:
                self.forget_caches()
        return "; ".join(problems) or None


def needs(row):
    trees = set()
    for parsed in row["parsed"]:
        trees.update([parsed[1]] if parsed[0] == "ctest" else parsed[1])
    return trees


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("rows", nargs="*", metavar="ROW")
    parser.add_argument("--jobs", type=int, default=0,
                        help="worker copies side by side (default: a core in two, two at least)")
    parser.add_argument("--keep", type=pathlib.Path,
                        help="keep the worker copies in this folder, for the next run")
    arguments = parser.parse_args()
    try:
        rows = chosen(rows_of(TABLE), arguments.rows)
        presets = Presets()
        for row in rows:
            for parsed in row["parsed"]:
                if parsed[0] == "ctest":
                    presets.build_of(parsed[1])
    except (ValueError, tomllib.TOMLDecodeError) as error:
        print(f"FAILED: {TABLE.relative_to(ROOT)}: {error}")
        return 1
    cores = len(os.sched_getaffinity(0))
    # Two at least: while one configures, links or runs its tests, the other
    # builds.
    jobs = max(1, min(len(rows), arguments.jobs or max(2, cores // 2)))
    work = arguments.keep or pathlib.Path(tempfile.mkdtemp(prefix="faults-"))
    files = tracked_files()
    pending = list(rows)
    lock = threading.Lock()
    failures = []
    broken = []
    workers = []

    def next_row(worker):
        # A row whose build trees this worker has already made, if any, or
        # else one whose trees no other worker makes.
        with lock:
            if not pending:
                return None
            others = set().union(*(other.used for other in workers if other is not worker))
            best = max(pending, key=lambda row: (len(needs(row) & worker.used),
                                                 -len(needs(row) & others)))
            pending.remove(best)
            worker.used.update(needs(best))
            return best

    def work_on(index):
        try:
            worker = Worker(work / f"worker-{index}", files, max(1, cores // jobs))
            with lock:
                workers.append(worker)
        except (OSError, subprocess.CalledProcessError) as error:
            with lock:
                broken.append(index)
                print(f"  FAILED: worker {index}: no copy of the tree: {error}", flush=True)
            return
        while (row := next_row(worker)) is not None:
            log = work / f"row-{row['number']}.log"
            log.unlink(missing_ok=True)
            try:
                problem = worker.row(presets, row, log)
            except (OSError, ValueError) as error:
                problem = str(error)
            with lock:
                if problem is None:
                    print(f"  ok: {row['number']}: {row['fault']}", flush=True)
                else:
                    failures.append(row["number"])
                    print(f"  FAILED: {row['number']}: {row['fault']}: {problem}")
                    lines = log.read_text(errors="replace").splitlines() if log.exists() else []
                    print("\n".join(f"    | {line}" for line in lines[-30:]), flush=True)

    threads = [threading.Thread(target=work_on, args=(index,)) for index in range(jobs)]
    try:
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    finally:
        if arguments.keep is None:
            shutil.rmtree(work, ignore_errors=True)
    if failures or broken or pending:
        print("faults: not caught as their rows say, or not run: rows",
              ", ".join(str(number) for number in
                        sorted(failures + [row["number"] for row in pending])))
        return 1
    print("faults: every row chosen is caught by its checks")
    return 0


if __name__ == "__main__":
    sys.exit(main())
