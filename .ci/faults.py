#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

"""Makes each fault of tests/faults.toml alone and runs the checks its row
names: each of them must catch it.

  .ci/faults.py [--jobs N] [--keep DIR] [--root DIR] [--table FILE]
                [--changed [--base REF]] [--report FILE] [ROW...]

ROW is a row's number (from 1) or words of its `fault`; with none (and no
--changed), every row runs. --changed adds the rows whose `file` differs
from REF (default origin/main, else HEAD), unstaged edits included, and the
rows new or changed in the table since REF. A check is `ctest PRESET REGEX`:
the test preset's configure and build presets, then ctest --preset PRESET
-R REGEX. Rows run in worker copies of the tracked files, each a git
repository whose HEAD holds them; --keep DIR keeps the copies and their
build trees there for the next run. --report writes each row's outcome as
JSON, and lets rows carry the `outcome` the runner's self-test expects.
"""

import argparse
import json
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tomllib
import xml.etree.ElementTree as ElementTree

# What CMake reads at configure time: a fault there may change a cached value.
CMAKE_INPUT = re.compile(r"(^|/)(CMakeLists\.txt|[^/]*\.cmake|CMakePresets\.json)$"
                         r"|^cmake/presets/[^/]*\.json$")
KEYS = {"fault", "file", "text", "replacement", "checks", "expect", "diagnostic"}
OUTCOMES = ("caught", "not-caught", "broken", "no-verdict", "error", "refused")
# A configure, a build or a ctest run that takes longer has hung.
CHECK_TIME_LIMIT = 1200
# Each fuzz target runs this long, not its preset's minute: the inputs that
# reach the edges the rows break are in its committed corpus.
FUZZ_SECONDS = "10"
TIMED_OUT = re.compile(r"Test +#\d+: (\S+) [ .]*\*\*\*Timeout")


class Refused(ValueError):
    pass


def validated(row, number, outcomes):
    """The row with its checks split; Refused for what it may not say."""
    def refuse(why):
        raise Refused(f"row {number}: {why}")
    if not isinstance(row, dict):
        refuse("not a table")
    unknown = set(row) - KEYS - ({"outcome"} if outcomes else set())
    missing = {"fault", "file", "text", "replacement", "checks"} - set(row)
    if unknown or missing:
        refuse(f"unknown key {sorted(unknown)}" if unknown else f"no {sorted(missing)}")
    for key in ("fault", "file", "text", "replacement", "diagnostic"):
        if key in row and not isinstance(row[key], str):
            refuse(f"{key} is a string, not {row[key]!r}")
    if not row["text"] or row["text"] == row["replacement"]:
        refuse("text is empty or the same as its replacement")
    path = pathlib.PurePosixPath(row["file"])
    if path.is_absolute() or ".." in path.parts or not path.parts:
        refuse(f"file is a path inside the tree, not {row['file']!r}")
    if not isinstance(row["checks"], list) or not row["checks"]:
        refuse("checks is a list of one check or more")
    checks = [check.split(None, 2) if isinstance(check, str) else [] for check in row["checks"]]
    if any(len(words) != 3 or words[0] != "ctest" for words in checks):
        refuse(f"each check is \"ctest PRESET REGEX\", not {row['checks']!r}")
    expect = row.get("expect", "check-fails")
    if expect not in ("check-fails", "build-fails"):
        refuse(f"expect is check-fails or build-fails, not {expect!r}")
    if (expect == "build-fails") != ("diagnostic" in row):
        refuse("a build-fails row, and only one, names the diagnostic it expects")
    if row.get("outcome", "caught") not in OUTCOMES:
        refuse(f"outcome is one of {', '.join(OUTCOMES)}")
    return dict(row, number=number, expect=expect, parsed=[words[1:] for words in checks])


def rows_of(text, outcomes):
    """Every row, each validated or else the reason it is refused."""
    rows = tomllib.loads(text).get("fault", [])
    table = []
    for number, row in enumerate(rows, 1):
        try:
            table.append(validated(row, number, outcomes))
        except Refused as error:
            fault = row.get("fault") if isinstance(row, dict) else None
            table.append({"number": number, "fault": str(fault), "refused": str(error)})
    return table


