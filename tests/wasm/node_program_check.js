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
// The program started from a script that first takes all of its memory,
// which cannot grow, and says so on standard error if it could not.
const starved = [
    "-e",
    `globalThis.Module = { preRun: [() => {
        for (let size = 1 << 20; size >= 1; size >>= 1) {
            while (Module._malloc(size) !== 0) {}
        }
        if (Module._malloc(1) !== 0) process.stderr.write("memory is not all taken\\n");
    }] };
    require(${JSON.stringify(path.resolve(program))});`];

// Each case: its name, the run, and what it must give. `stdout` is the
// bytes expected on a collected standard output, or undefined where it
// goes elsewhere.
const cases = [
    { name: "no arguments", run: () => run([program], "pipe"),
      status: 0, stdout: expected, stderr: Buffer.alloc(0) },
    { name: "arguments are ignored", run: () => run([program, "--help", "-v", "3"], "pipe"),
      status: 0, stdout: expected, stderr: Buffer.alloc(0) },
    { name: "printf's conversions as arguments",
      run: () => run([program, "%s%s%n", "%f %f", "Add: C: %f %f"], "pipe"),
      status: 0, stdout: expected, stderr: Buffer.alloc(0) },
    { name: "the report in a file", run: async () => {
          const file = path.join(scratch, "report.txt");
          const fd = fs.openSync(file, "w");
          const result = await run([program], fd);
          fs.closeSync(fd);
          result.stdout = fs.readFileSync(file);
          return result;
      },
      status: 0, stdout: expected, stderr: Buffer.alloc(0) },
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
    { name: "all memory taken before main", run: () => run(starved, "pipe"),
      status: 0, stdout: expected, stderr: Buffer.alloc(0) },
    { name: "a damaged module", run: () => run([damaged], "pipe"), status: "failure" },
];

(async () => {
    let failures = 0;
    for (const c of cases) {
        const r = await c.run();
        const problems = [];
        if (c.status === "failure") {
            if (r.status === 0 || r.stdout.length !== 0 || r.stderr.length === 0) {
                problems.push("must fail with a message and no report");
            }
        } else if (r.status !== c.status) {
            problems.push(`exit status ${r.status} (signal ${r.signal}), expected ${c.status}`);
        }
        if (c.stdout !== undefined && !r.stdout.equals(c.stdout)) {
            problems.push(`standard output ${JSON.stringify(r.stdout.toString())}, `
                + `expected ${JSON.stringify(c.stdout.toString())}`);
        }
        if (c.stderr !== undefined && !r.stderr.equals(c.stderr)) {
            problems.push(`standard error ${JSON.stringify(r.stderr.toString())}, `
                + `expected ${JSON.stringify(c.stderr.toString())}`);
        }
        console.log(`${problems.length ? "FAILED" : "ok"}: ${c.name}`);
        for (const p of problems) console.log(`  ${p}`);
        if (c.status === "failure" && problems.length) {
            console.log(`  exit status ${r.status}, standard error: ${r.stderr}`);
        }
        failures += problems.length ? 1 : 0;
    }
    fs.rmSync(scratch, { recursive: true, force: true });
    process.exit(failures ? 1 : 0);
})();
