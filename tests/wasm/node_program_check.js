// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The WebAssembly program under Node.js, run as a user or a script runs it:
//   node node_program_check.js PROGRAM EXPECTED SCRATCH
// Each case starts it with its own standard output and checks the exit
// status and both streams. Prints each failure and exits 1 if there is any.
"use strict";
const child_process = require("child_process");
const fs = require("fs");
const path = require("path");

const [program, expectedFile, scratch] = process.argv.slice(2);
const expected = fs.readFileSync(expectedFile);
fs.rmSync(scratch, { recursive: true, force: true });
fs.mkdirSync(scratch, { recursive: true });

const writeError = (cause) => Buffer.from(`Error: write error: ${cause}\n`);
// A stream as a message shows it: its first 500 bytes, as a JSON string.
const shown = (bytes) => JSON.stringify(bytes.subarray(0, 500).toString());

// Runs `node args...` (or `command args...`) with standard output `stdout` (a descriptor, or "pipe"
// to collect it), standard error collected; `gone` closes the pipe's reading
// end before the program can write, as a reader that has exited would.
function run(args, stdout, { gone = false, command = process.execPath } = {}) {
    return new Promise((resolve) => {
        const child = child_process.spawn(command, args, { stdio: ["ignore", stdout, "pipe"] });
        const out = [];
        const err = [];
        if (gone) {
            child.stdout.destroy();
        } else if (child.stdout) {
            child.stdout.on("data", (chunk) => out.push(chunk));
        }
        child.stderr.on("data", (chunk) => err.push(chunk));
        child.on("close", (status, signal) => resolve({
            status, signal, stdout: Buffer.concat(out), stderr: Buffer.concat(err) }));
    });
}

// The program with its module's first bytes damaged: Node.js must not load it.
const damaged = path.join(scratch, "damaged.js");
fs.writeFileSync(damaged, fs.readFileSync(program, "latin1")
    .replace("base64,AGFzbQ", "base64,AGFzbR"), "latin1");
// The program's own source run with a Module of the caller's in scope, as a
// --pre-js sees it: a globalThis.Module would be hidden by the glue's own
// `var Module`. Its preRun takes all of the memory, which cannot grow, and
// says so on standard error if it could not.
const starved = [
    "-e",
    `const program = ${JSON.stringify(path.resolve(program))};
    const Module = { preRun: [() => {
        for (let size = 1 << 20; size >= 1; size >>= 1) {
            while (Module._malloc(size) !== 0) {}
        }
        if (Module._malloc(1) !== 0) process.stderr.write("memory is not all taken\\n");
    }] };
    new Function("Module", "require", "__filename", "__dirname",
        require("fs").readFileSync(program, "utf8"))(Module, require, program, require("path").dirname(program));`];
// A close of standard output that fails, as on a file system that reports
// a write error only then: Node.js's close gives EIO after closing.
const failingClose = path.join(scratch, "failing_close.js");
fs.writeFileSync(failingClose, `const fs = require("fs");
const close = fs.closeSync;
fs.closeSync = (fd) => {
    close(fd);
    if (fd === 1) throw Object.assign(new Error("EIO: i/o error, close"), { code: "EIO" });
};`);
// The program under a limit of its process, set by the shell before Node.js starts.
const limited = (limit) => run(["-c", `ulimit ${limit} && exec "$0" "$1"`, process.execPath, program],
    "pipe", { command: "/bin/sh" });

// Each case: its name, the run, and what it must give. `stdout` is the
// bytes expected on a collected standard output, or undefined where it
// goes elsewhere; `whole` is a run that delivers the report and exits 0.
const whole = { status: 0, stdout: expected, stderr: Buffer.alloc(0) };
const cases = [
    { name: "no arguments", run: () => run([program], "pipe"), ...whole },
    { name: "arguments are ignored", run: () => run([program, "--help", "-v", "3"], "pipe"), ...whole },
    { name: "printf's conversions as arguments",
      run: () => run([program, "%s%s%n", "%f %f", "%s: C: %f"], "pipe"), ...whole },
    { name: "the report in a file", run: async () => {
          const file = path.join(scratch, "report.txt");
          const fd = fs.openSync(file, "w");
          const result = await run([program], fd);
          fs.closeSync(fd);
          result.stdout = fs.readFileSync(file);
          return result;
      },
      ...whole },
    { name: "a full device", run: () => {
          const fd = fs.openSync("/dev/full", "w");
          return run([program], fd).finally(() => fs.closeSync(fd));
      },
      status: 1, stderr: writeError("No space left on device") },
    { name: "a reader that has gone", run: () => run([program], "pipe", { gone: true }),
      status: 1, stderr: writeError("Broken pipe") },
    { name: "a descriptor open for reading only", run: () => {
          const fd = fs.openSync(expectedFile, "r");
          return run([program], fd).finally(() => fs.closeSync(fd));
      },
      status: 1, stderr: writeError("Bad file descriptor") },
    // Node.js reopens a closed descriptor 0, 1 or 2 on /dev/null before any
    // program under it runs: the report goes nowhere and no run can tell.
    { name: "a closed standard output, which Node.js puts on /dev/null",
      run: () => run(["-c", 'exec "$0" "$1" >&-', process.execPath, program], "pipe",
          { command: "/bin/sh" }),
      status: 0, stdout: Buffer.alloc(0), stderr: Buffer.alloc(0) },
    // A run allocates nothing: with all memory taken it still reports whole.
    { name: "all memory taken before main", run: () => run(starved, "pipe"), ...whole },
    { name: "a close of standard output that fails",
      run: () => run(["-r", failingClose, program], "pipe"),
      status: 1, stdout: expected, stderr: writeError("I/O error") },
    // V8 reserves more address space for a WebAssembly memory than 4 GiB.
    { name: "an address space too small for the module's memory", run: () => limited("-v 4194304"),
      status: 1, stdout: Buffer.from("Error: Out of memory\n"), stderr: Buffer.alloc(0) },
    // A plain script runs with 50 MiB of data, and so must the program, whose memory is small.
    { name: "data limited to 50 MiB", run: () => limited("-d 51200"), ...whole },
    { name: "a damaged module", run: () => run([damaged], "pipe"), status: "failure" },
];

(async () => {
    let failures = 0;
    for (const c of cases) {
        const r = await c.run();
        const problems = [];
        if (c.status === "failure") {
            if (r.status !== 1 || r.stdout.length !== 0 || !/^Error: [^\n]+\n$/.test(r.stderr)) {
                problems.push("must fail with exit status 1, one line on standard error and no report");
            }
        } else if (r.status !== c.status) {
            problems.push(`exit status ${r.status} (signal ${r.signal}), expected ${c.status}`);
        }
        if (c.stdout !== undefined && !r.stdout.equals(c.stdout)) {
            problems.push(`standard output ${shown(r.stdout)}, expected ${shown(c.stdout)}`);
        }
        if (c.stderr !== undefined && !r.stderr.equals(c.stderr)) {
            problems.push(`standard error ${shown(r.stderr)}, expected ${shown(c.stderr)}`);
        }
        console.log(`${problems.length ? "FAILED" : "ok"}: ${c.name}`);
        for (const p of problems) console.log(`  ${p}`);
        if (c.status === "failure" && problems.length) {
            console.log(`  exit status ${r.status}, standard error: ${shown(r.stderr)}`);
        }
        failures += problems.length ? 1 : 0;
    }
    fs.rmSync(scratch, { recursive: true, force: true });
    process.exit(failures ? 1 : 0);
})();
