#!/usr/bin/env node
// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The command npm installs: the WebAssembly program, which takes its
// arguments and exit status from this process.
"use strict";
require("../lib/complex-demo.js");
