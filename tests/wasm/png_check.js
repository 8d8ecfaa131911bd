// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// Fails unless the PNG file given is a picture of something: of its pixels,
// at least 2% differ from the first one (the page's background), and at
// least 0.2% are dark, as text is. Reads 8-bit RGB or RGBA, as Chromium
// writes its screenshots.
//   node png_check.js FILE
"use strict";
const fs = require("fs");
const zlib = require("zlib");

const png = fs.readFileSync(process.argv[2]);
if (!png.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]))) {
    throw new Error("not a PNG file");
}
let width, height, channels;
const data = [];
for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
        width = body.readUInt32BE(0);
        height = body.readUInt32BE(4);
        const depth = body[8];
        const colour = body[9];
        if (depth !== 8 || (colour !== 2 && colour !== 6) || body[12] !== 0) {
            throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}`);
        }
        channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") {
        data.push(body);
    }
    at += 12 + length;
}
const raw = zlib.inflateSync(Buffer.concat(data));
const stride = width * channels;
const pixels = Buffer.alloc(stride * height);
// Each row's filter undone: none, sub, up, average and Paeth, as PNG files use them.
for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
        const a = x >= channels ? pixels[y * stride + x - channels] : 0;
        const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
        const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        const predictor = [0, a, b, (a + b) >> 1,
            pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
        pixels[y * stride + x] = (row[x] + predictor) & 255;
    }
}
let differing = 0;
let dark = 0;
for (let i = 0; i < pixels.length; i += channels) {
    if (pixels[i] !== pixels[0] || pixels[i + 1] !== pixels[1] || pixels[i + 2] !== pixels[2]) {
        ++differing;
    }
    if (pixels[i] + pixels[i + 1] + pixels[i + 2] < 3 * 80) {
        ++dark;
    }
}
const total = width * height;
console.log(`${width}x${height}: ${differing} pixels differ from the background, ${dark} are dark`);
process.exit(differing >= total * 0.02 && dark >= total * 0.002 ? 0 : 1);
