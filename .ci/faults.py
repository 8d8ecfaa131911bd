#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

"""Makes each fault of tests/faults.toml alone, in a copy of the tree, and
runs the checks its row names: each of them must catch it. ROW is a row's
number (from 1) or words of its `fault`; with none (and no --changed), every
row runs. docs/testing.md tells the rest."""

import argparse
import collections
import concurrent.futures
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

# What CMake reads when it configures: a fault there may change a cached value.
CMAKE_INPUT = re.compile(r"(^|/)(CMakeLists\.txt|[^/]*\.cmake|CMakePresets\.json)$"
                         r"|^cmake/presets/[^/]*\.json$")
REQUIRED = ("fault", "file", "text", "replacement", "checks")
KEYS = {*REQUIRED, "expect", "diagnostic"}
# A configure, a build or a ctest run that takes longer has hung.
CHECK_TIME_LIMIT = 1200
# Each fuzz target runs this long, not its preset's minute: the inputs that
# reach the edges the rows break are in its committed corpus.
FUZZ_SECONDS = "10"
# CTest's JUnit file says "fail" for a test that timed out; its output says more.
TIMED_OUT = re.compile(r"Test +#\d+: (\S+) [ .]*\*\*\*Timeout")


def validated(row, number, outcome_allowed):
    """The row with its checks as (check, preset, regex); ValueError for what it may not say."""
    allowed = KEYS | {"outcome"} if outcome_allowed else KEYS
    if not isinstance(row, dict) or not set(row) <= allowed:
        raise ValueError(f"not a table of some of the keys {', '.join(sorted(KEYS))}")
    if missing := set(REQUIRED) - set(row):
        raise ValueError(f"no {', '.join(sorted(missing))}")
    for key in ("fault", "file", "text", "replacement", "diagnostic"):
        if key in row and not isinstance(row[key], str):
            raise ValueError(f"{key} is a string, not {row[key]!r}")
    if not row["text"] or row["text"] == row["replacement"]:
        raise ValueError("text is empty or the same as its replacement")
    listed = row["checks"] if isinstance(row["checks"], list) else []
    words = [check.split(None, 2) if isinstance(check, str) else [] for check in listed]
    if not words or any(len(each) != 3 or each[0] != "ctest" for each in words):
        raise ValueError(f"checks are one \"ctest PRESET REGEX\" or more, not {row['checks']!r}")
    expect = row.get("expect", "check-fails")
    if expect not in ("check-fails", "build-fails"):
        raise ValueError(f"expect is check-fails or build-fails, not {expect!r}")
    if (expect == "build-fails") != ("diagnostic" in row):
        raise ValueError("a build-fails row, and only one, names the diagnostic it expects")
    checks = [(check, preset, regex) for check, (_, preset, regex) in zip(listed, words)]
    return dict(row, number=number, expect=expect, parsed=checks)


def rows_of(text, outcome_allowed):
    """Every row, validated, or else with the reason it is refused."""
    table = []
    for number, row in enumerate(tomllib.loads(text).get("fault", []), 1):
        try:
            table.append(validated(row, number, outcome_allowed))
        except ValueError as error:
            fault = str(row.get("fault")) if isinstance(row, dict) else "?"
            table.append({"number": number, "fault": fault, "refused": f"row {number}: {error}"})
    return table


def git(cwd, *command, env=None, stdin=None):
    return subprocess.run(["git", *command], cwd=cwd, check=True, capture_output=True,
                          text=True, env=env, input=stdin).stdout


def changed_rows(root, table, rows, base):
    """The rows whose file differs from BASE (unstaged edits included), and
    those new or changed in the table since."""
    if not base:
        has_main = subprocess.run(["git", "rev-parse", "-q", "--verify", "origin/main"],
                                  cwd=root, capture_output=True, check=False).returncode == 0
        base = "origin/main" if has_main else "HEAD"
    files = set(git(root, "diff", "--name-only", "--no-renames", base, "--").splitlines())

    def said(row):
        return {key: row.get(key) for key in KEYS | {"outcome"}}

    try:
        old_table = git(root, "show", f"{base}:{table.relative_to(root).as_posix()}")
        before = [said(row) for row in rows_of(old_table, True)]
    except (ValueError, subprocess.CalledProcessError, tomllib.TOMLDecodeError):
        before = []
    return base, [row for row in rows if row.get("file") in files or said(row) not in before]


