// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The program's hooks under Node.js, run before Emscripten's glue starts it
// (--pre-js), so that each failure ends in one line and exit status 1:
// - a descriptor whose close failed is dropped all the same: the glue kept
//   it and closed it again at exit, which printed a second error line;
// - a module V8 cannot instantiate, as when the address space or the data
//   is limited below the memory it reserves, gives "Error: Out of memory"
//   on standard output, where the program itself says so, and any other
//   failure to load it "Error: " and the engine's words on standard error,
//   in place of the glue's trace.
"use strict";
Module["preRun"] = [].concat(Module["preRun"] || [], () => {
    const close = FS.close;
    FS.close = (stream) => {
        try {
            close(stream);
        } finally {
            FS.closeStream(stream.fd);
        }
    };
});
Module["instantiateWasm"] = (imports, receive) => {
    WebAssembly.instantiate(getBinary(wasmBinaryFile), imports).then(
        (result) => receive(result.instance, result.module),
        (failure) => {
            const oom = failure instanceof RangeError && /out of memory/i.test(failure.message);
            try {
                require("fs").writeSync(oom ? 1 : 2, oom ? "Error: Out of memory\n" : `Error: ${failure}\n`);
            } finally {
                process.exit(1);
            }
        });
    return {};
};
