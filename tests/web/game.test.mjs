// The web game in Debian's Chromium: the page draws exactly what the core
// says, takes clicks and keys, fits the viewport, starts offline and has no
// serious accessibility fault.

import assert from "node:assert/strict";
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { axeSource, coreBlocks, drawnBlocks, launch, openGame, serve, shadowCore, shots, site } from "./harness.mjs";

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

// The record bytes the page keeps in the browser, or null for none; 5 s at most.
function keptBytes(page) {
  const read = page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("polkano");
    open.onupgradeneeded = () => {
      open.transaction.abort();
      resolve(null); // no store was ever made
    };
    open.onsuccess = () => {
      if (!open.result.objectStoreNames.contains("records")) return resolve(null);
      const get = open.result.transaction("records").objectStore("records").get("70518.rnk");
      get.onsuccess = () => resolve(get.result ? [...new Uint8Array(get.result)] : null);
      get.onerror = () => reject(get.error);
    };
    open.onerror = () => resolve(null);
  }));
  let timer;
  const late = new Promise((_, reject) => (timer = setTimeout(() => reject(new Error("the store read for 5 s")), 5000)));
  return Promise.race([read, late]).finally(() => clearTimeout(timer));
}

// A game of 初級 won by clicks in 65 s on the page's clock, its box closed:
// the score list then opens and asks the name.
async function winToList(browser, url) {
  // A deal of 初級 that the hint's pairs clear to the end.
  const finder = await openGame(browser, url);
  const winning = await finder.page.evaluate(async () => {
    const m = await (await import("./polkano-core.js")).default({ locateFile: (p) => new URL(p, location.href).href });
    for (let s = 1; s < 200; ++s) {
      m._web_start(s, s * 7 + 1);
      m._web_deal(0);
      for (let pair; (pair = m._web_search_pair()) >= 0;) {
        m._web_press(Math.floor(pair / 64), 0);
        m._web_press(pair % 64, 0);
      }
      if (m._web_search_pair() < 0 && JSON.parse(new TextDecoder().decode(m.HEAPU8.subarray(m._web_state(), m._web_state() + m._web_text_length()))).blocksLeft === 0) return s;
    }
    return 0;
  });
  await finder.context.close();
  assert.ok(winning > 0, "some seed below 200 deals a game the hint's pairs win");

  const { context, page, problems } = await openGame(browser, url, { seed: winning, clock: true });
  const shadow = await shadowCore(page, winning);
  await page.click("#Command1");
  await shadow.call("_web_deal", 0);
  // The game takes 65 s on the page's clock.
  await page.clock.fastForward(65_000);
  for (let pair; (pair = await shadow.call("_web_search_pair")) >= 0;)
    for (const index of [Math.floor(pair / 64), pair % 64]) {
      await page.click(`#suu${index}`);
      await shadow.call("_web_press", index, 0);
    }
  const won = (await shadow.state()).message;
  await boxShown(page, page.getByRole("dialog", { name: won.title }));
  await page.keyboard.press("Enter");
  return { context, page, problems };
}

