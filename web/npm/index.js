// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// What require("complex-demo") gives: this package is a command, whose
// program ends the process that loads it, so it offers nothing to require.
"use strict";
throw new Error("complex-demo is a command, not a library: run `complex-demo` "
    + "(after npm install --global) or `npx complex-demo`, or start it as a child process");
