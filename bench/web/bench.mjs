// The web game's figures, in one run of headless Chromium against the built
// folder served on 127.0.0.1: the bytes of a first visit (raw and gzip),
// the time from navigation to a game that can be dealt against a minimal
// page of one button served the same way (interleaved, medians), and a
// press on a block to the next paint (median and 90th percentile).
// Usage: node bench/web/bench.mjs [runs]

import { cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { gzipSync } from "node:zlib";

import { launch, openGame, serve, site } from "../../tests/web/harness.mjs";

const runs = Number(process.argv[2] ?? 15);
const folder = mkdtempSync(path.join(tmpdir(), "polkano-bench-"));
cpSync(site, folder, { recursive: true });
for (const file of ["minimal.html", "minimal.js"]) cpSync(new URL(file, import.meta.url), path.join(folder, file));
const server = await serve(folder);
const browser = await launch();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.ceil((p / 100) * values.length) - 1];

try {
  // What a first visit fetches, the service worker's copies included (fonts
  // apart: the page loads none; a server that sends validators answers the
  // worker's revalidation of a file just fetched with a 304).
  {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector("#game:not([aria-busy])");
    await page.evaluate(() => navigator.serviceWorker.ready);
    const sizes = (files) => files.reduce(([raw, gzip], file) => {
      const bytes = readFileSync(file);
      return [raw + bytes.length, gzip + gzipSync(bytes, { level: 9 }).length];
    }, [0, 0]);
    const once = [...new Set(server.sent)];
    const [raw, gzip] = sizes(once);
    const [allRaw, allGzip] = sizes(server.sent);
    const kb = (n) => (n / 1024).toFixed(1);
    console.log(`first visit: ${once.length} files, ${kb(raw)} KB, ${kb(gzip)} KB gzip (target: under 150 KB gzip); ` +
      `with the worker's second fetch of each ${kb(allRaw)} KB, ${kb(allGzip)} KB gzip`);
    await context.close();
  }

  // Navigation to ready, each page in a fresh context, interleaved.
  const ready = { game: [], minimal: [] };
  for (let i = 0; i < runs; ++i)
    for (const [name, address] of [["game", server.url], ["minimal", server.url + "minimal.html"]]) {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(address);
      await page.waitForSelector("#game:not([aria-busy])");
      ready[name].push(await page.evaluate(() => performance.now()));
      await context.close();
    }
  const [game, minimal] = [median(ready.game), median(ready.minimal)];
  console.log(`ready: game ${game.toFixed(0)} ms, minimal page ${minimal.toFixed(0)} ms, ` +
    `${(game / minimal).toFixed(2)} x (target: within 2 x)`);

  // A press to the next paint: from the click's event time to the frame after it.
  {
    const { context, page } = await openGame(browser, server.url);
    await page.click("#Command1");
    const times = [];
    for (let i = 0; i < 40; ++i) {
      const index = await page.evaluate(() => Number([...document.querySelectorAll(".block:not([hidden])")][0].dataset.index));
      await page.evaluate((k) => {
        window.painted = new Promise((resolve) => {
          document.getElementById(`suu${k}`).addEventListener("click", (event) => {
            requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - event.timeStamp)));
          }, { once: true });
        });
      }, index);
      await page.click(`#suu${index}`);
      times.push(await page.evaluate(() => window.painted));
    }
    console.log(`press to paint: median ${median(times).toFixed(1)} ms, 90th percentile ` +
      `${percentile(times, 90).toFixed(1)} ms (target: within 16.7 ms)`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(folder, { recursive: true, force: true });
}
