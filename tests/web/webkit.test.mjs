// The same game in WebKit, the engine of Safari: Debian's WebKitGTK driven
// through its WebDriver (WebKitWebDriver, started by tests/web/webkit.sh at
// WEBKIT_DRIVER). A deal, a removal by tap, and a won game whose record is
// saved. The pairs are read from the block captions of the form M(x+y).

import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { serve } from "./harness.mjs";

const driver = process.env.WEBKIT_DRIVER ?? "http://127.0.0.1:4444";
const browserBinary = process.env.WEBKIT_BROWSER ?? "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
let server;
let session;

// One WebDriver command, 10 s at most.
async function command(method, path, body) {
  const response = await fetch(`${driver}${path}`, {
    method,
    headers: { "content-type": "application/json" },
    body: body && JSON.stringify(body),
    signal: AbortSignal.timeout(10000),
  });
  const { value } = await response.json();
  if (value?.error) throw new Error(`${method} ${path}: ${value.error}: ${value.message}`);
  return value;
}
const run = (script, ...args) => command("POST", `/session/${session}/execute/sync`, { script, args });
const element = async (css) =>
  Object.values(await command("POST", `/session/${session}/element`, { using: "css selector", value: css }))[0];
const click = async (css) => command("POST", `/session/${session}/element/${await element(css)}/click`, {});

async function until(script, what, ...args) {
  for (const deadline = Date.now() + 10000; Date.now() < deadline;) {
    if (await run(script, ...args)) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`waited 10 s for ${what}`);
}

// A removable pair of the board as the captions show it (form M(x+y)): a
// factored "ka(x±y)" goes with the expanded "kax±kay" of the same signs,
// in the same column, the same row or diagonally next to it.
const findPair = `
  const terms = (caption) => {
    const number = (sign, digits) => (sign === "-" ? -1 : 1) * (digits === "" ? 1 : Number(digits));
    let m = /^([ -]?)(\\d*)a\\(x([+-])y\\)/.exec(caption);
    if (m) { const a = number(m[1], m[2]); return { factored: true, a, b: m[3] === "+" ? a : -a }; }
    m = /^([ -]?)(\\d*)ax([+-])(\\d*)ay$/.exec(caption);
    return m && { factored: false, a: number(m[1], m[2]), b: number(m[3], m[4]) };
  };
  const blocks = [...document.querySelectorAll(".block:not([hidden])")].map((b) =>
    ({ index: Number(b.dataset.index), ...terms(b.textContent) }));
  for (const x of blocks) for (const y of blocks) {
    const [cx, rx, cy, ry] = [Math.floor(x.index / 15), x.index % 15, Math.floor(y.index / 15), y.index % 15];
    const inLine = cx === cy || rx === ry || (Math.abs(cx - cy) === 1 && Math.abs(rx - ry) === 1);
    if (x.factored && !y.factored && x.a === y.a && x.b === y.b && inLine) return [x.index, y.index];
  }
  return null;`;

const shownBlocks = () => run(`return document.querySelectorAll(".block:not([hidden])").length;`);

before(async () => {
  server = await serve();
  const created = await command("POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: browserBinary, args: ["--automation"] } } },
  });
  session = created.sessionId;
  await command("POST", `/session/${session}/url`, { url: server.url });
  await until(`return !document.getElementById("game").hasAttribute("aria-busy");`, "the game to load");
});
after(async () => {
  if (session) await command("DELETE", `/session/${session}`).catch(() => undefined);
  await server?.close();
});

test("WebKit: a deal, a removal by tap, a won game's record saved", { timeout: 120000 }, async () => {
  await click("#Command1");
  assert.equal(await shownBlocks(), 28, "初級 deals 28 blocks");

  // A removal by tap: the pointer is a finger.
  const [a, b] = await run(findPair);
  for (const index of [a, b]) {
    const origin = { "element-6066-11e4-a52e-4f735466cecf": await element(`#suu${index}`) };
    await command("POST", `/session/${session}/actions`, {
      actions: [{ type: "pointer", id: "finger", parameters: { pointerType: "touch" },
        actions: [{ type: "pointerMove", origin, x: 0, y: 0 }, { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }] }],
    });
  }
  assert.equal(await shownBlocks(), 26, "the tapped pair went");

  // Played on to the end; a deal that ends in a dead end is dealt anew.
  let won = false;
  for (let deal = 0; deal < 8 && !won; ++deal) {
    const dealt = Date.now();
    for (let pair; (pair = await run(findPair));) {
      // A game of less than half a second would have no time to keep.
      if ((await shownBlocks()) === 2) await new Promise((resolve) => setTimeout(resolve, Math.max(0, 1600 - (Date.now() - dealt))));
      const shown = await shownBlocks();
      for (const index of pair) await click(`#suu${index}`);
      // The last pair goes with the end's box, a moment after the press.
      await until(`return document.querySelectorAll(".block:not([hidden])").length < ${shown};`, "the pair to go");
    }
    await until(`return document.querySelector("dialog.message")?.open;`, "the end's box");
    won = (await run(`return document.querySelector("dialog.message h2").textContent;`)) === "いい";
    await click("dialog.message button");
    if (!won) await click("#Command1");
  }
  assert.ok(won, "one of eight deals played to a win");
  await until(`return document.activeElement?.id === "Form3-Text1";`, "the name box of the list");
  await command("POST", `/session/${session}/element/${await element("#Form3-Text1")}/value`, { text: "はなこ\uE007" });
  await until(`return !document.getElementById("Form3").open;`, "the list to close on Enter");

  const kept = await command("POST", `/session/${session}/execute/async`, {
    script: `const done = arguments[0];
      const open = indexedDB.open("polkano");
      open.onsuccess = () => {
        const get = open.result.transaction("records").objectStore("records").get("70518.rnk");
        get.onsuccess = () => done([...new Uint8Array(get.result)]);
      };`,
    args: [],
  });
  assert.equal(kept.length, 900);
  assert.deepEqual(kept.slice(0, 10), [0x82, 0xcd, 0x82, 0xc8, 0x82, 0xb1, 0x20, 0x20, 0x20, 0x20], "はなこ in code page 932");
  assert.ok(kept[10] + 256 * kept[11] > 0, "with its time");
});