class Presets(dict):
    """The build and test presets of CMakePresets.json and what it includes."""

    def __init__(self, path):
        data = json.loads(path.read_text(encoding="utf-8"))
        for kind in ("buildPresets", "testPresets"):
            self.update({(kind, preset["name"]): preset for preset in data.get(kind, [])})
        for included in data.get("include", []):
            self.update(Presets(path.parent / included))

    def field(self, kind, name, key):
        """The preset's own KEY, or else the first its parents give."""
        if (preset := self.get((kind, name))) is None:
            raise ValueError(f"no {kind[:-7]} preset {name}")
        if key in preset:
            return preset[key]
        parents = preset.get("inherits", [])
        for parent in [parents] if isinstance(parents, str) else parents:
            if (value := self.field(kind, parent, key)) is not None:
                return value
        return None

    def of(self, name):
        """The configure preset and the configuration of a test preset."""
        configure = self.field("testPresets", name, "configurePreset")
        if self.field("buildPresets", name, "configurePreset") != configure:
            raise ValueError(f"the build preset {name} builds no {configure} tree")
        configuration = (self.field("testPresets", name, "configuration")
                         or self.field("buildPresets", name, "configuration"))
        return configure, configuration


def verdict_of(junit, named, status, said):
    """'failed', 'passed' or 'none' (no verdict), and why, from CTest's JUnit file:
    the tests named ran, one failed, and what else CTest ran (fixtures) passed."""
    if status not in (0, 8):
        return "none", f"ctest ended with {status}, not with its tests' results"
    if not named:
        return "none", "the check selects no test"
    try:
        cases = {case.get("name"): case for case in ElementTree.parse(junit).iter("testcase")}
    except (OSError, ElementTree.ParseError) as error:
        return "none", f"ctest wrote no results: {error}"
    timed_out = TIMED_OUT.findall(said)
    for name, case in cases.items():
        if name in timed_out:
            return "none", f"{name} timed out"
        if case.get("status") not in ("run", "fail"):
            skipped = case.find("skipped")
            why = case.get("status") if skipped is None else skipped.get("message")
            # A fixture that skips itself (a tool it needs is missing) is no
            # failure of the check's; a test the check names must run.
            if name not in named and why == "SKIP_REGULAR_EXPRESSION_MATCHED":
                continue
            return "none", f"{name} was not run: {why}"
        if name not in named and case.get("status") != "run":
            return "none", f"{name}, which the check does not name, failed"
    if missing := named - cases.keys():
        return "none", f"no result for {', '.join(sorted(missing))}"
    failed = sorted(name for name in named if cases[name].get("status") == "fail")
    return ("failed", f"{', '.join(failed)} failed") if failed else ("passed", "they pass")


def judged(row, check, kind, why):
    """What the check's result says of the row: None where it caught the
    fault, else the outcome and why."""
    if row["expect"] == "build-fails":
        if kind != "build-failed":
            return "not-caught", f"`{check}` builds with the fault"
        if not re.search(row["diagnostic"], why):
            return "broken", (f"`{check}`: its build fails, but without "
                              f"/{row['diagnostic']}/: {why[-2000:]}")
    elif kind != "failed":
        outcome = {"passed": "not-caught", "none": "no-verdict"}.get(kind, "broken")
        return outcome, f"`{check}`: {kind}: {why[-2000:]}"
    return None


def forget_configuration(binary):
    """What `cmake --fresh` removes, but the objects of the top directory's
    targets: the cache and what CMake found go, so that a fault in CMake's
    input is configured from nothing, and yet the next build recompiles and
    relinks only what the new configuration changes."""
    (binary / "CMakeCache.txt").unlink(missing_ok=True)
    for path in (binary / "CMakeFiles").glob("*"):
        if path.name.endswith(".dir"):
            continue
        if path.is_dir() and not path.is_symlink():
            shutil.rmtree(path)
        else:
            path.unlink()


def configure_inputs(binary):
    """The files of the source tree that the tree's last configure read, as
    CMake's file API says (its query is made before each configure), or
    None where it says nothing."""
    reply = binary / ".cmake" / "api" / "v1" / "reply"
    try:
        index = json.loads(max(reply.glob("index-*.json")).read_text(encoding="utf-8"))
        found = next(each for each in index["objects"] if each["kind"] == "cmakeFiles")
        inputs = json.loads((reply / found["jsonFile"]).read_text(encoding="utf-8"))["inputs"]
    except (OSError, ValueError, KeyError, StopIteration):
        return None
    return {each["path"] for each in inputs if not each.get("isExternal")}


