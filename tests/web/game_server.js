// A stand-in for the game-services server, for the browser tests (another origin than the page,
// so it answers with the CORS header a real one needs). The first path segment picks how it
// behaves:
//   /good/...     the packaged default answer (Images/SampleJson.txt)
//   /garbage/...  bytes that are no JSON at all
//   /slow/...     the good answer, but only after `slowMs`, a few bytes at a time
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

function startGameServer({slowMs = 12000} = {}) {
  const good = fs.readFileSync(path.join(__dirname, '..', '..', 'Images', 'SampleJson.txt'));
  const requests = [];
  const timers = new Set();
  const later = (fn, ms) => {
    const t = setTimeout(() => { timers.delete(t); fn(); }, ms);
    timers.add(t);
  };
  const server = http.createServer((req, res) => {
    requests.push(req.method + ' ' + req.url);
    const headers = {'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': '*',
                     'Cache-Control': 'no-store'};
    if (req.method === 'OPTIONS') {
      res.writeHead(204, headers);
      res.end();
      return;
    }
    const mode = req.url.split('/')[1];
    if (mode === 'good') {
      res.writeHead(200, {...headers, 'Content-Type': 'application/json'});
      res.end(good);
    } else if (mode === 'garbage') {
      res.writeHead(200, {...headers, 'Content-Type': 'application/json'});
      const junk = Buffer.alloc(4096);
      for (let i = 0; i < junk.length; ++i) junk[i] = (i * 7919 + 13) & 0xff;
      res.end(Buffer.concat([Buffer.from('{"adPlacementPriorities": [{"adPlacementTag": '), junk]));
    } else if (mode === 'slow') {
      res.writeHead(200, {...headers, 'Content-Type': 'application/json'});
      const pieces = 6;
      const size = Math.ceil(good.length / pieces);
      for (let i = 0; i < pieces; ++i) {
        later(() => {
          if (res.writableEnded || res.destroyed) return;
          res.write(good.subarray(i * size, (i + 1) * size));
          if (i === pieces - 1) res.end();
        }, slowMs * (i + 1) / pieces);
      }
    } else {
      res.writeHead(404, headers);
      res.end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const base = 'http://127.0.0.1:' + server.address().port;
      resolve({
        base, requests,
        stop() {
          for (const t of timers) clearTimeout(t);
          server.closeAllConnections && server.closeAllConnections();
          server.close();
        },
      });
    });
  });
}

module.exports = {startGameServer};
