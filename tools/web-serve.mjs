#!/usr/bin/env node
// Serves the browser build (build/web) as a static site, gzip-compressed as a web server
// would send it, so a phone on the same network can open the page.
//
//   node tools/web-serve.mjs DIR [--host 127.0.0.1] [--port 8080]
//
// --host 0.0.0.0 listens on every address of this machine (for a phone); port 0 picks a
// free one. The address is printed once listening: "serving DIR at http://HOST:PORT/".
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { networkInterfaces } from "node:os";
import path from "node:path";
import { gzipSync } from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
};

/// Starts serving `dir`; resolves to the listening server.
export function serve(dir, { host = "127.0.0.1", port = 8080 } = {}) {
  const root = path.resolve(dir);
  const compressed = new Map();  // file -> { mtime, body }: each file is compressed once

  const server = createServer(async (req, res) => {
    try {
      if (req.method !== "GET" && req.method !== "HEAD") {
        res.writeHead(405).end();
        return;
      }
      const urlPath = decodeURIComponent(new URL(req.url, "http://page").pathname);
      const file = path.resolve(root, "." + (urlPath.endsWith("/") ? urlPath + "index.html" : urlPath));
      // Nothing outside the served folder, whatever the address says.
      if (file !== root && !file.startsWith(root + path.sep)) {
        res.writeHead(404).end();
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
        return;
      }
      const headers = {
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        Vary: "Accept-Encoding",
      };
      let body;
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        let entry = compressed.get(file);
        if (!entry || entry.mtime !== info.mtimeMs) {
          entry = { mtime: info.mtimeMs, body: gzipSync(await readFile(file), { level: 9 }) };
          compressed.set(file, entry);
        }
        body = entry.body;
        headers["Content-Encoding"] = "gzip";
      } else {
        body = await readFile(file);
      }
      headers["Content-Length"] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    } catch (err) {
      res.writeHead(500, { "Content-Type": "text/plain" }).end(String(err) + "\n");
    }
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

function addresses(host, port) {
  if (host !== "0.0.0.0" && host !== "::") return [`http://${host}:${port}/`];
  const found = [];
  for (const list of Object.values(networkInterfaces()))
    for (const a of list || []) if (a.family === "IPv4") found.push(`http://${a.address}:${port}/`);
  return found;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args.splice(i, 2)[1] : fallback;
  };
  const host = option("--host", "127.0.0.1");
  const port = Number(option("--port", "8080"));
  const dir = args[0];
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: web-serve.mjs DIR [--host ADDRESS] [--port N]");
    process.exit(2);
  }
  serve(dir, { host, port }).then(
    (server) => {
      const bound = server.address().port;
      console.log(`serving ${dir} at ${addresses(host, bound).join("  ")}`);
    },
    (err) => {
      console.error(`cannot serve on ${host}:${port}: ${err.message}`);
      process.exit(1);
    },
  );
}
