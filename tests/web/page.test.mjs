// The browser build played in headless chromium: the start screen, a touch launch, an
// autoplayed win whose progress survives a reload in IndexedDB, and damaged stored
// preferences. Needs `make web` first (build/web); `make web-test` runs both.
//
// TETHER_WEB_SHOTS=DIR keeps the screenshots taken (start screen, play, win) in DIR.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../../tools/web-serve.mjs";
import { Browser, decodePng } from "./chromium.mjs";

const page = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../build/web");
let server, origin;

before(async () => {
  assert.ok(existsSync(path.join(page, "tether.wasm")), `no browser build in ${page}: run make web`);
  server = await serve(page, { host: "127.0.0.1", port: 0 });
  origin = `http://127.0.0.1:${server.address().port}/`;
});
after(() => server?.close());

const status = (browser) => browser.evaluate("window.tether.status");
const onScreen = (state) => `window.tether.status && window.tether.status.screenState === "${state}"`;
const errorsIn = (browser) => browser.console.filter((m) => m.type === "error" || m.type === "exception");

function keep(name, png) {
  const dir = process.env.TETHER_WEB_SHOTS;
  if (!dir) return;
  mkdirSync(dir, { recursive: true });
  writeFileSync(path.join(dir, name), png);
}

/// The colour at a CSS-pixel point of a screenshot taken at the browser's scale.
function colourAt(shot, scale, x, y) {
  const i = (Math.round(y * scale) * shot.width + Math.round(x * scale)) * shot.channels;
  return [shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]];
}

async function withBrowser(run) {
  const browser = await Browser.launch();
  try {
    await run(browser);
  } finally {
    await browser.close();
  }
}

test("a fresh page shows the start screen, portrait and drawn, with no console errors", () =>
  withBrowser(async (browser) => {
    await browser.open(origin);
    await browser.waitFor(onScreen("Start"), { what: "the start screen" });
    const s = await status(browser);
    assert.equal(s.levelNumber, 0);
    assert.equal(s.levelType, "Tutorial");
    const button = await browser.evaluate('tether.locate("/UI/Start/StartButton")');
    assert.ok(button, "the start button is shown");

    const png = await browser.screenshot();
    keep("start.png", png);
    const shot = decodePng(png);
    assert.ok(shot.height > shot.width, `portrait: ${shot.width}x${shot.height}`);
    // Drawn, not blank: many colours over the picture, and the button's orange under its centre.
    const colours = new Set();
    for (let i = 0; i < shot.pixels.length; i += shot.channels * 97)
      colours.add((shot.pixels[i] << 16) | (shot.pixels[i + 1] << 8) | shot.pixels[i + 2]);
    assert.ok(colours.size > 50, `only ${colours.size} colours in the screenshot`);
    const [r, g, b] = colourAt(shot, browser.settings.scale, button.x, button.y + button.height * 0.35);
    assert.ok(r > 200 && g > 80 && g < 170 && b < 80, `the start button is orange, found ${[r, g, b]}`);

    assert.deepEqual(errorsIn(browser), []);
  }));

test("the canvas follows resizes and turns of the phone, portrait at the device pixel ratio", () =>
  withBrowser(async (browser) => {
    await browser.open(origin);
    await browser.waitFor(onScreen("Start"), { what: "the start screen" });
    const cases = [
      { width: 360, height: 740, scale: 3, cssWidth: 360 },             // a narrower phone
      { width: 892, height: 412, scale: 2, cssWidth: (412 * 9) / 16 },  // turned: 9:16, centred
      { width: 412, height: 892, scale: 2, cssWidth: 412 },             // and back
    ];
    for (const c of cases) {
      await browser.send("Emulation.setDeviceMetricsOverride",
        { width: c.width, height: c.height, deviceScaleFactor: c.scale, mobile: true });
      const expected = [Math.round(c.cssWidth * c.scale), c.height * c.scale];
      const size = await browser.waitFor(`Math.abs(Module.canvas.width - ${expected[0]}) <= 1 &&
        Module.canvas.height === ${expected[1]} && [Module.canvas.width, Module.canvas.height]`,
        { what: `a ${expected.join("x")} canvas for ${c.width}x${c.height}`, timeoutMs: 5000 });
      assert.ok(size[1] > size[0], `portrait: ${size}`);
      // The game lays its screens out for the new size: the start button stays centred.
      const button = await browser.evaluate('tether.locate("/UI/Start/StartButton")');
      assert.ok(Math.abs(button.x - c.width / 2) < 2, `button centred at ${button.x} of ${c.width}`);
    }
  }));

test("a hidden tab pauses the game and its sound, and both go on when it is shown", () =>
  withBrowser(async (browser) => {
    await browser.open(origin);
    await browser.waitFor(onScreen("Start"), { what: "the start screen" });
    await browser.waitFor("Module.SDL2 && Module.SDL2.audioContext", { what: "the sound output" });
    const show = (hidden) => browser.evaluate(`Object.defineProperty(document, "hidden",
      { value: ${hidden}, configurable: true }); document.dispatchEvent(new Event("visibilitychange")); true`);
    const frames = () => browser.evaluate("window.tether.status.frames");

    await show(true);
    const paused = await frames();
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await frames(), paused, "no frames while hidden");
    await browser.waitFor('Module.SDL2.audioContext.state === "suspended"', { what: "the sound suspended" });

    await show(false);
    await browser.waitFor(`window.tether.status.frames > ${paused} + 5`, { what: "frames again", timeoutMs: 5000 });
    await browser.waitFor('Module.SDL2.audioContext.state === "running"', { what: "the sound resumed", timeoutMs: 5000 });
  }));

