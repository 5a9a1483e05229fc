// Figures of the web version in this machine's headless Chromium (software WebGL): page weight,
// time to the first frame once the files are cached, and the tab's memory over 1 and over 10
// makeovers. A benchmark, not a test: it prints figures and asserts nothing.
//
//   bash bench/web/figures.sh            (builds, installs the node packages, runs this)
//   node bench/web/figures.js BUILD_WEB_FOLDER [MAKEOVERS]
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const L = require('../../tests/web/lib.js');

const MB = 1024 * 1024;

// What the server sends for each file, compressed as it sends it (gzip) and as stored.
function fetchSize(url) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers: {'Accept-Encoding': 'gzip'}}, (res) => {
      let bytes = 0;
      res.on('data', (d) => { bytes += d.length; });
      res.on('end', () => resolve({status: res.statusCode, bytes, encoding: res.headers['content-encoding'] || ''}));
    }).on('error', reject);
  });
}

async function pageWeight(web, folder) {
  const rows = [];
  for (const name of ['index.html', 'host.js', 'index.js', 'index.wasm', 'index.data', 'picture-decoder.js',
                      'picture-decoder.wasm']) {
    const sent = await fetchSize(web.url + name);
    rows.push({file: name, stored: fs.statSync(path.join(folder, name)).size, sent: sent.bytes, encoding: sent.encoding});
  }
  return rows;
}

// Milliseconds from the start of the page's navigation to the game's first drawn frame.
async function firstFrame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.lacebloomHost && window.lacebloomHost.firstFrameAt, {timeout: 60000, polling: 20});
  return page.evaluate(() => window.lacebloomHost.firstFrameAt);
}

// Kilobytes of resident memory of the browser's processes of one type (renderer, gpu-process).
function residentKb(browserPid, type) {
  let total = 0;
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8');
      if (cmd.indexOf('--type=' + type) < 0) continue;
      const stat = fs.readFileSync('/proc/' + pid + '/stat', 'utf8').split(') ')[1].split(' ');
      let parent = Number(stat[1]);
      // Only this browser's processes (the zygote sits between).
      for (let i = 0; i < 4 && parent > 1 && parent !== browserPid; ++i) {
        parent = Number(fs.readFileSync('/proc/' + parent + '/stat', 'utf8').split(') ')[1].split(' ')[1]);
      }
      if (parent !== browserPid) continue;
      const m = /VmRSS:\s+(\d+)/.exec(fs.readFileSync('/proc/' + pid + '/status', 'utf8'));
      if (m) total += Number(m[1]);
    } catch (e) { /* gone */ }
  }
  return total;
}

async function memory(page, cdp, browserPid) {
  await cdp.send('HeapProfiler.collectGarbage');
  const {metrics} = await cdp.send('Performance.getMetrics');
  const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
  const wasm = await page.evaluate(() => (window.Module && Module.HEAPU8 ? Module.HEAPU8.length : 0));
  return {jsHeapUsed: m.JSHeapUsedSize, jsHeapTotal: m.JSHeapTotalSize, wasm, nodes: m.Nodes,
          rendererKb: residentKb(browserPid, 'renderer'), gpuKb: residentKb(browserPid, 'gpu-process')};
}

async function main() {
  const folder = process.argv[2];
  const makeovers = Number(process.argv[3] || 10);
  if (!folder) {
    console.error('usage: node figures.js BUILD_WEB_FOLDER [MAKEOVERS]');
    process.exit(2);
  }
  await L.withGame(folder, async ({web, game, browser}) => {
    const browserPid = browser.process().pid;
    const weight = await pageWeight(web, folder);
    console.log('Page weight (as the server sends it, gzip):');
    for (const r of weight) {
      console.log('  ' + r.file.padEnd(11) + (r.sent / MB).toFixed(2).padStart(7) + ' MB sent  (' +
                  (r.stored / MB).toFixed(2) + ' MB stored' + (r.encoding ? ', ' + r.encoding : '') + ')');
    }
    const sent = weight.reduce((a, r) => a + r.sent, 0);
    const stored = weight.reduce((a, r) => a + r.stored, 0);
    console.log('  all        ' + (sent / MB).toFixed(2).padStart(7) + ' MB sent  (' + (stored / MB).toFixed(2) +
                ' MB stored); goal under 12 MB');

    const page = await L.phonePage(browser, {width: 390, height: 844, scale: 2});
    const url = web.url + '?server=' + encodeURIComponent(game.base + '/good');
    const cold = await firstFrame(page, url);
    const warm = [];
    for (let i = 0; i < 5; ++i) warm.push(await firstFrame(page, url));
    warm.sort((a, b) => a - b);
    console.log('First frame at 390 x 844 @2 (navigation start to the first drawn frame):');
    console.log('  first load ' + cold.toFixed(0) + ' ms; files cached: median ' + warm[2].toFixed(0) + ' ms (' +
                warm.map((w) => w.toFixed(0)).join(', ') + '); goal within 3000 ms');

    // Memory: the game plays itself, makeover after makeover; figures after each.
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    await page.goto(web.url + '?autoplay=1&autoplay-speed=4&fixed-dt=0.05&autoplay-makeovers=' + makeovers +
                    '&server=' + encodeURIComponent(game.base + '/good'));
    await L.waitForScreen(page, 'main menu', 120000);
    const rows = [{after: 'main menu', ...(await memory(page, cdp, browserPid))}];
    let done = 0;
    while (done < makeovers) {
      const s = await L.waitFor(page, 'makeover ' + (done + 1), (st) => st.autoplay.makeovers > done || st.autoplay.stuck, 600000);
      if (s.autoplay.stuck) throw new Error('the autoplay got stuck: ' + s.autoplay.reason);
      done = s.autoplay.makeovers;
      rows.push({after: 'makeover ' + done, ...(await memory(page, cdp, browserPid))});
    }
    console.log('Tab memory (after a garbage collection): JS heap used, wasm memory, resident memory of the');
    console.log('renderer and of the GPU process (software WebGL keeps the textures there):');
    for (const r of rows) {
      console.log('  ' + r.after.padEnd(12) + (r.jsHeapUsed / MB).toFixed(1).padStart(6) + ' MB JS  ' +
                  (r.wasm / MB).toFixed(0).padStart(4) + ' MB wasm  ' + (r.rendererKb / 1024).toFixed(0).padStart(5) +
                  ' MB renderer  ' + (r.gpuKb / 1024).toFixed(0).padStart(5) + ' MB gpu  ' + r.nodes + ' DOM nodes');
    }
    const first = rows[1];
    const last = rows[rows.length - 1];
    console.log('  makeover 1 to ' + done + ': JS heap ' + ((last.jsHeapUsed - first.jsHeapUsed) / MB).toFixed(2) +
                ' MB, wasm ' + ((last.wasm - first.wasm) / MB).toFixed(0) + ' MB, renderer ' +
                ((last.rendererKb - first.rendererKb) / 1024).toFixed(0) + ' MB, gpu ' +
                ((last.gpuKb - first.gpuKb) / 1024).toFixed(0) + ' MB');
  });
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