class Worker:
    """A copy of the tree whose build trees serve its rows one after another."""

    def __init__(self, root, folder, files, cores, date):
        self.tree, self.junit, self.cores = folder, folder.with_suffix(".junit.xml"), cores
        self.env = dict(os.environ, CMAKE_BUILD_PARALLEL_LEVEL=str(cores),
                        COMPLEX_DEMO_FUZZ_SECONDS=FUZZ_SECONDS, CCACHE_BASEDIR=str(folder))
        self.presets_used = set()
        self.controls = {}
        self.reused = (folder / ".git").is_dir()
        # A kept copy's trees may have been configured with a fault (or by
        # hand): each configures afresh at its first use.
        self.stale = {tree.name for tree in (folder / "build").glob("*") if tree.is_dir()}
        if not self.reused:
            folder.mkdir(parents=True, exist_ok=True)
            git(folder, "init", "-q")
        # The copy's tracked files become the project's, as they are now.
        for name in set(git(folder, "ls-files", "-z").split("\0")) - set(files) - {""}:
            (folder / name).unlink(missing_ok=True)
        for name in files:
            source, copy = root / name, folder / name
            if copy.is_symlink() or source.is_symlink() or not copy.is_file() \
                    or copy.read_bytes() != source.read_bytes():
                copy.unlink(missing_ok=True)
                copy.parent.mkdir(parents=True, exist_ok=True)
                # Dated now, not as the source is: a kept tree built from a
                # fault's newer file must see this one as newer still.
                shutil.copy(source, copy, follow_symlinks=False)
        git(folder, "read-tree", "--empty")
        git(folder, "update-index", "--add", "-z", "--stdin", stdin="\0".join(files))
        # What reads git (the source archive, the commit's date) sees commits
        # dated as the project's own.
        self.git_env = dict(self.env, GIT_AUTHOR_DATE=date, GIT_COMMITTER_DATE=date)
        self.commit("the tree")
        self.base = git(folder, "rev-parse", "HEAD").strip()

    def commit(self, message):
        git(self.tree, "-c", "user.name=faults", "-c", "user.email=faults@invalid", "commit",
            "-q", "-a", "--allow-empty", "--no-verify", "-m", message, env=self.git_env)

    def run(self, command, log, limit=CHECK_TIME_LIMIT):
        """The command's exit status (None past the limit), its output logged."""
        with open(log, "a", encoding="utf-8") as out:
            out.write(f"$ {' '.join(command)}\n")
            out.flush()
            start = time.monotonic()
            process = subprocess.Popen(command, cwd=self.tree, env=self.env, stdout=out,
                                       stderr=subprocess.STDOUT, start_new_session=True)
            # Past the limit, the command and all it started are stopped.
            timer = threading.Timer(limit, os.killpg, (process.pid, signal.SIGKILL))
            timer.start()
            # wait4 gives the CPU time of the command and of all it waited
            # for: the log's figure that noise moves least.
            _, wait_status, usage = os.wait4(process.pid, 0)
            timer.cancel()
            process.returncode = os.waitstatus_to_exitcode(wait_status)
            seconds = time.monotonic() - start
            status = None if seconds >= limit else process.returncode
            out.write(f"(exit {status} after {seconds:.1f} s, "
                      f"{usage.ru_utime + usage.ru_stime:.1f} s of CPU)\n")
        return status

    def check(self, presets, preset, regex, log):
        """'failed', 'passed', 'build-failed' or 'none' (no verdict), and why."""
        configure, configuration = presets.of(preset)
        binary = self.tree / "build" / configure
        start = log.stat().st_size if log.exists() else 0
        if configure in self.stale or not (binary / "CMakeCache.txt").is_file():
            forget_configuration(binary)
            query = binary / ".cmake" / "api" / "v1" / "query"
            query.mkdir(parents=True, exist_ok=True)
            (query / "cmakeFiles-v1").touch()
            if self.run(["cmake", "--preset", configure], log) != 0:
                return "build-failed", log.read_text(errors="replace")[start:]
            self.stale.discard(configure)
        if self.run(["cmake", "--build", "--preset", preset], log) != 0:
            return "build-failed", log.read_text(errors="replace")[start:]
        # Coverage counts of an earlier run would add to this one's.
        for counts in binary.rglob("*.gcda"):
            counts.unlink()
        ctest = ["ctest", "--preset", preset, "-R", regex]
        if configuration:
            ctest += ["-C", configuration]
        listing = subprocess.run([*ctest, "-FA", ".*", "--show-only=json-v1"], cwd=self.tree,
                                 env=self.env, capture_output=True, text=True, check=False)
        if listing.returncode != 0:
            return "none", f"ctest cannot list its tests: {listing.stderr[-2000:]}"
        named = {test["name"] for test in json.loads(listing.stdout).get("tests", [])}
        self.junit.unlink(missing_ok=True)
        start = log.stat().st_size
        # A test with no time limit of its own gets this one, so that ctest
        # says it timed out before the runner has to stop ctest.
        status = self.run([*ctest, "-j", str(self.cores), "--timeout", str(CHECK_TIME_LIMIT),
                           "--output-junit", str(self.junit)], log, limit=CHECK_TIME_LIMIT + 120)
        return verdict_of(self.junit, named, status, log.read_text(errors="replace")[start:])

    def row(self, presets, row, log):
        """The row's outcome and what is wrong, if anything."""
        if "refused" in row:
            return "refused", row["refused"]
        git(self.tree, "reset", "-q", "--hard", self.base)
        path = self.tree / row["file"]
        if not path.resolve().is_relative_to(self.tree.resolve()):
            return "refused", f"{row['file']} is outside the tree"
        if not path.is_file():
            return "broken", f"{row['file']} is not in the tree"
        text = path.read_bytes().decode("utf-8")
        if (count := text.count(row["text"])) != 1:
            return "broken", f"its text occurs {count} times in {row['file']}"
        # A fault in what CMake reads: every tree its checks use configures
        # afresh for the control and again for the fault. A script that no
        # configure of these trees read (one a test or CPack runs) is not:
        # a tree's own account of what it read counts once it is configured
        # from the committed tree.
        trees = {presets.of(preset)[0] for _, preset, _ in row["parsed"]}

        def cmake_input():
            if not CMAKE_INPUT.search(row["file"]):
                return False
            if row["file"].endswith(".json"):
                return True
            read = [None if tree in self.stale else configure_inputs(self.tree / "build" / tree)
                    for tree in trees]
            return any(inputs is None or row["file"] in inputs for inputs in read)

        forced = cmake_input()
        if forced:
            self.stale |= trees
        # Each check passes without the fault first: one that fails anyway
        # proves nothing by failing with it.
        for check, preset, regex in row["parsed"]:
            if forced or check not in self.controls:
                self.controls[check] = self.check(presets, preset, regex, log)
            kind, why = self.controls[check]
            if kind != "passed":
                why = f"`{check}` does not pass without the fault: {kind}: {why[-2000:]}"
                return "broken", why
        # Each tree is now configured from the committed tree.
        reads = cmake_input()
        path.write_bytes(text.replace(row["text"], row["replacement"]).encode("utf-8"))
        self.commit(f"fault {row['number']}: {row['fault']}")
        if reads:
            self.stale |= trees
        verdicts = [judged(row, check, *self.check(presets, preset, regex, log))
                    for check, preset, regex in row["parsed"]]
        problems = [verdict for verdict in verdicts if verdict]
        if reads:
            # Any tree may have been configured from the fault (a preset's
            # binaryDir, a toolchain): each configures afresh at its next use.
            self.stale |= trees | {tree.name for tree in (self.tree / "build").glob("*")}
            self.controls.clear()
        for outcome in ("broken", "no-verdict", "not-caught"):
            if any(kind == outcome for kind, _ in problems):
                return outcome, "; ".join(why for _, why in problems)
        return "caught", None