test("a tap on the start button, then a touch dragged and released, launches the ball", () =>
  withBrowser(async (browser) => {
    await browser.open(origin);
    await browser.waitFor(onScreen("Start"), { what: "the start screen" });
    const button = await browser.evaluate('tether.locate("/UI/Start/StartButton")');
    await browser.touchPath([{ x: button.x, y: button.y }]);
    await browser.waitFor(onScreen("ActionPhase"), { what: "play after the tap" });
    assert.equal((await status(browser)).launches, 0);

    // The stick appears where the finger lands; pulling down steers away from the ball ahead.
    const { width, height } = browser.settings;
    const from = { x: width / 2, y: height * 0.7 };
    const pull = [];
    for (let i = 1; i <= 12; ++i) pull.push({ x: from.x, y: from.y + i * 8 });
    await browser.touchPath([from, ...pull], 60);
    const s = await browser.waitFor("window.tether.status.launches >= 1 && window.tether.status",
      { what: "a launch", timeoutMs: 15000 });
    assert.ok(s.launches >= 1);
    keep("play.png", await browser.screenshot());
    assert.deepEqual(errorsIn(browser), []);
  }));

test("an autoplayed win of tutorial 1 is kept in IndexedDB across a reload", () =>
  withBrowser(async (browser) => {
    await browser.open(origin + "?autoplay&seed=3");
    const won = await browser.waitFor(
      `window.tether.status && window.tether.status.levelNumber >= 1 && !window.tether.saving &&
       window.tether.status`, { what: "tutorial 1 won", timeoutMs: 180000 });
    if (won.screenState === "Finish") keep("win.png", await browser.screenshot());
    const stored = won.levelNumber;
    // The win reached analytics: the console and the page's bounded store.
    const lines = await browser.evaluate('JSON.parse(localStorage.getItem("tether.analytics")).map(JSON.parse)');
    const complete = lines.filter((l) => l.event === "progression" && l.status === "complete");
    assert.ok(complete.length >= 1, JSON.stringify(lines));
    assert.ok(browser.console.some((m) => m.text.startsWith("analytics ") && m.text.includes('"complete"')));

    await browser.open(origin);  // no autoplay: what the player would see coming back
    await browser.waitFor(onScreen("Start"), { what: "the start screen after the reload" });
    const back = await status(browser);
    assert.equal(back.levelNumber, stored);
    assert.equal(back.displayLevel, stored, "the start screen shows the next level");
    assert.equal(back.autoplay, undefined, "the reload plays itself no more");
    assert.deepEqual(errorsIn(browser), []);
  }));

test("a damaged level file shows its error where the level would be, and the page goes on", () =>
  withBrowser(async (browser) => {
    await browser.open(origin + "?autoplay&seed=3");
    await browser.waitFor("window.tether.ready", { what: "the program" });
    // yaml-cpp reports this by throwing: the loader must catch it inside the page too.
    const broken = JSON.stringify("objects: [unclosed\n");
    await browser.evaluate(`FS.writeFile("/content/levels/tutorial_2.yaml", ${broken}), true`);
    const s = await browser.waitFor("window.tether.status && window.tether.status.levelError && window.tether.status",
      { what: "the level error", timeoutMs: 180000 });
    assert.match(s.levelError, /tutorial_2\.yaml:\d+:\d+/);
    assert.equal(await browser.evaluate("window.tether.stopped"), null);
    const frames = s.frames;
    await browser.waitFor(`window.tether.status.frames > ${frames} + 10`, { what: "frames after the error" });
  }));

test("damaged stored preferences start on defaults and the damaged copy is kept", () =>
  withBrowser(async (browser) => {
    await browser.open(origin);
    await browser.waitFor(onScreen("Start"), { what: "the first start screen" });
    const damaged = "tether-prefs 1\nLevel=banana\nCoins=1e99\n\u0001\u0002 not a line\n";
    await browser.evaluate(`new Promise((done, fail) => {
      FS.writeFile("/prefs/prefs.txt", ${JSON.stringify(damaged)});
      FS.syncfs(false, (err) => (err ? fail(err) : done(true)));
    })`);

    await browser.open(origin);
    await browser.waitFor(onScreen("Start"), { what: "the start screen over damaged preferences" });
    const s = await status(browser);
    assert.equal(s.levelNumber, 0, "the unreadable level reads as its default");
    assert.equal(s.coins, 0, "the unreadable coins read as theirs");
    await browser.waitFor("!window.tether.saving", { what: "the preferences copied" });

    // Reloaded once more: the copy set aside is in IndexedDB, not only in the page's memory.
    await browser.open(origin);
    await browser.waitFor(onScreen("Start"), { what: "the start screen after the damage" });
    const kept = await browser.evaluate(`FS.readdir("/prefs").filter((f) => f.startsWith("prefs.txt.damaged-"))
      .map((f) => FS.readFile("/prefs/" + f, { encoding: "utf8" }))`);
    assert.deepEqual(kept, [damaged]);
  }));
