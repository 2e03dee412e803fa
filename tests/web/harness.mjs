// What the browser tests share: the built folder served on 127.0.0.1 under
// a sub-path (as a school's server would put it), and Debian's Chromium
// driven by Playwright with short timeouts, so that a fault ends a test in
// seconds and says where.

import { createReadStream, existsSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

const require = createRequire(new URL("../../web/package.json", import.meta.url));
const { chromium } = require("playwright-core");

export const repo = fileURLToPath(new URL("../../", import.meta.url));
export const site = process.env.WEB_SITE ?? path.join(repo, "build/web");
export const shots = path.join(repo, "build/web-test");
export const chromiumPath = process.env.CHROMIUM ?? "/usr/bin/chromium";
export const axeSource = path.join(repo, "web/node_modules/axe-core/axe.min.js");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

// Serves the folder under /school/polkano/; resolves to its address and a
// way to stop it. Every request is kept, and every file sent, so that a
// test can tell what the network was asked for.
export async function serve(root = site) {
  const prefix = "/school/polkano/";
  const requests = [];
  const sent = [];
  const server = createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    requests.push(url.pathname);
    let name = url.pathname.startsWith(prefix) ? url.pathname.slice(prefix.length) : null;
    if (name === "") name = "index.html";
    const file = name === null ? null : path.join(root, path.normalize(name));
    if (!file || !file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[path.extname(file)] ?? "application/octet-stream" });
    sent.push(file);
    createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}${prefix}`,
    requests,
    sent,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}

export async function launch() {
  return chromium.launch({ executablePath: chromiumPath, headless: true, timeout: 20000 });
}

// A page of a fresh context, with the game loaded; the browser's random
// source is fixed when a seed is given, so that the deal is known, and the
// page's clock is the test's when clock is set. Every address the context
// asks for is kept.
export async function openGame(browser, url, { seed, clock, viewport = { width: 1024, height: 768 }, ...options } = {}) {
  const context = await browser.newContext({ viewport, ...options });
  context.setDefaultTimeout(5000);
  const requests = [];
  context.on("request", (request) => requests.push(request.url()));
  const page = await context.newPage();
  // A clock that moves only when the test moves it.
  if (clock) await page.clock.install({ time: 0 });
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  // A school without a class's record file answers its look-up with a 404.
  page.on("console", (message) => message.type() === "error" &&
    !message.location().url.endsWith("/70518.rnk") && problems.push(message.text()));
  if (seed !== undefined)
    await page.addInitScript((s) => {
      crypto.getRandomValues = (array) => {
        array.set([s, s * 7 + 1].slice(0, array.length));
        return array;
      };
    }, seed);
  await page.goto(url);
  await page.waitForSelector("#game:not([aria-busy])");
  if (clock) await page.clock.pauseAt(10_000);
  return { context, page, problems, requests };
}

// A second copy of the core in the page, started with the same seed: what
// the game's own rules say about the board the page shows.
export async function shadowCore(page, seed) {
  await page.evaluate(async (s) => {
    const factory = (await import("./polkano-core.js")).default;
    const m = await factory({ locateFile: (p) => new URL(p, location.href).href });
    m._web_start(s, s * 7 + 1);
    const read = () => JSON.parse(new TextDecoder().decode(m.HEAPU8.subarray(m._web_state(), m._web_state() + m._web_text_length())));
    window.shadow = { m, read };
  }, seed);
  return {
    call: (name, ...args) => page.evaluate(([n, a]) => window.shadow.m[n](...a), [name, args]),
    state: () => page.evaluate(() => window.shadow.read()),
  };
}

// What the page draws for each block: shown, caption, name, bold, italic, underline.
export async function drawnBlocks(page) {
  return page.$$eval(".block", (blocks) =>
    blocks.map((b) => ({
      shown: !b.hidden,
      caption: b.textContent,
      name: b.getAttribute("aria-label"),
      expanded: getComputedStyle(b).fontWeight === "700",
      picked: b.getAttribute("aria-pressed") === "true" && getComputedStyle(b).fontStyle === "italic",
      hint: getComputedStyle(b).textDecorationLine.includes("underline"),
    })),
  );
}

// The same, as the core says it should be.
export function coreBlocks(state) {
  return state.blocks.map(({ shown, caption, name, expanded, picked, hint }) => ({ shown, caption, name, expanded, picked, hint }));
}
