// What the browser test and the web benchmark share: their command-line options, and a small
// static server for the built site on a free port of 127.0.0.1.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");

// The value after --name on the command line, or `fallback`.
function option(name, fallback) {
  const i = process.argv.indexOf("--" + name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

const type_of = (name) => types[path.extname(name)] || "application/octet-stream";

// Serves the files under `root`; `first(name, req, res)`, when given, may answer a request
// itself and then returns true. Resolves to the listening server.
function serve(root, first) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (first && first(name, req, res)) return;
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": type_of(file) });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

module.exports = { option, type_of, serve };