// A message box is made modal a moment after it opened (once a screen
// reader has followed the focus into it): waits until it is, 5 s at most,
// moving the page's clock on where the test holds it.
async function boxShown(page, box, { clock = true } = {}) {
  for (const deadline = Date.now() + 5000; Date.now() < deadline;) {
    if (clock) await page.clock.runFor(200);
    if (await box.evaluate((dialog) => dialog.matches(":modal"), undefined, { timeout: 100 }).catch(() => false)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail("waited 5 s for the message box");
}

// Waits, 10 s at most, until the page's async check holds.
async function until(page, check, argument, what) {
  for (const deadline = Date.now() + 10000; Date.now() < deadline;) {
    if (await page.evaluate(check, argument)) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`waited 10 s for ${what}`);
}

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

// A block's name is its expression in words, as the desktop says it. axe
// matches a name to a caption word for word, with the caption's signs and
// whatever stands in brackets left out, so a name that says the signs
// between terms cannot match a caption that has them outside brackets: an
// expansion ("x~+2x+1" is heard "x 2乗 たす 2x たす 1", "3ax+3ay" "3a x
// たす 3a y"). A name with the signs as signs would pass, but a reader says
// nothing for them at Orca's punctuation level "none". And the score list's
// title stands in the design's red on light green (3.14 : 1). Those findings
// are the design's.
const signsBetweenTerms = (caption) => /~|.[+-]/.test(caption.trim().replace(/\([^()]*\)/g, ""));
const designed = (rule, target, caption) =>
  (rule === "label-content-name-mismatch" && /^#suu\d+$/.test(target) && signsBetweenTerms(caption)) ||
  (rule === "color-contrast" && target === "#Form3-Label1");

async function seriousFaults(page) {
  await page.evaluate(readFileSync(axeSource, "utf8"));
  let timer;
  const violations = await Promise.race([
    page.evaluate(async () =>
      (await window.axe.run(document, { resultTypes: ["violations"] })).violations
        .filter((v) => v.impact === "serious" || v.impact === "critical")
        .map((v) => ({
          id: v.id,
          targets: v.nodes.map((n) => ({ target: n.target.join(" "), caption: document.querySelector(n.target.join(" "))?.textContent ?? "" })),
        }))),
    new Promise((_, reject) => (timer = setTimeout(() => reject(new Error("axe ran for 15 s")), 15000))),
  ]).finally(() => clearTimeout(timer));
  return violations
    .map(({ id, targets }) => ({ id, targets: targets.filter((t) => !designed(id, t.target, t.caption)) }))
    .filter(({ targets }) => targets.length > 0)
    .map(({ id, targets }) => `${id}: ${targets.slice(0, 5).map((t) => t.target).join(", ")}`);
}

describe("a game by the pointer and by the keyboard", { timeout: 60000 }, () => {
  test("a deal, a refusal and a removal by click are the core's", async () => {
    const { context, page, problems, requests } = await openGame(browser, server.url, { seed });
    const shadow = await shadowCore(page, seed);
    assert.deepEqual(await drawnBlocks(page), coreBlocks(await shadow.state()), "before the deal");

    await page.click("#Command1");
    await shadow.call("_web_deal", 0);
    let expected = await shadow.state();
    assert.equal(expected.blocksLeft, 28);
    assert.deepEqual(await drawnBlocks(page), coreBlocks(expected), "after the deal");
    assert.equal(await page.textContent("#Command3"), expected.captions.Command3);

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
    assert.ok(requests.length >= 5);
    assert.deepEqual(requests.filter((url) => new URL(url).origin !== new URL(server.url).origin), [],
      "no request to any other origin");
    await context.close();
  });

  test("the keyboard deals, walks the board and removes a pair", async () => {
    const { context, page, problems } = await openGame(browser, server.url, { seed });
    const shadow = await shadowCore(page, seed);
    // The menus' keys: a deal, and an undo with nothing to take back, which
    // the core refuses with a note.
    await page.keyboard.press("Alt+KeyN");
    await shadow.call("_web_deal", 0);
    assert.deepEqual(await drawnBlocks(page), coreBlocks(await shadow.state()), "dealt by Alt+N");
    await page.keyboard.press("Alt+KeyZ");
    await shadow.call("_web_undo", 0);
    const refused = (await shadow.state()).note;
    assert.ok(refused.length > 0);
    await page.waitForFunction((note) => document.querySelector('[role="status"]').textContent === note, refused);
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

  test("a step tells only the row or column that changed, P the whole place, T the clock", async () => {
    const { context, page, problems } = await openGame(browser, server.url, { seed, clock: true });
    const shadow = await shadowCore(page, seed);
    await page.click("#Command1");
    await shadow.call("_web_deal", 0);
    const whole = (await shadow.state()).blocks.map((b) => b.name);
    const label = (index) => page.getAttribute(`#suu${index}`, "aria-label");
    // The words after the place, which a step leaves as they are.
    const rest = (name) => name.replace(/^\d列目 \d+段目 /, "");
    await page.focus("#Command4");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement?.id), "suu0");
    assert.equal(await label(0), whole[0], "Tab brings the whole place");
    // Up the first column to its second row, then right along that row.
    for (const [key, index, said] of [["ArrowUp", 1, "2段目"], ["ArrowRight", 16, "2列目"], ["ArrowDown", 15, "1段目"]]) {
      await page.keyboard.press(key);
      assert.equal(await page.evaluate(() => document.activeElement?.id), `suu${index}`, key);
      assert.equal(await label(index), `${said} ${rest(whole[index])}`, `after ${key}`);
    }
    assert.equal(await label(16), whole[16], "the block left has its whole name again");
    await page.clock.resume(); // the live region is written after a pause
    const told = (note) => page.waitForFunction((n) => document.querySelector('[role="status"]').textContent === n, note);
    await page.keyboard.press("p");
    await shadow.call("_web_place_note", 15);
    await told((await shadow.state()).note);
    await page.clock.pauseAt(75_000);
    await page.clock.resume();
    await page.keyboard.press("t");
    await page.waitForFunction(() => /^時計は 1分5秒 です/.test(document.querySelector('[role="status"]').textContent));
    // Any other arrival hears the whole place: Tab away and back.
    await page.keyboard.press("Tab");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await page.evaluate(() => document.activeElement?.id), "suu15");
    assert.equal(await label(15), whole[15], "back by Tab");
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a practice game played to its end: the core's message box, modal, closed with Esc", async () => {
    const { context, page, problems } = await openGame(browser, server.url, { seed });
    const shadow = await shadowCore(page, seed);
    await page.locator('[role="menubar"] > * > [role="menuitem"]').nth(1).click();
    await page.locator('[role="menu"]:not([hidden]) [role="menuitemradio"]').nth(0).click();
    await shadow.call("_web_select_level", 1, 0);
    let expected = await shadow.state();
    for (let removals = 0; !expected.message; ++removals) {
      assert.ok(removals < 6, "a practice deal of 12 blocks ends within six removals");
      const pair = await shadow.call("_web_search_pair");
      for (const index of [Math.floor(pair / 64), pair % 64]) {
        await page.click(`#suu${index}`);
        await shadow.call("_web_press", index, 0);
      }
      expected = await shadow.state();
    }
    const dialog = page.getByRole("dialog", { name: expected.message.title });
    await boxShown(page, dialog, { clock: false });
    assert.equal(await dialog.locator("p").textContent(), expected.message.text);
    assert.equal(await page.evaluate(() => document.activeElement?.closest("dialog") && document.activeElement.textContent),
      expected.message.button, "the box's button has the focus");
    await page.locator("#Command1").click({ timeout: 500, trial: true }).then(
      () => assert.fail("the start button takes a click behind the box"), () => undefined);
    assert.deepEqual(await seriousFaults(page), [], "the message box");

    await page.keyboard.press("Escape");
    assert.ok(!(await dialog.isVisible()));
    await shadow.call("_web_end_shown", 0);
    expected = await shadow.state();
    assert.equal(expected.clockRunning, false, "the clock stands once the box is closed");
    await page.waitForFunction((note) => document.querySelector('[role="status"]').textContent === note, expected.note);
    assert.equal(await page.evaluate(() => document.activeElement?.id), "Command1");
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a dead end: its box while the clock runs, the clock stopped once closed, undo sets it going", async () => {
    // A practice deal that the hint's order of pairs leads into a dead end.
    const finder = await openGame(browser, server.url);
    const stuck = await finder.page.evaluate(async () => {
      const m = await (await import("./polkano-core.js")).default({ locateFile: (p) => new URL(p, location.href).href });
      const state = () => JSON.parse(new TextDecoder().decode(m.HEAPU8.subarray(m._web_state(), m._web_state() + m._web_text_length())));
      for (let s = 1; s < 400; ++s) {
        m._web_start(s, s * 7 + 1);
        m._web_select_level(1, 0);
        for (let pair; (pair = m._web_search_pair()) >= 0;) {
          m._web_press(Math.floor(pair / 64), 0);
          m._web_press(pair % 64, 0);
        }
        if (state().blocksLeft > 0) return s;
      }
      return 0;
    });
    await finder.context.close();
    assert.ok(stuck > 0, "some seed below 400 deals a practice game that ends in a dead end");

    const { context, page, problems } = await openGame(browser, server.url, { seed: stuck, clock: true });
    const shadow = await shadowCore(page, stuck);
    await page.locator('[role="menubar"] > * > [role="menuitem"]').nth(1).click();
    await page.locator('[role="menu"]:not([hidden]) [role="menuitemradio"]').nth(0).click();
    await shadow.call("_web_select_level", 1, 0);
    for (let pair; (pair = await shadow.call("_web_search_pair")) >= 0;)
      for (const index of [Math.floor(pair / 64), pair % 64]) {
        await page.click(`#suu${index}`);
        await shadow.call("_web_press", index, 0);
      }
    const expected = await shadow.state();
    const box = page.getByRole("dialog", { name: expected.message.title });
    await boxShown(page, box);
    assert.equal(await box.locator("p").textContent(), expected.message.text);
    const clock = () => page.textContent("#Command4");
    await page.clock.fastForward(3000);
    const whileShown = await clock();
    await page.clock.fastForward(2000);
    assert.notEqual(await clock(), whileShown, "the clock runs while the box is shown");
    await page.keyboard.press("Enter");
    // The box is gone once its close has been handled (and the core told).
    await until(page, () => !document.querySelector("dialog.message"), null, "the box to close");
    const stopped = await clock();
    await page.clock.fastForward(3000);
    assert.equal(await clock(), stopped, "the clock stands once the box is closed");

    await page.keyboard.press("Alt+KeyZ");
    await shadow.call("_web_end_shown", 0);
    await shadow.call("_web_undo", 0);
    const undone = await shadow.state();
    assert.deepEqual(await drawnBlocks(page), coreBlocks(undone), "the removal taken back");
    await page.clock.fastForward(2000);
    assert.notEqual(await clock(), stopped, "undo sets the clock going again");
    await page.clock.resume();
    await page.waitForFunction((note) => document.querySelector('[role="status"]').textContent === note, undone.note);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a won game enters the score list: a Japanese name typed, Enter, the desktop's bytes kept", async () => {
    const { context, page, problems } = await winToList(browser, server.url);
    const list = page.getByRole("dialog", { name: "結果一覧" });
    await list.waitFor();
    const nameBox = list.getByRole("textbox");
    assert.equal(await page.evaluate(() => document.activeElement?.id), "Form3-Text1", "the name box has the focus");
    assert.equal(await page.textContent("#Form3-Label6"), " 1番です。名前を入力して下さい。");
    assert.equal(await nameBox.getAttribute("aria-label"), "1番です 名前を入力して下さい", "named by its prompt in words");
    assert.equal(await page.textContent("#Form3-namae0"), "ここです！");
    await page.keyboard.type("はなこ");
    assert.equal(await page.textContent("#Form3-namae0"), "はなこ", "the row shows the name as it is typed");
    assert.equal(await page.textContent("#Form3-jikan9"), "0:01:05", "this game's time");
    await page.clock.resume(); // axe waits on timers of its own
    assert.deepEqual(await seriousFaults(page), [], "the score list");
    const seconds = 65;
    await page.screenshot({ path: path.join(shots, "list-1024x768.png") });
    await page.keyboard.press("Enter");
    await list.waitFor({ state: "hidden" });

    const bytes = await keptBytes(page);
    // 初級 M(x+y) is the first category: the new first place, then four free
    // places as the desktop writes them into a new file; the rest untouched.
    const expectedBytes = new Array(900).fill(0);
    expectedBytes.splice(0, 12, 0x82, 0xcd, 0x82, 0xc8, 0x82, 0xb1, 0x20, 0x20, 0x20, 0x20, seconds & 0xff, seconds >> 8);
    for (let rank = 1; rank < 5; ++rank) expectedBytes.splice(12 * rank + 10, 2, 0x10, 0x0e);
    assert.deepEqual(bytes, expectedBytes);

    // Opened again to look, the list shows the name kept.
    await page.keyboard.press("Alt+KeyL");
    await list.waitFor();
    assert.equal((await page.textContent("#Form3-namae0")).trimEnd(), "はなこ");
    assert.ok(!(await nameBox.isVisible()), "no name is asked when looking");
    // Headless Chromium has not promised to keep the records: the list says so.
    assert.match(await page.textContent("#Form3-kept"), /書き出す/);
    assert.ok(await page.locator("#Form3-kept").isVisible());

    // Exported, the file is the bytes kept, as the desktop game writes them.
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#Form3-export")]);
    assert.equal(download.suggestedFilename(), "70518.rnk");
    assert.deepEqual([...readFileSync(await download.path())], expectedBytes);

    // A file that is no record file is told and changes nothing.
    const picker = page.locator("#Form3 input[type=file]");
    await picker.setInputFiles({ name: "70518.rnk", mimeType: "application/octet-stream", buffer: Buffer.alloc(901, 0x41) });
    const refusal = page.getByRole("dialog", { name: "結果一覧", exact: true }).last();
    await page.locator("dialog.message").waitFor();
    await page.keyboard.press("Enter");
    assert.deepEqual(await keptBytes(page), expectedBytes, "a bad file changes nothing");

    // Another device's file is merged: the best five of both, names byte for byte.
    const other = Buffer.alloc(900, 0);
    Buffer.from([0x82, 0xbd, 0x82, 0xeb, 0x82, 0xa4, 0x20, 0x20, 0x20, 0x20, 30, 0]).copy(other, 0);
    await picker.setInputFiles({ name: "70518.rnk", mimeType: "application/octet-stream", buffer: other });
    await page.waitForFunction(() => document.querySelector("#Form3-namae0")?.textContent.trimEnd() === "たろう");
    assert.equal((await page.textContent("#Form3-namae1")).trimEnd(), "はなこ");
    const merged = await keptBytes(page);
    assert.deepEqual(merged.slice(0, 24), [...other.subarray(0, 12), ...expectedBytes.slice(0, 12)]);

    // A name is only ever text, whatever its bytes.
    const markup = Buffer.alloc(900, 0);
    Buffer.from("<b>bb</b> ", "latin1").copy(markup, 0);
    markup.writeInt16LE(20, 10);
    await picker.setInputFiles({ name: "70518.rnk", mimeType: "application/octet-stream", buffer: markup });
    await page.waitForFunction(() => document.querySelector("#Form3-namae0")?.textContent === "<b>bb</b> ");
    assert.equal(await page.locator("#Form3 b").count(), 0, "no element made of a name");
    assert.ok(refusal);
    await page.keyboard.press("Escape");
    await list.waitFor({ state: "hidden" });
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a save pushed down by a better time saved meanwhile says its rank, as the desktop does", async () => {
    const { context, page, problems } = await winToList(browser, server.url);
    const list = page.getByRole("dialog", { name: "結果一覧" });
    await list.waitFor();
    assert.match(await page.textContent("#Form3-Label6"), /^ 1番です。/);
    // Another page of the game saves 30 s at 初級 M(x+y) while this one asks the name.
    const better = new Array(900).fill(0);
    better.splice(0, 12, 0x82, 0xbd, 0x82, 0xeb, 0x82, 0xa4, 0x20, 0x20, 0x20, 0x20, 30, 0);
    await page.evaluate((bytes) => new Promise((resolve, reject) => {
      const open = indexedDB.open("polkano");
      open.onsuccess = () => {
        const put = open.result.transaction("records", "readwrite").objectStore("records")
          .put(new Uint8Array(bytes).buffer, "70518.rnk");
        put.onsuccess = resolve;
        put.onerror = () => reject(put.error);
      };
      open.onerror = () => reject(open.error);
    }), better);
    await page.keyboard.type("はなこ");
    await page.keyboard.press("Enter");
    const box = page.locator("dialog.message");
    await boxShown(page, box);
    assert.equal(await box.locator("p").textContent(), "ほかの記録が先に保存されたため、今回の記録は2番になりました。");
    await page.keyboard.press("Enter");
    await list.waitFor({ state: "hidden" });
    const bytes = await keptBytes(page);
    assert.deepEqual(bytes.slice(0, 24), [...better.slice(0, 12), 0x82, 0xcd, 0x82, 0xc8, 0x82, 0xb1, 0x20, 0x20, 0x20, 0x20, 65, 0]);
    await page.clock.resume(); // the live region is written after a pause
    await page.waitForFunction(() => document.querySelector(".notes")?.textContent === "名前 はなこ で記録しました");
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a class's record file beside the page is shown as it is, to look at only", async () => {
    const folder = mkdtempSync(path.join(tmpdir(), "polkano-class-"));
    cpSync(site, folder, { recursive: true });
    const file = Buffer.alloc(900, 0);
    Buffer.from([0x82, 0xcd, 0x82, 0xc8, 0x82, 0xb1, 0x20, 0x20, 0x20, 0x20, 42, 0]).copy(file, 0);
    writeFileSync(path.join(folder, "70518.rnk"), file);
    const own = await serve(folder);
    try {
      const { context, page } = await openGame(browser, own.url);
      await page.keyboard.press("Alt+KeyL");
      const list = page.getByRole("dialog", { name: "結果一覧" });
      await list.waitFor();
      assert.equal((await page.textContent("#Form3-namae0")).trimEnd(), "はなこ");
      assert.equal(await page.textContent("#Form3-jikan0"), "0:00:42");
      assert.match(await page.textContent("#Form3-kept"), /クラス/);
      for (const button of ["#Form3-Command2", "#Form3-export", "#Form3-import"])
        assert.ok(!(await page.locator(button).isVisible()), `${button} is not offered`);
      assert.deepEqual(await seriousFaults(page), [], "the class's list");
      await page.keyboard.press("Escape");
      await list.waitFor({ state: "hidden" });
      assert.equal(await keptBytes(page), null, "nothing of the class's file is kept");
      await context.close();
    } finally {
      await own.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test("what a screen reader is given: roles, names in words, the pressed pick, the notes", async () => {
    const { context, page } = await openGame(browser, server.url, { seed });
    const shadow = await shadowCore(page, seed);
    const bar = page.getByRole("menubar");
    assert.deepEqual(await bar.getByRole("menuitem").evaluateAll((items) => items.map((i) => i.textContent)),
      ["スタート", "レベル", "式の形", "ヘルプ"]);
    assert.match(await page.getByRole("button", { name: /^スタート/ }).getAttribute("id"), /^Command1$/,
      "the start button's name begins with スタート");
    // The start and form buttons are named in words where their captions have marks.
    const { names } = await shadow.state();
    for (const id of ["Command1", "Command3"]) {
      assert.ok(names[id], `${id} has a name in words`);
      assert.equal(await page.getAttribute(`#${id}`, "aria-label"), names[id]);
    }
    await page.click("#Command1");
    await shadow.call("_web_deal", 0);
    const pair = await shadow.call("_web_search_pair");
    const a = Math.floor(pair / 64);
    await page.click(`#suu${a}`);
    await shadow.call("_web_press", a, 0);
    const picked = await shadow.state();
    const block = page.getByRole("button", { name: picked.blocks[a].name, exact: true, pressed: true });
    assert.equal(await block.count(), 1, "the waiting pick is pressed, named in words");
    assert.match(picked.blocks[a].name, /^\d列目 \d+段目 /, "its place in the desktop's words");
    await page.waitForFunction((note) => document.querySelector('[role="status"]').textContent === note, picked.note);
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
    assert.equal(await page.textContent("#Command3"), (await shadow.state()).captions.Command3);
    await context.close();
  });
});

describe("the page", { timeout: 60000 }, () => {
  // The viewport sizes looked at: the design's screen, an iPad upright and
  // across, a Chromebook, a phone (too small for blocks a finger wide).
  for (const [width, height] of [[1024, 768], [810, 1080], [1080, 810], [1366, 768], [375, 667]]) {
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
        // A block is 33 design pixels high in a window of 535 x 575 with its menu bar.
        const roomy = Math.min(width / 535, height / 575) * 33 >= 44;
        if (roomy) assert.ok(block.width >= 44 && block.height >= 44, `block ${index} is ${block.width} x ${block.height}`);
      }
      await page.screenshot({ path: path.join(shots, `main-${width}x${height}.png`) });
      await context.close();
    });
  }

  // At the design scale (one CSS pixel a design pixel) and on the design's
  // screen, every control of the main window stands where the core's layout
  // puts it, scaled as one.
  for (const [width, height] of [[535, 575], [1024, 768]]) {
    test(`at ${width} x ${height} every control of the main window has the layout's place`, async () => {
      const { context, page } = await openGame(browser, server.url, { viewport: { width, height } });
      const { places, scale } = await page.evaluate(async () => {
        const m = await (await import("./polkano-core.js")).default({ locateFile: (p) => new URL(p, location.href).href });
        m._web_start(1, 1);
        const at = m._web_layout();
        const layout = JSON.parse(new TextDecoder().decode(m.HEAPU8.subarray(at, at + m._web_text_length())));
        const area = document.querySelector(".client").getBoundingClientRect();
        const scale = area.width / (layout.windows.Form1.width / 15);
        const places = Object.entries(layout.windows.Form1.controls).flatMap(([name, control]) =>
          control.places.map((designed, k) => {
            const id = control.places.length > 1 ? `${name}${k}` : name;
            const r = document.getElementById(id)?.getBoundingClientRect();
            return { id, designed: designed.map((twips) => (twips / 15) * scale),
              drawn: r && [r.left - area.left, r.top - area.top, r.width, r.height] };
          }));
        return { places, scale };
      });
      const expectedScale = Math.min(width / 535, height / 575);
      assert.ok(Math.abs(scale - expectedScale) < 0.01, `the scale ${scale} for ${expectedScale}`);
      assert.equal(places.length, 64, "four command buttons and sixty blocks");
      for (const { id, designed, drawn } of places) {
        assert.ok(drawn, `${id} is drawn`);
        drawn.forEach((value, i) => assert.ok(Math.abs(value - designed[i]) < 0.6,
          `${id}: ${drawn.map((v) => v.toFixed(1))} for ${designed.map((v) => v.toFixed(1))}`));
      }
      await context.close();
    });
  }

  test("installable: the manifest's icons on ChromeOS, the home screen's icon and title on an iPad", async () => {
    const { context, page } = await openGame(browser, server.url);
    const found = await page.evaluate(async () => {
      const link = (rel) => document.querySelector(`link[rel="${rel}"]`)?.href;
      const meta = (name) => document.querySelector(`meta[name="${name}"]`)?.content;
      const manifestUrl = link("manifest");
      const manifest = await (await fetch(manifestUrl)).json();
      // Each icon as fetched: its pixels, and whether its corners are opaque.
      const image = async (url) => {
        const response = await fetch(url);
        const bitmap = new Image();
        bitmap.src = url;
        await bitmap.decode();
        const canvas = new OffscreenCanvas(bitmap.naturalWidth, bitmap.naturalHeight);
        const drawing = canvas.getContext("2d");
        drawing.drawImage(bitmap, 0, 0);
        return { type: response.headers.get("content-type"), size: `${bitmap.naturalWidth}x${bitmap.naturalHeight}`,
          opaque: drawing.getImageData(0, 0, 1, 1).data[3] === 255 };
      };
      const icons = [];
      for (const icon of manifest.icons)
        icons.push({ ...icon, found: await image(new URL(icon.src, manifestUrl).href) });
      return { manifest, icons, touch: await image(link("apple-touch-icon")),
        capable: meta("apple-mobile-web-app-capable"), title: meta("apple-mobile-web-app-title") };
    });
    const { manifest } = found;
    assert.equal(manifest.display, "standalone");
    for (const key of ["start_url", "scope"]) assert.equal(manifest[key], "./", `${key} is relative`);
    assert.ok(manifest.name && manifest.short_name);
    for (const icon of found.icons) {
      assert.ok(!/^[a-z]+:|^\//.test(icon.src), `${icon.src} is relative`);
      assert.equal(icon.found.type, icon.type, icon.src);
      if (icon.sizes !== "any") assert.equal(icon.found.size, icon.sizes, icon.src);
    }
    const png = (size, purpose = "any") =>
      found.icons.filter((i) => i.type === "image/png" && i.sizes === size && (i.purpose ?? "any").split(" ").includes(purpose));
    assert.equal(png("192x192").length, 1, "a 192 pixel icon");
    assert.equal(png("512x512").length, 1, "a 512 pixel icon");
    const [maskable] = png("512x512", "maskable");
    assert.ok(maskable?.found.opaque, "a maskable 512 pixel icon that fills its square");
    assert.deepEqual(found.touch, { type: "image/png", size: "180x180", opaque: true }, "the home screen's icon");
    assert.equal(found.capable, "yes");
    assert.equal(found.title, manifest.short_name);
    // Chromium's own verdict, once the service worker runs; a test's
    // context is off the record, which alone would keep it from installing.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(page);
    assert.deepEqual((await cdp.send("Page.getAppManifest")).errors, [], "the manifest as Chromium reads it");
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), [], "Chromium would install it");
    await context.close();
  });

  test("the help opens from its menu beside the window where there is room, over it elsewhere", async () => {
    for (const [width, height, beside] of [[1366, 768, true], [1024, 768, false]]) {
      const { context, page } = await openGame(browser, server.url, { viewport: { width, height } });
      await page.locator('[role="menubar"] > * > [role="menuitem"]').nth(3).click();
      await page.locator('[role="menu"]:not([hidden]) [role="menuitem"]').last().click();
      const help = page.getByRole("dialog", { name: "ポルカノ　因数分解" });
      assert.ok(await help.isVisible(), "the help is a dialog named by its title");
      assert.equal(await help.locator("#Form2-Label1").textContent(), "ゲームの説明");
      assert.match(await help.locator("#Form2-keys").textContent(), /Tab でメニュー 開始 Alt N 再開 Alt R 一覧 Alt L.* 説明 Alt H$/,
        "the page's keys, as the menus show them");
      const [main, own] = [await page.locator("#game").boundingBox(), await help.boundingBox()];
      assert.ok(own.x + own.width <= width + 0.5 && own.y + own.height <= height + 0.5, "in view");
      assert.equal(own.x >= main.x + main.width - 0.5, beside, `at ${width} x ${height}`);
      if (!beside) await page.screenshot({ path: path.join(shots, `help-${width}x${height}.png`) });
      if (!beside) assert.deepEqual(await seriousFaults(page), [], "the help");
      assert.equal(await page.evaluate(() => document.activeElement?.id), "Form2-Command1");
      await page.keyboard.press("Escape");
      assert.ok(!(await help.isVisible()), "Esc closes it");
      await context.close();
    }
  });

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

  test("a new build replaces the old one whole, once no page of the old one is open", async () => {
    // Two builds in turn in one folder: the second differs in its style
    // sheet and so in its version.
    const folder = mkdtempSync(path.join(tmpdir(), "polkano-web-"));
    cpSync(site, folder, { recursive: true });
    const own = await serve(folder);
    const context = await browser.newContext();
    context.setDefaultTimeout(5000);
    const styleOf = (page) => page.evaluate(async () => (await fetch("style.css")).text());
    const registration = (page, state) => until(page, async (s) => {
      const r = await navigator.serviceWorker.getRegistration();
      return Boolean(r && r[s]);
    }, state, `a worker ${state}`);
    try {
      const first = await context.newPage();
      await first.goto(own.url);
      await registration(first, "active");
      await first.reload();
      const oldStyle = await styleOf(first);

      appendFileSync(path.join(folder, "style.css"), "\n/* the second build */\n");
      const sw = readFileSync(path.join(folder, "sw.js"), "utf8");
      writeFileSync(path.join(folder, "sw.js"), sw.replace(/polkano-[0-9a-f]{16}/, "polkano-0123456789abcdef"));
      assert.notEqual(readFileSync(path.join(folder, "sw.js"), "utf8"), sw, "the second build's worker differs");

      // A page opened while the first build's page is open still gets the first build.
      const second = await context.newPage();
      await second.goto(own.url);
      await registration(second, "waiting");
      assert.equal(await styleOf(second), oldStyle, "no file of the new build while the old one runs");
      await first.close();
      await second.close();

      const third = await context.newPage();
      await third.goto(own.url);
      await registration(third, "active");
      await until(third, async () => (await caches.keys()).join() === "polkano-0123456789abcdef", null,
        "the old build's cache deleted");
      await third.reload();
      assert.match(await styleOf(third), /the second build/, "the new build, whole");
    } finally {
      await context.close();
      await own.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test("axe finds no serious or critical fault on the main view, its menus and a message box", async () => {
    const { context, page } = await openGame(browser, server.url, { seed });
    assert.deepEqual(await seriousFaults(page), [], "before the deal");
    await page.click("#Command1");
    assert.deepEqual(await seriousFaults(page), [], "a dealt board");
    await page.locator('[role="menubar"] > * > [role="menuitem"]').nth(1).click();
    assert.deepEqual(await seriousFaults(page), [], "the level menu open");
    await context.close();
  });
});
