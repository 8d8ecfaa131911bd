#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

"""Makes each fault of tests/faults.toml alone and runs the checks its row
names: each of them must catch it.

  .ci/faults.py [--jobs N] [--keep DIR] [--root DIR] [--table FILE]
                [--changed [--base REF]] [--report FILE] [ROW...]

ROW is a row's number (from 1, in the order of the file) or words of its
`fault`; with none, every row runs. --changed runs the rows whose `file`
differs between the working tree and REF (by default origin/main where
there is one, else HEAD), and the rows that are new or changed in the table
since REF; it adds to the ROWs named.

A check catches its row only by CTest's own account of each test (its JUnit
file): the tests the check names ran, and at least one of them failed.
Fixture tests (FIXTURES_SETUP or FIXTURES_CLEANUP) that CTest adds for the
tests a check names are never among them; a fixture test counts only where
the check's own selection names it. A test that timed out or was not run (skipped, or its fixture
failed), no test selected, or ctest ending otherwise than with its tests'
results, is no verdict, and fails the row. Before its fault is made, each
check of a row must pass on the tree without it, in the same worker (once
a worker and check); one that does not, or a build-fails row whose regex
selects no test there, is a broken row. A row whose text no longer occurs
exactly once in its file is broken too. Any error while a row runs fails
that row with the error, and the run fails unless every row chosen ends.

Checks:
  ctest PRESET REGEX   the test preset's tree configured and built, then
                       ctest --preset PRESET -R REGEX
  gate ID...           the CI project (.ci/CMakeLists.txt) configured into
                       build/ci once, then
                       ctest --test-dir build/ci -R '^(ID|ID...)$'
                       whose fixtures build the trees the gates read

Rows run side by side, in N worker copies of the tree (its files that git
tracks, as they are now), each a git repository whose HEAD is that tree,
then the fault committed over it while the row runs, so that what reads git
(git archive HEAD, git log) sees the fault. Each copy keeps its build trees
from row to row, so a row costs an incremental build. --keep DIR keeps the
copies in DIR for the next run, instead of a scratch folder removed at the
end. Each fuzz target runs for FUZZ_SECONDS there, not its preset's minute:
the inputs that reach the edges the rows break are in its corpus. --root and --table point the runner at another project and table (its
self-test); --report writes each row's outcome as JSON, and lets rows carry
the `outcome` they expect, which only the self-test reads.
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

# A fault in what CMake reads may change a cached value (an option's
# default, a check's result), which an existing cache would keep.
CMAKE_INPUT = re.compile(r"(^|/)(CMakeLists\.txt|CMakePresets\.json|[^/]*\.cmake)$")
KEYS = {"fault", "file", "text", "replacement", "checks", "expect"}
EXPECTS = ("check-fails", "build-fails")
OUTCOMES = ("caught", "not-caught", "broken", "no-verdict", "error")
# ctest's status when every test passed, and when some did not.
CTEST_RAN = (0, 8)
# Programs that run a test's script, which may read anything of its tree.
SCRIPT_RUNNERS = {"cmake", "ctest", "cpack", "python3", "python", "bash", "sh", "gdb",
                  "valgrind", "strace"}
# How long each fuzz target runs for a check (see Worker).
FUZZ_SECONDS = "10"
# A check that runs longer than this has hung: no verdict.
CHECK_TIME_LIMIT = 3 * 3600
TIMED_OUT = re.compile(r"Test +#\d+: (\S+)[ .]*\*\*\*Timeout")
# The Windows tests run in one Wine session: a fixture that starts one
# server for them and, after them, waits out an idle server's time to prove
# that it did not end by itself. Where a check pulls the session in without
# naming it, the runner starts it alone first and leaves out that wait:
# after the check it asks whether the server is still there (wineserver
# -k0, which ends nothing), and a check whose server went away under it
# then has no verdict, as it would with the fixture. The session then
# serves the worker's next checks, which start none of their own, and ends
# with the worker.
SESSION = "wine_session"


def run(command, cwd, log, env=None, limit=None):
    """Runs the command, its output appended to the log; its exit status,
    or None if it ran past the limit (its process group is then killed)."""
    with open(log, "a", encoding="utf-8") as out:
        out.write(f"$ {' '.join(command)}\n")
        out.flush()
        start = time.monotonic()
        process = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT,
                                   env=env, start_new_session=True)
        try:
            status = process.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            out.write(f"(killed after {limit} s)\n")
            return None
        # What each step costs, for whoever makes a row cheaper.
        out.write(f"(exit {status} after {time.monotonic() - start:.1f} s)\n")
        return status


def tracked_files(root):
    listing = subprocess.run(["git", "ls-files", "-z"], cwd=root, check=True,
                             capture_output=True).stdout.decode()
    return [name for name in listing.split("\0") if name]


def parse_check(check):
    """('ctest', preset, regex) or ('gate', [ids]); ValueError if neither."""
    if not isinstance(check, str):
        raise ValueError(f"a check is a string, not {check!r}")
    words = check.split(None, 2)
    if len(words) == 3 and words[0] == "ctest":
        return ("ctest", words[1], words[2])
    if len(words) >= 2 and words[0] == "gate":
        return ("gate", check.split()[1:])
    raise ValueError(f"not a check: {check!r}")


def validated(row, number, outcomes):
    """The row, its checks parsed; ValueError for what the header refuses."""
    if not isinstance(row, dict):
        raise ValueError(f"row {number}: not a table")
    allowed = KEYS | ({"outcome"} if outcomes else set())
    unknown = set(row) - allowed
    if unknown:
        raise ValueError(f"row {number}: unknown key {', '.join(sorted(unknown))}")
    missing = {"fault", "file", "text", "replacement", "checks"} - row.keys()
    if missing:
        raise ValueError(f"row {number}: no {', '.join(sorted(missing))}")
    for key in ("fault", "file", "text", "replacement"):
        if not isinstance(row[key], str):
            raise ValueError(f"row {number}: {key} is a string, not {row[key]!r}")
    if not row["text"]:
        raise ValueError(f"row {number}: text is empty")
    if row["text"] == row["replacement"]:
        raise ValueError(f"row {number}: the replacement is the text")
    path = pathlib.PurePosixPath(row["file"])
    if path.is_absolute() or ".." in path.parts or not path.parts:
        raise ValueError(f"row {number}: file is a path in the tree, not {row['file']!r}")
    if not isinstance(row["checks"], list) or not row["checks"]:
        raise ValueError(f"row {number}: checks is a list of one check or more")
    parsed = []
    for check in row["checks"]:
        try:
            parsed.append(parse_check(check))
        except ValueError as error:
            raise ValueError(f"row {number}: {error}") from None
    expect = row.get("expect", "check-fails")
    if expect not in EXPECTS:
        raise ValueError(f"row {number}: expect is {' or '.join(EXPECTS)}, not {expect!r}")
    if expect == "build-fails" and any(kind != "ctest" for kind, *_ in parsed):
        raise ValueError(f"row {number}: a build-fails row's checks are ctest checks")
    if "outcome" in row and row["outcome"] not in OUTCOMES:
        raise ValueError(f"row {number}: outcome is one of {', '.join(OUTCOMES)}")
    return dict(row, number=number, parsed=parsed, expect=expect)


def rows_of(text, outcomes=False):
    data = tomllib.loads(text)
    unknown = set(data) - {"fault"}
    if unknown:
        raise ValueError(f"unknown table {', '.join(sorted(unknown))}")
    rows = data.get("fault", [])
    if not isinstance(rows, list):
        raise ValueError("fault is an array of tables ([[fault]])")
    return [validated(row, number, outcomes) for number, row in enumerate(rows, 1)]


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


def git_out(root, *command):
    return subprocess.run(["git", *command], cwd=root, check=True, capture_output=True,
                          text=True).stdout


def changed_rows(root, table, rows, base):
    """The rows whose file differs from BASE in the working tree, and those
    new or changed in the table since BASE."""
    if base is None:
        has_main = subprocess.run(["git", "rev-parse", "--verify", "-q", "origin/main"],
                                  cwd=root, capture_output=True, check=False).returncode == 0
        base = "origin/main" if has_main else "HEAD"
    files = set(git_out(root, "diff", "--name-only", "--no-renames", base, "--").split("\n"))
    files.discard("")
    key = lambda row: {name: row[name] for name in KEYS if name in row}
    try:
        name = table.resolve().relative_to(root.resolve()).as_posix()
        before = [key(row) for row in rows_of(git_out(root, "show", f"{base}:{name}"),
                                              outcomes=True)]
    except (ValueError, subprocess.CalledProcessError, tomllib.TOMLDecodeError):
        before = []
    return base, [row for row in rows if row["file"] in files or key(row) not in before]


class Presets:
    """The configure and build presets behind each test preset."""

    def __init__(self, root):
        self.tests = {}
        self.builds = []
        self.read(root / "CMakePresets.json")

    def read(self, path):
        """Reads a presets file and the files its "include" names, relative to it."""
        data = json.loads(path.read_text(encoding="utf-8"))
        self.tests.update({preset["name"]: preset for preset in data.get("testPresets", [])})
        self.builds += data.get("buildPresets", [])
        for included in data.get("include", []):
            self.read(path.parent / included)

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


class Verdict:
    """What a check said: 'failed' (it catches), 'passed', 'build-failed',
    or 'none' (no verdict), with the reason."""

    def __init__(self, kind, reason="", named=()):
        self.kind, self.reason, self.named = kind, reason, set(named)


def verdict_of(listing, explicit, junit, status, said):
    """The verdict of one ctest run, from its --show-only=json-v1 listing,
    the names its selection gives without the fixtures CTest adds to them,
    its JUnit file, its exit status and what it printed."""
    if status is None:
        return Verdict("none", "ctest ran past its time and was stopped")
    if status not in CTEST_RAN:
        return Verdict("none", f"ctest ended with status {status}, not its tests' results")
    fixtures = {test["name"] for test in listing.get("tests", [])
                if any(prop.get("name") in ("FIXTURES_SETUP", "FIXTURES_CLEANUP")
                       for prop in test.get("properties", []))}
    named = [test["name"] for test in listing.get("tests", [])
             if test["name"] not in fixtures or test["name"] in explicit]
    if not named:
        return Verdict("none", "it selects no test (but fixtures)" if fixtures
                       else "it selects no test")
    try:
        cases = {case.get("name"): case for case in ElementTree.parse(junit).iter("testcase")}
    except (OSError, ElementTree.ParseError) as error:
        return Verdict("none", f"ctest wrote no results: {error}")
    timed_out = set(TIMED_OUT.findall(said))
    failed = []
    for name in named:
        case = cases.get(name)
        if case is None:
            return Verdict("none", f"{name} has no result")
        if name in timed_out:
            return Verdict("none", f"{name} timed out")
        if case.get("status") == "notrun":
            skipped = case.find("skipped")
            why = skipped.get("message", "") if skipped is not None else ""
            return Verdict("none", f"{name} was not run ({why or 'no reason given'})")
        if case.get("status") == "fail":
            failed.append(name)
        elif case.get("status") != "run":
            return Verdict("none", f"{name}: status {case.get('status')!r}")
    if failed:
        return Verdict("failed", f"{', '.join(failed)} failed", named)
    return Verdict("passed", f"{', '.join(named)} passed", named)


def session_of(listing, explicit):
    """The name of the Wine session's setup test and the settings its
    command gives (WINESERVER, PREFIX), where the listing pulls the session
    in without the selection naming it; else None."""
    for test in listing.get("tests", []):
        properties = {prop.get("name"): prop.get("value") for prop in test.get("properties", [])}
        setup = properties.get("FIXTURES_SETUP") or []
        setup = [setup] if isinstance(setup, str) else setup
        if SESSION in setup and test["name"] not in explicit:
            words = [word.removeprefix("-D ") for word in test.get("command", [])]
            settings = dict(word.split("=", 1) for word in words
                            if re.match(r"^[A-Z]+=", word))
            if "WINESERVER" in settings and "PREFIX" in settings:
                return test["name"], settings
    return None


class Worker:
    """A copy of the tree, with the build trees its rows made."""

    def __init__(self, root, folder, files, cores):
        self.tree = folder
        # Each fuzz target runs for a few seconds, not the fuzz preset's
        # minute: the inputs that reach the edges the rows break are in its
        # committed corpus, so a fuzzer that catches a row does so at once. A
        # compiler cache, where the run uses one, counts paths from this
        # copy's root, so that the copies share what they compile.
        self.env = dict(os.environ, CMAKE_BUILD_PARALLEL_LEVEL=str(cores),
                        COMPLEX_DEMO_FUZZ_SECONDS=FUZZ_SECONDS, CCACHE_BASEDIR=str(folder))
        self.used = set()
        # Each check's result on the tree without a fault.
        self.controls = {}
        # The Wine sessions this worker started, by prefix: their servers.
        self.sessions = {}
        # The test presets whose trees this worker has built whole.
        self.whole = set()
        self.junit = folder.parent / f"{folder.name}.junit.xml"
        fresh = not (folder / ".git").is_dir()
        for name in files:
            source, copy = root / name, folder / name
            if source.is_symlink() or not source.is_file():
                continue
            data = source.read_bytes()
            if not copy.is_file() or copy.read_bytes() != data:
                copy.parent.mkdir(parents=True, exist_ok=True)
                copy.write_bytes(data)
                shutil.copymode(source, copy)
        # The gates read the tree through git (its files, its commit's date).
        date = git_out(root, "log", "-1", "--format=%cI").strip()
        self.git_env = dict(os.environ, GIT_AUTHOR_DATE=date, GIT_COMMITTER_DATE=date)
        self.git = ["git", "-c", "user.name=faults", "-c", "user.email=faults@invalid"]
        if fresh:
            subprocess.run(["git", "init", "-q"], cwd=folder, check=True)
        subprocess.run(["git", "add", "-A"], cwd=folder, check=True)
        self.commit("tree")
        self.base = git_out(folder, "rev-parse", "HEAD").strip()

    def session_live(self, settings, log):
        """Whether the Wine session this worker started in the prefix is
        still there: its server, asked by wineserver -k0."""
        prefix, server = settings["PREFIX"], settings["WINESERVER"]
        if prefix not in self.sessions:
            return False
        if run([server, "-k0"], self.tree, log, dict(self.env, WINEPREFIX=prefix)) == 0:
            return True
        del self.sessions[prefix]
        return False

    def end_sessions(self):
        """Ends the Wine sessions the worker started, when it has no row left."""
        for prefix, server in self.sessions.items():
            wine = dict(self.env, WINEPREFIX=prefix)
            subprocess.run([server, "-k"], env=wine, check=False, capture_output=True)
            subprocess.run([server, "-w"], env=wine, check=False, capture_output=True)
        self.sessions.clear()

    def commit(self, message):
        subprocess.run(self.git + ["commit", "-q", "-a", "--allow-empty", "-m", message],
                       cwd=self.tree, check=True, env=self.git_env, capture_output=True)

    def snapshot_trees(self):
        """Copies of the build trees, before a fault in what CMake reads:
        such a fault may change every compile command, and putting a copy
        back after the row costs less than building the tree again. The
        Windows tree is left out: its Wine prefixes are most of it, and its
        faults of this kind change no compile command."""
        store = self.tree.parent / f"{self.tree.name}.snapshots"
        shutil.rmtree(store, ignore_errors=True)
        copies = {}
        for tree in sorted((self.tree / "build").glob("*/CMakeCache.txt")):
            tree = tree.parent
            if (tree / "wine").is_dir():
                continue
            copies[tree] = store / tree.name
            shutil.copytree(tree, copies[tree], symlinks=True)
        return copies

    @staticmethod
    def restore_trees(copies):
        """Puts back each tree as it was before the fault."""
        for tree, copy in copies.items():
            shutil.rmtree(tree, ignore_errors=True)
            copy.replace(tree)

    def set_caches_aside(self):
        """Moves each build tree's CMake cache aside, before a fault in what
        CMake reads, so that a tree the fault's checks configure starts from
        none; gives where each went."""
        kept = {}
        for cache in (self.tree / "build").rglob("CMakeCache.txt"):
            kept[cache] = cache.with_name("CMakeCache.txt.kept")
            cache.replace(kept[cache])
        return kept

    def bring_caches_back(self, kept):
        """After the fault: the caches made with it are dropped, and each tree
        gets its own cache back, made without it. One that was configured
        with the fault has its cache's time renewed, so that its next build
        configures it again, from that cache: quicker than from none."""
        for cache in (self.tree / "build").rglob("CMakeCache.txt"):
            if cache not in kept:
                cache.unlink()
        for cache, aside in kept.items():
            reconfigured = cache.exists()
            if not aside.exists():
                # The tree was removed while the row ran (a gate that makes
                # it afresh each time): what is there now was made with the
                # fault.
                cache.unlink(missing_ok=True)
                continue
            aside.replace(cache)
            if reconfigured:
                cache.touch()

    def built(self, presets, preset, log, targets=()):
        """Whether the test preset's tree is configured and built: the
        targets given, or else all of it."""
        configure, build = presets.configure_of(preset), presets.build_of(preset)
        if not (self.tree / "build" / configure / "CMakeCache.txt").is_file():
            if run(["cmake", "--preset", configure], self.tree, log, self.env) != 0:
                return False
        chosen = ["--target", *targets] if targets else []
        return run(["cmake", "--build", "--preset", build, *chosen], self.tree, log,
                   self.env) == 0

    def targets(self, presets, preset, regex):
        """What the tests the regex selects run, as the build's own outputs,
        where each of them runs a program of this tree's (a test program):
        then a row rebuilds those, the program among them, and not every test
        program that links what it changed. Nothing (the whole tree) where
        any runs something else (a script, an emulator), which may read any
        of the tree, or where the tree has not been built whole yet."""
        tree = self.tree / "build" / presets.configure_of(preset)
        if not (tree / ".ninja_log").is_file() or preset not in self.whole:
            return ()
        listing = subprocess.run(["ctest", "--preset", preset, "-R", regex, "--show-only=json-v1"],
                                 cwd=self.tree, env=self.env, capture_output=True, text=True,
                                 check=False)
        try:
            tests = json.loads(listing.stdout).get("tests", []) if listing.returncode == 0 else []
        except json.JSONDecodeError:
            tests = []
        outputs = {"complex-demo"}
        for test in tests:
            if any(prop.get("name") in ("FIXTURES_SETUP", "FIXTURES_CLEANUP")
                   for prop in test.get("properties", [])):
                continue  # the fixtures CTest adds: what the whole build made
            program = self.program_of(test.get("command") or [], tree)
            if program is None:
                return ()
            outputs.add(program.relative_to(tree).as_posix())
        return tuple(sorted(outputs)) if len(outputs) > 1 else ()

    @staticmethod
    def program_of(command, tree):
        """The program of TREE a test's command runs, itself or through an
        emulator (qemu-user, Wine, Node.js: the first word that is a file of
        the tree); None for a script of CMake's or another tool's, or a
        command that names no such file."""
        if not command or pathlib.Path(command[0]).name in SCRIPT_RUNNERS:
            return None
        for word in command:
            path = pathlib.Path(word)
            if path.is_absolute() and tree in path.parents and path.is_file():
                return path
        return None

    def ctest_run(self, selection, log):
        """Runs ctest with the selection given (its preset or test folder and
        -R), and gives the verdict from CTest's own account of each test."""
        def listed(*options):
            listing = subprocess.run(["ctest", *selection, *options, "--show-only=json-v1"],
                                     cwd=self.tree, env=self.env, capture_output=True, text=True,
                                     check=False)
            try:
                return (json.loads(listing.stdout) if listing.returncode == 0 else None), listing
            except json.JSONDecodeError:
                return None, listing
        tests, listing = listed()
        # What the selection names itself: fixtures named by it count.
        alone, _ = listed("-FA", ".*")
        explicit = {test["name"] for test in (alone or {}).get("tests", [])}
        session = session_of(tests, explicit) if tests else None
        if session and not self.session_live(session[1], log):
            base = selection[:selection.index("-R")]
            if run(["ctest", *base, "-R", f"^{re.escape(session[0])}$"], self.tree, log,
                   self.env) != 0:
                return Verdict("none", "the Wine session does not start")
            self.sessions[session[1]["PREFIX"]] = session[1]["WINESERVER"]
        if session:
            selection = [*selection, "-FA", f"^{SESSION}$"]
            tests, listing = listed()
        if tests is None:
            # A test program that cannot start: ctest fails before it runs
            # the check, which then shows nothing.
            with open(log, "a", encoding="utf-8") as out:
                out.write(listing.stdout[-4000:] + listing.stderr[-4000:])
            return Verdict("none", f"ctest {' '.join(selection)} cannot list its tests")
        self.junit.unlink(missing_ok=True)
        start = log.stat().st_size if log.exists() else 0
        status = run(["ctest", *selection, "--output-junit", str(self.junit)], self.tree, log,
                     self.env, CHECK_TIME_LIMIT)
        with open(log, "rb") as output:
            output.seek(start)
            said = output.read().decode(errors="replace")
        if session and not self.session_live(session[1], log):
            return Verdict("none", "the Wine session's server ended before the check did")
        return verdict_of(tests, explicit, self.junit, status, said)

    def ctest(self, presets, preset, regex, log):
        targets = self.targets(presets, preset, regex)
        if not self.built(presets, preset, log, targets):
            return Verdict("build-failed", f"the {preset} tree does not build")
        if not targets:
            self.whole.add(preset)
        # A tree whose tests run under Wine lists its GoogleTest tests through
        # Wine before any session starts. Wine's server and services, up
        # already, keep a listing from starting its own, which would hold
        # CTest's pipe until they end (and could end just as the next
        # listing meets them).
        prefix = self.tree / "build" / presets.configure_of(preset) / "wine"
        wineserver, wine = shutil.which("wineserver"), shutil.which("wine")
        if prefix.is_dir() and wineserver and wine:
            settings = dict(self.env, WINEPREFIX=str(prefix), WINEDEBUG="-all")
            run([wineserver, "-p120"], self.tree, log, settings)
            run([wine, "wineboot"], self.tree, log, settings)
        # Coverage counts left by an earlier row's runs would add to this one's.
        for counts in (self.tree / "build" / presets.configure_of(preset)).rglob("*.gcda"):
            counts.unlink()
        return self.ctest_run(["--preset", preset, "-R", regex], log)

    def gate(self, ids, log):
        ci = self.tree / "build" / "ci"
        if not (ci / "CMakeCache.txt").is_file():
            if run(["cmake", "-S", ".ci", "-B", "build/ci"], self.tree, log, self.env) != 0:
                return Verdict("none", "the CI project (.ci/CMakeLists.txt) does not configure")
        regex = "^(" + "|".join(re.escape(gate) for gate in ids) + ")$"
        verdict = self.ctest_run(["--test-dir", "build/ci", "-R", regex], log)
        missing = set(ids) - verdict.named
        if verdict.kind in ("failed", "passed") and missing:
            return Verdict("none", f"no gate has the ID {', '.join(sorted(missing))}")
        return verdict

    def check(self, presets, parsed, log):
        if parsed[0] == "ctest":
            return self.ctest(presets, parsed[1], parsed[2], log)
        return self.gate(parsed[1], log)

    def control(self, presets, check, parsed, log):
        """None if the check passes without the fault, or why it does not."""
        if check not in self.controls:
            with open(log, "a", encoding="utf-8") as out:
                out.write(f"== control: `{check}` without the fault\n")
            verdict = self.check(presets, parsed, log)
            self.controls[check] = None if verdict.kind == "passed" else (
                f"`{check}` does not pass without the fault: "
                + ("it fails: " if verdict.kind == "failed" else "") + verdict.reason)
        return self.controls[check]

    def row(self, presets, row, log):
        """The row's outcome (one of OUTCOMES) and what is wrong, if any."""
        path = self.tree / row["file"]
        if not path.is_file():
            return "broken", f"{row['file']} is not in the tree"
        original = path.read_bytes()
        text = original.decode("utf-8")
        count = text.count(row["text"])
        if count != 1:
            return "broken", f"no longer applies: its text occurs {count} times in {row['file']}"
        broken = [problem for check, parsed in zip(row["checks"], row["parsed"])
                  if (problem := self.control(presets, check, parsed, log))]
        if broken:
            return "broken", "; ".join(broken)
        configured_by_cmake = bool(CMAKE_INPUT.search(row["file"]))
        problems = {outcome: [] for outcome in OUTCOMES}
        kept, copies = {}, {}
        try:
            if configured_by_cmake:
                copies = self.snapshot_trees()
            path.write_bytes(text.replace(row["text"], row["replacement"]).encode("utf-8"))
            self.commit(f"fault {row['number']}: {row['fault']}")
            if configured_by_cmake:
                kept = self.set_caches_aside()
            with open(log, "a", encoding="utf-8") as out:
                out.write(f"== with the fault, committed\n")
            for check, parsed in zip(row["checks"], row["parsed"]):
                verdict = self.check(presets, parsed, log)
                if verdict.kind == "build-failed":
                    if row["expect"] != "build-fails":
                        problems["broken"].append(
                            f"`{check}`: the fault breaks the build (a broken row, unless it "
                            "says expect = \"build-fails\")")
                elif row["expect"] == "build-fails":
                    problems["not-caught"].append(
                        f"`{check}` builds with the fault, which the row says breaks the build")
                elif verdict.kind == "passed":
                    problems["not-caught"].append(f"`{check}` passes with the fault: "
                                                  f"{verdict.reason}")
                elif verdict.kind == "none":
                    problems["no-verdict"].append(f"`{check}`: no verdict: {verdict.reason}")
        finally:
            path.write_bytes(original)
            subprocess.run(["git", "reset", "-q", self.base], cwd=self.tree, check=True)
            if configured_by_cmake:
                self.bring_caches_back(kept)
                self.restore_trees(copies)
        for outcome in ("broken", "no-verdict", "not-caught"):
            if problems[outcome]:
                return outcome, "; ".join(sum(problems.values(), []))
        return "caught", None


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
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent,
                        help="the project's tree (default: this runner's)")
    parser.add_argument("--table", type=pathlib.Path,
                        help="the fault table (default: ROOT/tests/faults.toml)")
    parser.add_argument("--changed", action="store_true",
                        help="the rows of the files changed since BASE, and rows new since")
    parser.add_argument("--base", help="what --changed compares with (default: origin/main "
                        "if there is one, else HEAD)")
    parser.add_argument("--report", type=pathlib.Path,
                        help="write each row's outcome here, as JSON")
    arguments = parser.parse_args()
    root = arguments.root.resolve()
    table = (arguments.table or root / "tests" / "faults.toml").resolve()
    try:
        rows = rows_of(table.read_text(encoding="utf-8"), outcomes=arguments.report is not None)
        picked = chosen(rows, arguments.rows) if arguments.rows or not arguments.changed else []
        if arguments.changed:
            base, changed = changed_rows(root, table, rows, arguments.base)
            print(f"faults: {len(changed)} rows of what changed since {base}", flush=True)
            picked += [row for row in changed if row not in picked]
        rows = picked
        presets = Presets(root)
        for row in rows:
            for parsed in row["parsed"]:
                if parsed[0] == "ctest":
                    presets.build_of(parsed[1])
    except (OSError, ValueError, tomllib.TOMLDecodeError, subprocess.CalledProcessError) as error:
        print(f"FAILED: {table}: {error}")
        return 1
    if not rows:
        print("faults: no row chosen")
        return 0
    cores = len(os.sched_getaffinity(0))
    # Two at least: while one configures, links or runs its tests, the other
    # builds.
    jobs = max(1, min(len(rows), arguments.jobs or max(2, cores // 2)))
    work = arguments.keep or pathlib.Path(tempfile.mkdtemp(prefix="faults-"))
    work = work.resolve()
    files = tracked_files(root)
    pending = list(rows)
    lock = threading.Lock()
    results = {}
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

    def finish(row, outcome, problem, log, seconds):
        with lock:
            results[row["number"]] = {"fault": row["fault"], "outcome": outcome,
                                      "reason": problem, "seconds": round(seconds)}
            if outcome == "caught":
                print(f"  ok: {row['number']}: {row['fault']} ({seconds:.0f} s)", flush=True)
                return
            print(f"  FAILED ({outcome}): {row['number']}: {row['fault']} ({seconds:.0f} s): "
                  f"{problem}")
            lines = log.read_text(errors="replace").splitlines() if log.exists() else []
            print("\n".join(f"    | {line}" for line in lines[-30:]), flush=True)

    def work_on(index):
        try:
            worker = Worker(root, work / f"worker-{index}", files, max(1, cores // jobs))
        except Exception as error:  # pylint: disable=broad-except
            with lock:
                print(f"  FAILED: worker {index}: no copy of the tree: {error!r}", flush=True)
            return
        with lock:
            workers.append(worker)
        while (row := next_row(worker)) is not None:
            log = work / f"row-{row['number']}.log"
            start = time.monotonic()
            try:
                log.unlink(missing_ok=True)
                outcome, problem = worker.row(presets, row, log)
            except Exception as error:  # pylint: disable=broad-except
                # Any error fails its row, never the worker's other rows.
                outcome, problem = "error", f"{type(error).__name__}: {error}"
            finish(row, outcome, problem, log, time.monotonic() - start)
        worker.end_sessions()

    threads = [threading.Thread(target=work_on, args=(index,)) for index in range(jobs)]
    try:
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    finally:
        if arguments.keep is None:
            shutil.rmtree(work, ignore_errors=True)
    if arguments.report:
        arguments.report.write_text(json.dumps(results, indent=1, sort_keys=True) + "\n",
                                    encoding="utf-8")
    failed = sorted(number for number, result in results.items()
                    if result["outcome"] != "caught")
    lost = sorted(row["number"] for row in rows if row["number"] not in results)
    if failed:
        print("faults: not caught as their rows say: rows", ", ".join(map(str, failed)))
    if lost:
        print("faults: chosen but never finished: rows", ", ".join(map(str, lost)))
    print(f"faults: {len(results)} of the {len(rows)} rows chosen finished, "
          f"{len(results) - len(failed)} caught")
    if failed or lost or len(results) != len(rows):
        return 1
    print("faults: every row chosen is caught by its checks")
    return 0


if __name__ == "__main__":
    sys.exit(main())
