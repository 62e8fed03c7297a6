#!/usr/bin/env node
// Figures of the browser build against the desktop one, measured in headless chromium on
// SwiftShader and printed, never asserted:
//  - the page's transfer size with everything it loads, gzip-compressed as served;
//  - the time from navigation to the start screen (fresh storage, median of 3);
//  - simulation time per frame of tutorial 2 and main level 10 played by the autoplayer
//    without drawing (?headless: the desktop's headless loop inside the page), against the
//    desktop build's --headless run of the same level, seed and frames, in the same run;
//  - frames per second and frame-step time with drawing, in main level 10.
//
//   make web && make build && node bench/web_figures.mjs
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { Browser } from "../tests/web/chromium.mjs";
import { serve } from "../tools/web-serve.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const native = path.join(repo, "build/release/app/tether");
const levels = [{ name: "tutorial 2", number: 1 }, { name: "main 10", number: 12 }];
const warmFrames = 300, measuredFrames = 5400, repeats = 3, seed = 1;
const prefsText = (level) => `tether-prefs 1\nLevel=${level}\nend 1\n`;

const server = await serve(path.join(repo, "build/web"), { port: 0 });
const origin = `http://127.0.0.1:${server.address().port}/`;
const status = (b) => b.evaluate("window.tether.status");

async function withBrowser(run) {
  const b = await Browser.launch();
  try {
    return await run(b);
  } finally {
    await b.close();
  }
}

/// Stores `level` as the progress, then opens the page with `query`.
async function openAtLevel(b, level, query) {
  await b.open(origin + "?headless&frames=1");
  await b.waitFor("window.tether.ready");
  await b.evaluate(`new Promise((done, fail) => {
    FS.writeFile("/prefs/prefs.txt", ${JSON.stringify(prefsText(level))});
    FS.syncfs(false, (err) => (err ? fail(err) : done(true)));
  })`);
  await b.open(origin + query);
}

// Transfer size and time to the start screen
const loads = [];
for (let i = 0; i < 3; ++i) {
  loads.push(await withBrowser(async (b) => {
    await b.send("Network.enable");
    let bytes = 0;
    b.on((method, params) => method === "Network.loadingFinished" && (bytes += params.encodedDataLength));
    const start = Date.now();
    await b.open(origin);
    await b.waitFor('window.tether.status && window.tether.status.screenState === "Start"');
    return { ms: Date.now() - start, bytes, startup: (await status(b)).startup };
  }));
}
loads.sort((a, b) => a.ms - b.ms);
const median = loads[1];
console.log(`transfer: ${(median.bytes / 1e6).toFixed(2)} MB (gzip, all the page loads)`);
console.log(`navigation to start screen: ${median.ms} ms (median of ${loads.map((l) => l.ms).join(", ")});` +
  ` of it in the game from main: first frame ${median.startup.firstFrameMs} ms, start screen ${median.startup.startScreenMs} ms`);

// Simulation per frame: page against desktop
function nativeMs(level, frames) {
  const prefs = mkdtempSync(path.join(tmpdir(), "tether-figures-"));
  try {
    writeFileSync(path.join(prefs, "prefs.txt"), prefsText(level));
    const start = process.hrtime.bigint();
    execFileSync(native, ["--headless", "--autoplay", "--seed", String(seed), "--frames", String(frames),
      "--prefs", prefs], { stdio: "ignore" });
    return Number(process.hrtime.bigint() - start) / 1e6;
  } finally {
    rmSync(prefs, { recursive: true, force: true });
  }
}

/// Milliseconds of a ?headless page run of `frames` frames from `level` (the same loop as
/// the desktop's --headless, run at once inside the page).
const pageMs = (level, frames) => withBrowser(async (b) => {
  await openAtLevel(b, level, `?headless&autoplay&seed=${seed}&frames=${frames}`);
  const s = await b.waitFor("window.tether.status && window.tether.status.headlessMs !== undefined && window.tether.status",
    { timeoutMs: 120000 });
  return { ms: s.headlessMs, type: s.levelType, shown: s.displayLevel };
});

for (const level of levels) {
  // A short and a long run, the short one subtracted: what is left is frames of play, not
  // start-up. The fastest of a few: the machine's other load only ever adds time.
  let desktop = Infinity, page = Infinity, long;
  for (let i = 0; i < repeats; ++i) {
    desktop = Math.min(desktop, (nativeMs(level.number, warmFrames + measuredFrames) -
      nativeMs(level.number, warmFrames)) / measuredFrames);
    const short = await pageMs(level.number, warmFrames);
    long = await pageMs(level.number, warmFrames + measuredFrames);
    page = Math.min(page, (long.ms - short.ms) / measuredFrames);
  }
  console.log(`simulation per frame, ${level.name} (frames ${warmFrames}-${warmFrames + measuredFrames}, ending in` +
    ` ${long.type} ${long.shown + 1}): page ${page.toFixed(3)} ms, desktop ${desktop.toFixed(3)} ms,` +
    ` ratio ${(page / desktop).toFixed(2)}`);
}

// Drawn frames on SwiftShader in the heaviest level
await withBrowser(async (b) => {
  await openAtLevel(b, 12, `?autoplay&seed=${seed}`);
  const a = await b.waitFor('window.tether.status && window.tether.status.screenState === "ActionPhase" && window.tether.status',
    { timeoutMs: 60000 });
  const t0 = Date.now();
  await new Promise((r) => setTimeout(r, 10000));
  const z = await status(b);
  const seconds = (Date.now() - t0) / 1000;
  console.log(`drawn, main 10 on SwiftShader: ${((z.frames - a.frames) / seconds).toFixed(1)} frames/s,` +
    ` frame step ${((z.stepMsTotal - a.stepMsTotal) / (z.frames - a.frames)).toFixed(2)} ms`);
});
server.close();
