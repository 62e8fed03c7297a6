// Headless chromium driven over the DevTools protocol on a pipe (no WebSocket, no npm
// package): the system's own browser, a fresh profile per launch, one page at a time.
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { inflateSync } from "node:zlib";

/// The browser to drive: $CHROMIUM, else chromium (or chromium-browser) on PATH.
export function findChromium() {
  for (const name of [process.env.CHROMIUM, "chromium", "chromium-browser"]) {
    if (!name) continue;
    const found = spawnSync("sh", ["-c", 'command -v "$0"', name], { encoding: "utf8" });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

export class Browser {
  /// Starts chromium with a phone-sized window; `profile` reuses a profile folder (its
  /// IndexedDB) across launches, otherwise a fresh one is made and removed on close.
  static async launch({ width = 412, height = 892, scale = 2, profile = null } = {}) {
    const executable = findChromium();
    if (!executable) throw new Error("no chromium on PATH (make web installs it)");
    const ownProfile = !profile;
    const userDataDir = profile || mkdtempSync(path.join(tmpdir(), "tether-chromium-"));
    const args = [
      "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-first-run", "--disable-quic", "--disable-extensions", "--mute-audio",
      "--autoplay-policy=no-user-gesture-required", `--user-data-dir=${userDataDir}`,
      "--remote-debugging-pipe", `--window-size=${width},${height}`, "about:blank",
    ];
    // Chromium refuses to start as root inside its sandbox; ordinary users keep it.
    if (process.getuid?.() === 0) args.unshift("--no-sandbox");
    // Its own process group, so its helper processes (renderer, GPU) end with it.
    const child = spawn(executable, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"], detached: true });
    const browser = new Browser(child, { userDataDir, ownProfile, width, height, scale });
    await browser.attach();
    return browser;
  }

  constructor(child, settings) {
    this.child = child;
    this.settings = settings;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = "";
    child.stderr.on("data", (d) => (this.stderr = (this.stderr + d).slice(-4000)));
    let buffer = "";
    child.stdio[4].on("data", (chunk) => {
      buffer += chunk.toString("utf8");
      let end;
      while ((end = buffer.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        this.dispatch(message);
      }
    });
    this.exited = new Promise((resolve) => child.once("exit", resolve));
    this.exited.then(() => {
      for (const { reject } of this.pending.values())
        reject(new Error("chromium exited: " + this.stderr.slice(-800)));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
    } else if (message.method) {
      for (const listener of this.listeners) listener(message.method, message.params || {});
    }
  }

  /// Sends one protocol command to the page (or to the browser with `browser: true`).
  send(method, params = {}, { browser = false } = {}) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (!browser) message.sessionId = this.sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  on(listener) {
    this.listeners.push(listener);
  }

  async attach() {
    const { targetInfos } = await this.send("Target.getTargets", {}, { browser: true });
    const page = targetInfos.find((t) => t.type === "page");
    const { sessionId } = await this.send("Target.attachToTarget",
      { targetId: page.targetId, flatten: true }, { browser: true });
    this.sessionId = sessionId;
    this.console = [];
    this.on((method, params) => {
      if (method === "Runtime.consoleAPICalled")
        this.console.push({ type: params.type, text: params.args.map((a) => a.value ?? a.description).join(" ") });
      else if (method === "Runtime.exceptionThrown")
        this.console.push({ type: "exception", text: params.exceptionDetails.exception?.description || params.exceptionDetails.text });
      else if (method === "Log.entryAdded")
        this.console.push({ type: params.entry.level === "error" ? "error" : "log", text: params.entry.text });
    });
    await this.send("Runtime.enable");
    await this.send("Log.enable");
    await this.send("Page.enable");
    const { width, height, scale } = this.settings;
    await this.send("Emulation.setDeviceMetricsOverride",
      { width, height, deviceScaleFactor: scale, mobile: true });
    await this.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  }

  /// Opens `url` and waits for its load event.
  async open(url) {
    const loaded = new Promise((resolve) => {
      const listener = (method) => method === "Page.loadEventFired" && resolve();
      this.on(listener);
    });
    const { errorText } = await this.send("Page.navigate", { url });
    if (errorText) throw new Error(`cannot open ${url}: ${errorText}`);
    await loaded;
  }

  /// The value of a page expression (awaited when it is a promise).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate",
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  /// Polls the expression until it is truthy; its value, or an error after `timeoutMs`.
  async waitFor(expression, { timeoutMs = 60000, what = expression } = {}) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression).catch(() => null);
      if (value) return value;
      if (Date.now() > end) {
        const status = await this.evaluate("JSON.stringify(window.tether && window.tether.status)").catch(() => "?");
        throw new Error(`timed out waiting for ${what}; status ${status}; console ${JSON.stringify(this.console.slice(-8))}`);
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  /// A touch: `points` is a list of {x, y} in CSS pixels, the first one the press, the last
  /// one the release, each held for `holdMs`.
  async touchPath(points, holdMs = 50) {
    const at = (p) => [{ x: p.x, y: p.y, id: 1 }];
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(points[0]) });
    for (const p of points.slice(1)) {
      await new Promise((r) => setTimeout(r, holdMs));
      await this.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(p) });
    }
    await new Promise((r) => setTimeout(r, holdMs));
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  /// The page as a PNG (a Buffer).
  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close", {}, { browser: true }),
        new Promise((r) => setTimeout(r, 3000))]);
    } catch {
      // already gone
    }
    if (this.child.exitCode === null) this.child.kill("SIGKILL");
    await this.exited;
    try {
      process.kill(-this.child.pid, "SIGKILL");  // helpers still writing to the profile
    } catch {
      // the group is gone already
    }
    if (!this.settings.ownProfile) return;
    for (let tries = 0; ; ++tries) {
      try {
        rmSync(this.settings.userDataDir, { recursive: true, force: true });
        return;
      } catch (err) {
        if (tries >= 20) throw err;
        await new Promise((r) => setTimeout(r, 100));
      }
    }
  }
}

/// Decodes an 8-bit RGB or RGBA PNG (what chromium's screenshots are) into
/// { width, height, channels, pixels }.
export function decodePng(png) {
  if (png.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || (data[9] !== 2 && data[9] !== 6) || data[12] !== 0)
        throw new Error("only 8-bit, non-interlaced RGB(A) PNGs are read here");
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 0xff;
    }
  }
  return { width, height, channels, pixels };
}
