// Renders the page's install icons from the SVGs with Debian's Chromium:
// 192 and 512 pixels for the manifest, a maskable 512 and the 180 pixels an
// iPad's home screen takes. Usage: node tools/web/icons.mjs (after npm ci in web/)
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";

const require = createRequire(new URL("../../web/package.json", import.meta.url));
const { chromium } = require("playwright-core");
const icons = new URL("../../data/icons/", import.meta.url);
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true });
for (const [source, size, name] of [["polkano.svg", 192, "polkano-192.png"], ["polkano.svg", 512, "polkano-512.png"],
  ["polkano-maskable.svg", 512, "polkano-maskable-512.png"], ["polkano-maskable.svg", 180, "polkano-180.png"]]) {
  const page = await browser.newPage({ viewport: { width: size, height: size } });
  const svg = readFileSync(new URL(source, icons), "utf8").replace(/width="256" height="256"/, `width="${size}" height="${size}"`);
  await page.setContent(`<body style="margin:0">${svg}</body>`);
  await page.locator("svg").screenshot({ path: new URL(name, icons).pathname, omitBackground: true });
  await page.close();
}
await browser.close();
