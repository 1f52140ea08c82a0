// A static file server for build/web on 127.0.0.1, for the browser test and
// the measurement script: stoppable, so the test can take the network away,
// and its folder can be changed under it (a new deploy). By default it says
// `Cache-Control: no-cache`; `{ lastModifiedOnly: true }` sends what
// `make serve`'s Python server sends instead, Last-Modified from the file's
// time and 304 for an If-Modified-Since that is not older, which lets the
// browser keep an old copy without asking. `{ gzip: true }` compresses what
// a browser accepts so, as a host that compresses does. `requests()` lists
// the paths asked for so far.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

export function serve(folder, { lastModifiedOnly = false, gzip = false } = {}) {
  let root = path.resolve(folder);
  const asked = [];
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    asked.push(name);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const stat = fs.statSync(file);
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' };
    if (lastModifiedOnly) {
      const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
      headers['Last-Modified'] = modified.toUTCString();
      const since = Date.parse(request.headers['if-modified-since'] || '');
      if (!Number.isNaN(since) && modified.getTime() <= since) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
    } else {
      headers['Cache-Control'] = 'no-cache';
    }
    if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      const body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
      headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(body);
      return;
    }
    headers['Content-Length'] = stat.size;
    response.writeHead(200, headers);
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolve({
        url,
        setRoot: (dir) => { root = path.resolve(dir); },
        requests: () => asked.slice(),
        stop: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}
