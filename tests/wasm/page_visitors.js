// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The web page as its visitors meet it, served over HTTP from this machine
// to headless Chromium (puppeteer-core, found on NODE_PATH, driving the
// system's browser):
//   node page_visitors.js CHROMIUM PAGE_DIR EXPECTED SCRATCH
// - at 320, 390 and 1280 px wide, light and dark: the report exactly as
//   EXPECTED, nothing wider than the window, axe-core finding no violation,
//   no request the server cannot answer (a favicon) and no uncaught error;
//   each screenshot kept in SCRATCH;
// - the picture's text at least 4.5:1 against its ground, light and dark;
// - without JavaScript: the report there all the same, marked as not run;
// - the program missing, or its module damaged: the report the page came
//   with and one line that says why in words, within 320 px, and no
//   uncaught error.
// Prints each failure and exits 1 if there is any.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const puppeteer = require("puppeteer-core");
const axe = require.resolve("axe-core/axe.min.js");

const [chromium, pageDir, expectedFile, scratch] = process.argv.slice(2);
const expected = fs.readFileSync(expectedFile, "utf8");
fs.rmSync(scratch, { recursive: true, force: true });
fs.mkdirSync(scratch, { recursive: true });

// The page's folder as it is, and two broken copies of it.
const damaged = fs.readFileSync(path.join(pageDir, "complex-demo.js"), "latin1")
    .replace("base64,AGFzbQ", "base64,AGFzbR");
const sites = { page: (name) => path.join(pageDir, name) };
sites.missing = (name) => (name === "complex-demo.js" ? null : sites.page(name));
sites.damaged = (name) => (name === "complex-demo.js" ? Buffer.from(damaged, "latin1") : sites.page(name));
const unanswered = [];
const types = { ".html": "text/html", ".js": "text/javascript", ".svg": "image/svg+xml" };
const server = http.createServer((request, response) => {
    const [, site, asked] = request.url.match(/^\/([a-z]+)\/([^?]*)/) || [];
    const name = asked || "index.html";
    const found = sites[site] && sites[site](name);
    const body = typeof found === "string" && fs.existsSync(found) ? fs.readFileSync(found) : found;
    if (!body) {
        unanswered.push(request.url);
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(name)] || "text/plain" });
    response.end(body);
});

const failures = [];
function check(what, holds, detail = "") {
    console.log(`${holds ? "ok" : "FAILED"}: ${what}${holds ? "" : `\n  ${detail}`}`);
    if (!holds) failures.push(what);
}

// Opens a page of a site in a fresh tab; gives the tab and the errors it
// threw that nothing caught.
async function visit(browser, url, { width = 1280, scheme = "light", script = true } = {}) {
    const tab = await browser.newPage();
    const errors = [];
    tab.on("pageerror", (error) => errors.push(String(error)));
    await tab.setJavaScriptEnabled(script);
    await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
    await tab.setViewport({ width, height: 900 });
    await tab.goto(url, { waitUntil: "load" });
    if (script) {
        await tab.waitForFunction(() => document.getElementById("report").dataset.state !== "running"
            || document.getElementById("state").textContent.startsWith("Not run"), { timeout: 30000, polling: 100 });
    }
    return { tab, errors };
}

// What is wider than the window: the page itself, or any element.
const overflow = (tab) => tab.evaluate(() => {
    const wide = [...document.querySelectorAll("body *")].filter(
        (e) => e.getBoundingClientRect().right > window.innerWidth + 0.5 || e.scrollWidth > e.clientWidth + 1);
    const page = document.documentElement.scrollWidth > window.innerWidth;
    return [...(page ? ["the page"] : []), ...wide.map((e) => e.tagName + "#" + e.id)];
});
const shown = (tab) => tab.evaluate(() => {
    const report = document.getElementById("report");
    return { text: report.textContent, state: report.dataset.state, status: report.dataset.status,
             line: document.getElementById("state").textContent };
});

(async () => {
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const base = `http://127.0.0.1:${server.address().port}`;
    const browser = await puppeteer.launch({
        executablePath: chromium, headless: true,
        args: process.getuid() === 0 ? ["--no-sandbox"] : [] });
    try {
        for (const scheme of ["light", "dark"]) {
            for (const width of [320, 390, 1280]) {
                const what = `${width} px, ${scheme}`;
                const { tab, errors } = await visit(browser, `${base}/page/`, { width, scheme });
                const s = await shown(tab);
                check(`${what}: the report, run here with exit status 0`,
                    s.text === expected && s.state === "run" && s.status === "0", JSON.stringify(s));
                const wide = await overflow(tab);
                check(`${what}: nothing wider than the window`, wide.length === 0, wide.join(", "));
                await tab.addScriptTag({ path: axe });
                const violations = await tab.evaluate(async () => (await window.axe.run()).violations
                    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
                check(`${what}: axe-core finds no violation`, violations.length === 0, violations.join("\n  "));
                check(`${what}: no uncaught error`, errors.length === 0, errors.join("\n  "));
                await tab.screenshot({ path: path.join(scratch, `page-${width}-${scheme}.png`), fullPage: true });
                await tab.close();
            }
        }
        {
            const { tab } = await visit(browser, `${base}/page/`, { width: 320, script: false });
            const s = await shown(tab);
            check("without JavaScript: the report, marked as not run here",
                s.text === expected && s.state === "not-run" && /^Not run here: /.test(s.line), JSON.stringify(s));
            await tab.close();
        }
        for (const [site, words] of [["missing", "could not be loaded"], ["damaged", "damaged"]]) {
            const { tab, errors } = await visit(browser, `${base}/${site}/`, { width: 320 });
            const s = await shown(tab);
            check(`the program ${site}: the report as the page came with it, and why in words`,
                s.text === expected && s.state === "not-run" && s.line.includes(words), JSON.stringify(s));
            const wide = await overflow(tab);
            check(`the program ${site}: the line within 320 px`, wide.length === 0, wide.join(", "));
            check(`the program ${site}: no uncaught error`, errors.length === 0, errors.join("\n  "));
            await tab.close();
        }
        const asked = unanswered.filter((url) => !url.startsWith("/missing/complex-demo.js"));
        check("every request answered (no favicon asked for)", asked.length === 0, asked.join(", "));
        // The picture's text against its ground, as the browser paints them
        // (opened as a document of its own, which asks for a favicon):
        // WCAG's contrast of relative luminances, at least 4.5:1.
        for (const scheme of ["light", "dark"]) {
            const tab = await browser.newPage();
            await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
            await tab.goto(`${base}/page/complex-plane.svg`);
            const low = await tab.evaluate(() => {
                const luminance = (colour) => {
                    const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map((c) => {
                        const v = c / 255;
                        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
                    });
                    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
                };
                const ground = luminance(getComputedStyle(document.querySelector("rect")).fill);
                return [...document.querySelectorAll("text, tspan")].map((e) => {
                    const text = luminance(getComputedStyle(e).fill);
                    const ratio = (Math.max(text, ground) + 0.05) / (Math.min(text, ground) + 0.05);
                    return { text: e.textContent, ratio };
                }).filter((t) => t.ratio < 4.5).map((t) => `${t.text}: ${t.ratio.toFixed(2)}:1`);
            });
            check(`the picture, ${scheme}: every text at least 4.5:1 against its ground`, low.length === 0,
                low.join(", "));
            await tab.close();
        }
    } finally {
        await browser.close();
        server.close();
    }
    process.exit(failures.length ? 1 : 0);
})().catch((error) => {
    console.log(`FAILED: ${error.stack}`);
    process.exit(1);
});