def git(cwd, *command, env=None):
    return subprocess.run(["git", *command], cwd=cwd, check=True, capture_output=True,
                          text=True, env=env).stdout


def changed_rows(root, table, rows, base):
    """The rows whose file differs from BASE (unstaged edits included), and
    those new or changed in the table since BASE."""
    if base is None:
        has_main = subprocess.run(["git", "rev-parse", "-q", "--verify", "origin/main"],
                                  cwd=root, capture_output=True, check=False).returncode == 0
        base = "origin/main" if has_main else "HEAD"
    files = set(git(root, "diff", "--name-only", "--no-renames", base, "--").splitlines())
    key = lambda row: {name: row.get(name) for name in KEYS | {"outcome"}}
    try:
        name = table.resolve().relative_to(root).as_posix()
        before = [key(row) for row in rows_of(git(root, "show", f"{base}:{name}"), True)]
    except (ValueError, subprocess.CalledProcessError, tomllib.TOMLDecodeError):
        before = []
    return base, [row for row in rows if row.get("file") in files or key(row) not in before]


class Presets:
    """Each test preset's configure preset and configuration."""

    def __init__(self, path):
        self.all = {}
        self.read(path)

    def read(self, path):
        data = json.loads(path.read_text(encoding="utf-8"))
        for kind in ("configurePresets", "buildPresets", "testPresets"):
            self.all.update({(kind, p["name"]): p for p in data.get(kind, [])})
        for included in data.get("include", []):
            self.read(path.parent / included)

    def field(self, kind, name, key):
        preset = self.all.get((kind, name))
        if preset is None:
            raise ValueError(f"no {kind[:-7]} preset {name}")
        if key in preset:
            return preset[key]
        parents = preset.get("inherits", [])
        for parent in [parents] if isinstance(parents, str) else parents:
            if (value := self.field(kind, parent, key)) is not None:
                return value
        return None

    def of(self, name):
        """(configure preset, build preset, configuration) of a test preset."""
        configure = self.field("testPresets", name, "configurePreset")
        if self.field("buildPresets", name, "configurePreset") != configure:
            raise ValueError(f"no build preset {name} of the configure preset {configure}")
        config = (self.field("testPresets", name, "configuration")
                  or self.field("buildPresets", name, "configuration"))
        return configure, name, config


def verdict_of(junit, named, status, said):
    """'failed', 'passed' or 'none' (no verdict), and why, from CTest's JUnit
    file: every test named ran, and one failed; any other test CTest ran for
    them (a fixture) passed."""
    if status is None or status not in (0, 8):
        return "none", f"ctest ended with {status}, not its tests' results"
    if not named:
        return "none", "the check selects no test"
    try:
        cases = {case.get("name"): case for case in ElementTree.parse(junit).iter("testcase")}
    except (OSError, ElementTree.ParseError) as error:
        return "none", f"ctest wrote no results: {error}"
    for name, case in cases.items():
        skipped = case.find("skipped")
        if name in TIMED_OUT.findall(said):
            return "none", f"{name} timed out"
        if case.get("status") not in ("run", "fail"):
            why = skipped.get("message") if skipped is not None else case.get("status")
            return "none", f"{name} was not run: {why}"
        if name not in named and case.get("status") != "run":
            return "none", f"{name}, which the check does not name, failed"
    if missing := named - cases.keys():
        return "none", f"no result for {', '.join(sorted(missing))}"
    failed = sorted(name for name in named if cases[name].get("status") == "fail")
    return ("failed", f"{', '.join(failed)} failed") if failed else ("passed", "all passed")


