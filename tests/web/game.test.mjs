// The web game in Debian's Chromium: the page draws exactly what the core
// says, takes clicks and keys, fits the viewport, starts offline and has no
// serious accessibility fault.

import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { axeSource, coreBlocks, drawnBlocks, launch, openGame, serve, shadowCore, shots } from "./harness.mjs";

const seed = 12345;
let server;
let browser;

before(async () => {
  server = await serve();
  browser = await launch();
  mkdirSync(shots, { recursive: true });
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// The index of a block in a pair with a, and one that is not: the first
// block of the board that the core refuses after a.
async function refusedPartner(shadow, state, a) {
  for (let b = 0; b < 60; ++b) {
    if (b === a || !state.blocks[b].shown) continue;
    await shadow.call("_web_press", a, 0);
    const kind = await shadow.call("_web_press", b, 0);
    if (kind === 3) return b; // refused: nothing changed
    if (kind === 4) await shadow.call("_web_undo", 0);
  }
  throw new Error("every block goes with " + a);
}

describe("a game by the pointer and by the keyboard", { timeout: 60000 }, () => {
  test("a deal, a refusal and a removal by click are the core's", async () => {
    const { context, page, problems } = await openGame(browser, server.url, { seed });
    const shadow = await shadowCore(page, seed);
    assert.deepEqual(await drawnBlocks(page), coreBlocks(await shadow.state()), "before the deal");

    await page.click("#Command1");
    await shadow.call("_web_deal", 0);
    let expected = await shadow.state();
    assert.equal(expected.blocksLeft, 28);
    assert.deepEqual(await drawnBlocks(page), coreBlocks(expected), "after the deal");
    assert.equal(await page.textContent("#Command3"), expected.formCaption);

    // A refused second pick leaves the board as it was, with no pick waiting.
    const pair = await shadow.call("_web_search_pair");
    const [a, b] = [Math.floor(pair / 64), pair % 64];
    const wrong = await refusedPartner(shadow, expected, a);
    await page.click(`#suu${a}`);
    assert.equal(await page.getAttribute(`#suu${a}`, "aria-pressed"), "true");
    await page.click(`#suu${wrong}`);
    assert.deepEqual(await drawnBlocks(page), coreBlocks(await shadow.state()), "after a refusal");

    await page.click(`#suu${a}`);
    await page.click(`#suu${b}`);
    await shadow.call("_web_press", a, 0);
    assert.equal(await shadow.call("_web_press", b, 0), 4);
    expected = await shadow.state();
    assert.equal(expected.blocksLeft, 26);
    assert.deepEqual(await drawnBlocks(page), coreBlocks(expected), "after the removal");
    assert.equal(await page.evaluate(() => document.activeElement?.id), "Command1", "the focus after a click");
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("the keyboard deals, walks the board and removes a pair", async () => {
    const { context, page, problems } = await openGame(browser, server.url, { seed });
    const shadow = await shadowCore(page, seed);
    await page.focus("#Command1");
    await page.keyboard.press("Enter");
    await shadow.call("_web_deal", 0);
    const pair = await shadow.call("_web_search_pair");
    const [a, b] = [Math.floor(pair / 64), pair % 64];

    // Tab from the clock button enters the board at its one tab stop.
    await page.focus("#Command4");
    await page.keyboard.press("Tab");
    const active = () => page.evaluate(() => document.activeElement?.id);
    assert.match(await active(), /^suu\d+$/);
    // Walk there with the arrow keys: across, then up or down.
    const walk = async (target) => {
      for (let step = 0; step < 30 && (await active()) !== `suu${target}`; ++step) {
        const at = Number((await active()).slice(3));
        const key = Math.floor(at / 15) < Math.floor(target / 15) ? "ArrowRight"
          : Math.floor(at / 15) > Math.floor(target / 15) ? "ArrowLeft"
          : at % 15 < target % 15 ? "ArrowUp" : "ArrowDown";
        await page.keyboard.press(key);
      }
      assert.equal(await active(), `suu${target}`);
    };
    await walk(a);
    await page.keyboard.press("Space");
    await walk(b);
    await page.keyboard.press("Space");
    await shadow.call("_web_press", a, 0);
    await shadow.call("_web_press", b, 0);
    assert.deepEqual(await drawnBlocks(page), coreBlocks(await shadow.state()));
    const near = await shadow.call("_web_block_near", b);
    assert.equal(await active(), `suu${near}`, "the focus stays on the board, on the core's nearest block");
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("the menus: a level by the keyboard deals its rows, a form by the pointer", async () => {
    const { context, page } = await openGame(browser, server.url, { seed });
    const tops = page.locator('[role="menubar"] > * > [role="menuitem"]');
    assert.equal(await tops.count(), 4);
    await tops.nth(0).focus();
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowDown");
    const levels = page.locator('[role="menu"]:not([hidden]) [role="menuitemradio"]');
    assert.equal(await levels.count(), 4);
    assert.deepEqual(await levels.evaluateAll((items) => items.map((i) => i.getAttribute("aria-checked"))),
      ["false", "true", "false", "false"]);
    await page.keyboard.press("End");
    await page.keyboard.press("Enter");
    assert.equal(await page.locator(".block:not([hidden])").count(), 60, "上級 deals 15 rows");
    assert.equal(await page.locator('[role="menu"]:not([hidden])').count(), 0, "the menu closed");

    await tops.nth(2).click();
    await page.locator('[role="menu"]:not([hidden]) [role="menuitemradio"]').nth(3).click();
    const shadow = await shadowCore(page, 1);
    await shadow.call("_web_select_form", 3, 0);
    assert.equal(await page.textContent("#Command3"), (await shadow.state()).formCaption);
    await context.close();
  });
});

describe("the page", { timeout: 60000 }, () => {
  // The viewport sizes looked at: the design's screen, an iPad upright and across.
  for (const [width, height] of [[1024, 768], [810, 1080], [1080, 810]]) {
    test(`at ${width} x ${height} the window scales as one and fits, blocks a finger wide`, async () => {
      const { context, page } = await openGame(browser, server.url, {
        seed, viewport: { width, height }, hasTouch: width !== 1024,
      });
      // 上級, so that every row is shown.
      await page.locator('[role="menubar"] > * > [role="menuitem"]').nth(1).click();
      await page.locator('[role="menu"]:not([hidden]) [role="menuitemradio"]').nth(3).click();
      const box = (selector) => page.locator(selector).boundingBox();
      const window = await box("#game");
      assert.ok(window.x >= 0 && window.y >= 0 && window.x + window.width <= width + 0.5 &&
        window.y + window.height <= height + 0.5, "the whole window is in view");
      // One design pixel, from the window's width of 535.
      const u = window.width / 535;
      const near = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1, `${what}: ${actual} for ${expected}`);
      const start = await box("#Command1");
      near(start.x - window.x, 8 * u, "start button left");
      near(start.width, 129 * u, "start button width");
      for (const [index, column, row] of [[0, 0, 0], [17, 1, 2], [59, 3, 14]]) {
        const block = await box(`#suu${index}`);
        near(block.x - window.x, (8 + 130 * column) * u, `block ${index} left`);
        near(block.y + block.height - (window.y + window.height), -(557 - 545 + 33 * row) * u, `block ${index} bottom`);
        assert.ok(block.width >= 44 && block.height >= 44, `block ${index} is ${block.width} x ${block.height}`);
      }
      await page.screenshot({ path: path.join(shots, `main-${width}x${height}.png`) });
      await context.close();
    });
  }

  test("a tap picks a block, and no long press opens a menu", async () => {
    const { context, page } = await openGame(browser, server.url, { seed, viewport: { width: 810, height: 1080 }, hasTouch: true, isMobile: true });
    await page.tap("#Command1");
    const block = page.locator(".block:not([hidden])").first();
    await block.tap();
    assert.equal(await block.getAttribute("aria-pressed"), "true");
    const styles = await page.evaluate(() => ({
      touch: getComputedStyle(document.querySelector(".block")).touchAction,
      prevented: !document.querySelector(".board").dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true })),
    }));
    assert.deepEqual(styles, { touch: "manipulation", prevented: true });
    await context.close();
  });

  test("after one visit the game starts and deals with the server gone", async () => {
    const own = await serve();
    const { context, page } = await openGame(browser, own.url, { seed });
    const ready = await page.evaluate(() => Promise.race([
      navigator.serviceWorker.ready.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), 10000)),
    ]));
    assert.ok(ready, "a service worker is active within 10 s");
    await own.close();
    const offline = await context.newPage();
    offline.setDefaultTimeout(5000);
    await offline.goto(own.url);
    await offline.waitForSelector("#game:not([aria-busy])");
    await offline.click("#Command1");
    assert.equal(await offline.locator(".block:not([hidden])").count(), 28);
    await context.close();
  });

  test("axe finds no serious or critical fault on the main view", async () => {
    const { context, page } = await openGame(browser, server.url, { seed });
    await page.click("#Command1");
    await page.evaluate(readFileSync(axeSource, "utf8"));
    const violations = await page.evaluate(async () =>
      (await window.axe.run(document, { resultTypes: ["violations"] })).violations
        .filter((v) => v.impact === "serious" || v.impact === "critical")
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).slice(0, 5).join(", ")}`));
    assert.deepEqual(violations, []);
    await context.close();
  });
});