def chosen(args, rows, root, table):
    """The rows the arguments name, each once, in the order named."""
    words = args.rows if args.rows or args.changed else [str(row["number"]) for row in rows]
    picked = []
    for word in words:
        found = [row for row in rows if str(row["number"]) == word
                 or (not word.isdigit() and word.lower() in row["fault"].lower())]
        if not found:
            raise ValueError(f"no row is {word!r}")
        picked += [row for row in found if row not in picked]
    if args.changed:
        base, changed = changed_rows(root, table, rows, args.base)
        print(f"faults: {len(changed)} rows of what changed since {base}", flush=True)
        picked += [row for row in changed if row not in picked]
    return picked


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("rows", nargs="*", metavar="ROW")
    parser.add_argument("--jobs", type=int, default=0,
                        help="worker copies side by side (default: one a core, two at least)")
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
        picked = chosen(args, rows, root, table)
        presets = Presets(root / "CMakePresets.json")
        for row in picked:
            for _, preset, _ in row.get("parsed", []):
                presets.of(preset)
        files = [name for name in git(root, "ls-files", "-z").split("\0") if name]
        date = git(root, "log", "-1", "--format=%cI").strip()
    except (OSError, ValueError, tomllib.TOMLDecodeError, subprocess.CalledProcessError) as error:
        print(f"FAILED: {table}: {error}")
        return 1
    if not picked:
        print("faults: no row chosen")
        return 0
    # The cores given (CMAKE_BUILD_PARALLEL_LEVEL, else all), shared out.
    cores = int(os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or len(os.sched_getaffinity(0)))
    jobs = max(1, min(len(picked), args.jobs or max(2, len(os.sched_getaffinity(0)))))
    work = (args.keep or pathlib.Path(tempfile.mkdtemp(prefix="faults-"))).resolve()
    pending, workers, results, lock = list(picked), [], {}, threading.Lock()
    presets_built = set()

    def presets_of(row):
        return {preset for _, preset, _ in row.get("parsed", [])}

    def next_row(worker):
        # A row of the presets this worker has built; else one that no worker
        # has begun; else one of the preset with the most rows left for each
        # worker that builds it, among those a worker has ended a row of
        # first (the compiler cache then holds their tree). Each tree is so
        # built in as few copies as keep every worker busy; the first in the
        # table among equals.
        with lock:
            if not pending:
                return None
            left = collections.Counter(p for row in pending for p in presets_of(row))
            users = collections.Counter(p for other in workers for p in other.presets_used)

            def priority(row):
                mine = presets_of(row) <= worker.presets_used
                untouched = not any(users[preset] for preset in presets_of(row))
                built = presets_of(row) <= presets_built
                share = min((left[p] / (users[p] + 1) for p in presets_of(row)), default=0)
                return mine, untouched, built, share

            row = max(pending, key=priority)
            pending.remove(row)
            worker.presets_used |= presets_of(row)
            return row

    def work_on(index):
        try:
            # Each copy's path holds a space and a quote, as a clone's may:
            # every check runs there.
            worker = Worker(root, work / f"worker {index}'s copy", files, max(1, cores // jobs),
                            date)
            print(f"faults: worker {index} {'reused' if worker.reused else 'made'}", flush=True)
        except (OSError, subprocess.CalledProcessError) as error:
            print(f"FAILED: worker {index}: no copy of the tree: {error}", flush=True)
            return
        with lock:
            workers.append(worker)
        while (row := next_row(worker)) is not None:
            log, start = work / f"row-{row['number']}.log", time.monotonic()
            log.unlink(missing_ok=True)
            try:
                outcome, why = worker.row(presets, row, log)
            except Exception as error:  # pylint: disable=broad-except
                outcome, why = "error", f"{type(error).__name__}: {error}"
            results[row["number"]] = {"fault": row["fault"], "outcome": outcome, "reason": why}
            with lock:
                presets_built.update(presets_of(row))
            said = "ok" if outcome == "caught" else f"FAILED ({outcome})"
            print(f"  {said}: {row['number']}: {row['fault']} "
                  f"({time.monotonic() - start:.0f} s)" + (f": {why}" if why else ""), flush=True)

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        list(pool.map(work_on, range(jobs)))
    if args.keep is None:
        shutil.rmtree(work, ignore_errors=True)
    if args.report:
        args.report.write_text(json.dumps(results, indent=1, sort_keys=True) + "\n",
                               encoding="utf-8")
    # A row no worker ran (no copy could be made) fails the run as well.
    if lost := [row["number"] for row in picked if row["number"] not in results]:
        print(f"FAILED: rows chosen but never run: {lost}")
    failed = sorted(n for n, result in results.items() if result["outcome"] != "caught")
    summary = f"faults: {len(results)} of the {len(picked)} rows chosen ended, "
    summary += f"{len(results) - len(failed)} caught"
    print(summary + (f"; not as they say: {failed}" if failed else ""))
    return 0 if not failed and not lost else 1


if __name__ == "__main__":
    sys.exit(main())