class Worker:
    """A copy of the tree whose build trees serve its rows one after another."""

    def __init__(self, root, folder, files, cores, date):
        self.tree, self.junit = folder, folder.with_suffix(".junit.xml")
        self.env = dict(os.environ, CMAKE_BUILD_PARALLEL_LEVEL=str(cores),
                        COMPLEX_DEMO_FUZZ_SECONDS=FUZZ_SECONDS, CCACHE_BASEDIR=str(folder))
        # What reads git (the source archive, the commit's date) sees a commit
        # dated as the tree's own.
        self.git_env = dict(self.env, GIT_AUTHOR_NAME="faults", GIT_AUTHOR_EMAIL="faults@invalid",
                            GIT_COMMITTER_NAME="faults", GIT_COMMITTER_EMAIL="faults@invalid",
                            GIT_AUTHOR_DATE=date, GIT_COMMITTER_DATE=date)
        self.used, self.controls = set(), {}
        self.reused = (folder / ".git").is_dir()
        # The trees a kept copy holds may have been configured from a fault
        # (or by hand): each configures afresh at its first use.
        self.stale = {tree.name for tree in (folder / "build").glob("*") if tree.is_dir()}
        if not self.reused:
            folder.mkdir(parents=True, exist_ok=True)
            git(folder, "init", "-q")
        # The copy's tracked files become the project's, as they are now.
        for name in set(git(folder, "ls-files", "-z").split("\0")) - set(files) - {""}:
            (folder / name).unlink(missing_ok=True)
        for name in files:
            source, copy = root / name, folder / name
            if source.is_symlink():
                copy.unlink(missing_ok=True)
                copy.symlink_to(os.readlink(source))
            elif not copy.is_file() or copy.read_bytes() != source.read_bytes():
                copy.unlink(missing_ok=True)
                copy.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(source, copy)
        git(folder, "read-tree", "--empty")
        subprocess.run(["git", "update-index", "--add", "-z", "--stdin"], cwd=folder,
                       check=True, input="\0".join(files).encode())
        self.commit("the tree")
        self.base = git(folder, "rev-parse", "HEAD").strip()

    def commit(self, message):
        git(self.tree, "commit", "-q", "-a", "--allow-empty", "--no-verify", "-m", message,
            env=self.git_env)

    def run(self, command, log, env=None, limit=CHECK_TIME_LIMIT):
        """The command's exit status, its output appended to the log; None if
        it ran past the limit (its process group is then killed)."""
        with open(log, "a", encoding="utf-8") as out:
            out.write(f"$ {' '.join(command)}\n")
            out.flush()
            start = time.monotonic()
            process = subprocess.Popen(command, cwd=self.tree, stdout=out, env=env or self.env,
                                       stderr=subprocess.STDOUT, start_new_session=True)
            try:
                status = process.wait(timeout=limit)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
                status = None
            out.write(f"(exit {status} after {time.monotonic() - start:.1f} s)\n")
        return status

    def check(self, presets, preset, regex, log):
        """'failed', 'passed', 'build-failed' or 'none', and why (for a build
        that fails, its output)."""
        configure, build, config = presets.of(preset)
        binary = self.tree / "build" / configure
        fresh = configure in self.stale or not (binary / "CMakeCache.txt").is_file()
        start = log.stat().st_size if log.exists() else 0
        if fresh and self.run(["cmake", "--preset", configure, "--fresh"], log) != 0:
            return "build-failed", log.read_text(errors="replace")[start:]
        self.stale.discard(configure)
        if self.run(["cmake", "--build", "--preset", build], log) != 0:
            return "build-failed", log.read_text(errors="replace")[start:]
        # Coverage counts of an earlier run would add to this one's.
        for counts in binary.rglob("*.gcda"):
            counts.unlink()
        # A tree whose tests run under Wine lists them through Wine: a server
        # started first keeps the listing from starting one that would hold
        # CTest's output open until it ends by itself.
        wineserver, wine = shutil.which("wineserver"), shutil.which("wine")
        if (binary / "wine").is_dir() and wineserver and wine:
            env = dict(self.env, WINEPREFIX=str(binary / "wine"), WINEDEBUG="-all")
            self.run([wineserver, "-p120"], log, env)
            self.run([wine, "wineboot"], log, env)
        selection = ["ctest", "--preset", preset, "-R", regex] + (["-C", config] if config else [])
        listing = subprocess.run([*selection, "-FA", ".*", "--show-only=json-v1"], cwd=self.tree,
                                 env=self.env, capture_output=True, text=True, check=False)
        if listing.returncode != 0:
            return "none", f"ctest cannot list its tests: {listing.stderr[-2000:]}"
        named = {test["name"] for test in json.loads(listing.stdout).get("tests", [])}
        self.junit.unlink(missing_ok=True)
        start = log.stat().st_size
        # A test with no time limit of its own gets this one; ctest then
        # says it timed out, before the runner would have to stop ctest.
        status = self.run([*selection, "--timeout", str(CHECK_TIME_LIMIT),
                           "--output-junit", str(self.junit)], log,
                          limit=CHECK_TIME_LIMIT + 120)
        said = log.read_text(errors="replace")[start:]
        return verdict_of(self.junit, named, status, said)

    def row(self, presets, row, log):
        """The row's outcome and what is wrong, if anything."""
        git(self.tree, "reset", "-q", "--hard", self.base)
        path = self.tree / row["file"]
        if not path.resolve().is_relative_to(self.tree.resolve()):
            return "refused", f"{row['file']} is outside the tree"
        if not path.is_file():
            return "broken", f"{row['file']} is not in the tree"
        text = path.read_bytes().decode("utf-8")
        if (count := text.count(row["text"])) != 1:
            return "broken", f"its text occurs {count} times in {row['file']}"
        checks = list(zip(row["checks"], row["parsed"]))
        cmake_input = bool(CMAKE_INPUT.search(row["file"]))
        for check, (preset, regex) in checks:
            if cmake_input:
                self.stale.add(presets.of(preset)[0])
            if cmake_input or check not in self.controls:
                self.controls[check] = self.check(presets, preset, regex, log)
            kind, why = self.controls[check]
            if kind != "passed":
                return "broken", f"`{check}` does not pass without the fault: {kind}: {why[-2000:]}"
        path.write_bytes(text.replace(row["text"], row["replacement"]).encode("utf-8"))
        self.commit(f"fault {row['number']}: {row['fault']}")
        problems = {}
        for check, (preset, regex) in checks:
            if cmake_input:
                self.stale.add(presets.of(preset)[0])
            kind, why = self.check(presets, preset, regex, log)
            if row["expect"] == "build-fails":
                if kind != "build-failed":
                    problems.setdefault("not-caught", []).append(f"`{check}` builds")
                elif not re.search(row["diagnostic"], why):
                    problems.setdefault("broken", []).append(
                        f"`{check}`: the build fails, but without /{row['diagnostic']}/")
            elif kind != "failed":
                outcome = {"passed": "not-caught", "none": "no-verdict"}.get(kind, "broken")
                problems.setdefault(outcome, []).append(f"`{check}`: {kind}: {why[-2000:]}")
        git(self.tree, "reset", "-q", "--hard", self.base)
        if cmake_input:
            # Every tree may have been configured from the fault (a preset's
            # binaryDir, a toolchain): each configures afresh at its next use.
            self.stale.update(presets.of(name)[0] for name, _ in row["parsed"])
            self.stale.update(p.name for p in (self.tree / "build").glob("*") if p.is_dir())
            self.controls.clear()
        for outcome in ("broken", "no-verdict", "not-caught"):
            if outcome in problems:
                return outcome, "; ".join(sum(problems.values(), []))
        return "caught", None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("rows", nargs="*", metavar="ROW")
    parser.add_argument("--jobs", type=int, default=2, help="worker copies side by side")
    parser.add_argument("--keep", type=pathlib.Path, help="keep the copies here, for reuse")
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).parent.parent)
    parser.add_argument("--table", type=pathlib.Path, help="default: ROOT/tests/faults.toml")
    parser.add_argument("--changed", action="store_true", help="the rows of what changed")
    parser.add_argument("--base", help="what --changed compares with")
    parser.add_argument("--report", type=pathlib.Path, help="each row's outcome, as JSON")
    args = parser.parse_args()
    root = args.root.resolve()
    table = (args.table or root / "tests" / "faults.toml").resolve()
    try:
        rows = rows_of(table.read_text(encoding="utf-8"), args.report is not None)
        picked = []
        for word in args.rows if args.rows or args.changed else [str(r["number"]) for r in rows]:
            found = [row for row in rows if str(row["number"]) == word
                     or (not word.isdigit() and word.lower() in row["fault"].lower())]
            if not found:
                raise ValueError(f"no row is {word!r}")
            picked += [row for row in found if row not in picked]
        if args.changed:
            base, changed = changed_rows(root, table, rows, args.base)
            print(f"faults: {len(changed)} rows of what changed since {base}", flush=True)
            picked += [row for row in changed if row not in picked]
        presets = Presets(root / "CMakePresets.json")
        for row in picked:
            for preset, _ in row.get("parsed", []):
                presets.of(preset)
        files = [name for name in git(root, "ls-files", "-z").split("\0") if name]
        date = git(root, "log", "-1", "--format=%cI").strip()
    except (OSError, ValueError, tomllib.TOMLDecodeError, subprocess.CalledProcessError) as error:
        print(f"FAILED: {table}: {error}")
        return 1
    results = {row["number"]: {"fault": row["fault"], "outcome": "refused",
                               "reason": row["refused"]} for row in picked if "refused" in row}
    for result in results.values():
        print(f"  FAILED (refused): {result['reason']}", flush=True)
    pending = [row for row in picked if "refused" not in row]
    cores = len(os.sched_getaffinity(0))
    jobs = max(1, min(len(pending), args.jobs))
    work = (args.keep or pathlib.Path(tempfile.mkdtemp(prefix="faults-"))).resolve()
    lock = threading.Lock()

    def next_row(worker):
        # A row of a tree this worker has built already, if there is one.
        with lock:
            mine = [row for row in pending if {p for p, _ in row["parsed"]} & worker.used]
            if not pending:
                return None
            row = (mine or pending)[0]
            pending.remove(row)
            worker.used.update(p for p, _ in row["parsed"])
            return row

    def work_on(index):
        try:
            worker = Worker(root, work / f"worker-{index}", files, max(1, cores // jobs), date)
            print(f"faults: worker {index} {'reused' if worker.reused else 'made'}", flush=True)
        except (OSError, subprocess.CalledProcessError) as error:
            print(f"FAILED: worker {index}: no copy of the tree: {error}", flush=True)
            return
        while (row := next_row(worker)) is not None:
            log, start = work / f"row-{row['number']}.log", time.monotonic()
            log.unlink(missing_ok=True)
            try:
                outcome, why = worker.row(presets, row, log)
            except Exception as error:  # pylint: disable=broad-except
                outcome, why = "error", f"{type(error).__name__}: {error}"
            with lock:
                results[row["number"]] = {"fault": row["fault"], "outcome": outcome,
                                          "reason": why}
                print(f"  {'ok' if outcome == 'caught' else 'FAILED (' + outcome + ')'}: "
                      f"{row['number']}: {row['fault']} ({time.monotonic() - start:.0f} s)"
                      + (f": {why}" if why else ""), flush=True)

    threads = [threading.Thread(target=work_on, args=(index,)) for index in range(jobs)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if args.keep is None:
        shutil.rmtree(work, ignore_errors=True)
    if args.report:
        args.report.write_text(json.dumps(results, indent=1, sort_keys=True) + "\n",
                               encoding="utf-8")
    lost = [row["number"] for row in picked if row["number"] not in results]
    if lost:
        print(f"FAILED: rows chosen but never run: {lost}")
    failed = sorted(n for n, result in results.items() if result["outcome"] != "caught")
    print(f"faults: {len(results)} of the {len(picked)} rows chosen ended, "
          f"{len(results) - len(failed)} caught" + (f"; not as they say: {failed}" if failed else ""))
    return 0 if not failed and len(results) == len(picked) else 1


if __name__ == "__main__":
    sys.exit(main())
