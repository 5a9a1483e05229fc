#!/usr/bin/env node
// Frame cost of each game screen in headless Chromium (software WebGL here) beside bare SDL
// drawing the same quads in the same page (web/bench/frame_bench.cpp), over one makeover played
// by the autoplay.
//
//   cmake --build build-web --target lacebloom-web-bench
//   (cd tests/web && npm ci)          # puppeteer-core, once
//   node bench/web/frame_bench.js [--pages build-web/web] [--size 390x844] [--ratio 2] [--speed 4]
//                                 [--no-picture-worker]
//
// Prints a table per screen: frames, engine ms (mean, median, 95th percentile), naive and optimised
// bare ms (each with its uploads; the optimised with its scaled copies), the engine's ratio to
// each and to the optimised drawing alone, quads a frame, and the pictures first drawn: found
// decoded by the picture worker, or decoded by the frame (with the ms that took). Wall-clock on a shared machine: the ratio is the
// figure.
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');
const { spawn } = require('child_process');
const root = path.resolve(__dirname, '..', '..');
const puppeteer = require(require.resolve('puppeteer-core', { paths: [path.join(root, 'tests/web')] }));

const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 && args[i + 1] ? args[i + 1] : def; };
const pages = path.resolve(opt('--pages', path.join(root, 'build-web/web')));
const [width, height] = opt('--size', '390x844').split('x').map(Number);
const ratio = Number(opt('--ratio', '2'));
const speed = Number(opt('--speed', '4'));
const pictureWorker = args.indexOf('--no-picture-worker') < 0;
const port = 18000 + (process.pid % 2000);

(async () => {
  if (!fs.existsSync(path.join(pages, 'frame_bench.html'))) {
    console.error(`no ${pages}/frame_bench.html: cmake --build build-web --target lacebloom-web-bench`);
    process.exit(2);
  }
  const server = spawn('python3', [path.join(root, 'scripts/web_server.py'), pages, '--port', String(port)],
                       { stdio: 'ignore' });
  await new Promise(r => setTimeout(r, 800));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lacebloom-bench-'));
  const chromeArgs = ['--headless', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) chromeArgs.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args: chromeArgs, headless: true });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
    // No game server: the packaged answer, as offline.
    await page.goto(`http://127.0.0.1:${port}/frame_bench.html?autoplay=1&fixed-dt=0.0166&autoplay-speed=${speed}` +
                    `&server=http://127.0.0.1:${port}/no-server` + (pictureWorker ? '' : '&picture-worker=0'));
    const started = Date.now();
    for (;;) {
      const status = await page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun ?
                                         JSON.parse(UTF8ToString(Module._lacebloom_autoplay_status())) : {});
      if (status.finished) break;
      if (status.stuck) throw new Error('the autoplay got stuck: ' + status.reason);
      if (Date.now() - started > 30 * 60 * 1000) throw new Error('the makeover took over 30 minutes');
      await new Promise(r => setTimeout(r, 1000));
    }
    const rows = JSON.parse(await page.evaluate(() => UTF8ToString(Module._lacebloom_bench_results())));
    console.log(`${width}x${height} at pixel ratio ${ratio}: ${width * ratio}x${height * ratio} pixels, software WebGL`);
    // x_naive and x_optimised: the engine's mean over the bare frame with its uploads (and, for
    // the optimised one, its scaled copies); draw_only: over the optimised drawing alone.
    console.log('screen                 frames  engine_ms  median  p95_ms  naive_ms  optimised_ms  uploads  copies' +
                '  x_naive  x_optimised  draw_only  quads  pics_ready  pics_decoded  decoding_ms');
    for (const r of rows) {
      const naive = r.naive_ms + r.uploads_ms, optimised = r.optimised_ms + r.uploads_ms + r.scaling_ms;
      console.log(`${r.screen.padEnd(22)} ${String(r.frames).padStart(6)} ${r.engine_ms.toFixed(2).padStart(10)} ` +
                  `${r.engine_median_ms.toFixed(2).padStart(7)} ${r.engine_p95_ms.toFixed(2).padStart(7)} ` +
                  `${naive.toFixed(2).padStart(9)} ${optimised.toFixed(2).padStart(13)} ` +
                  `${r.uploads_ms.toFixed(2).padStart(8)} ${r.scaling_ms.toFixed(2).padStart(7)} ` +
                  `${(r.engine_ms / naive).toFixed(2).padStart(8)} ${(r.engine_ms / optimised).toFixed(2).padStart(12)} ` +
                  `${(r.engine_ms / r.optimised_ms).toFixed(2).padStart(10)} ${r.quads.toFixed(0).padStart(6)} ` +
                  `${String(r.pictures_ready).padStart(11)} ${String(r.pictures_decoded).padStart(13)} ` +
                  `${r.decoding_ms.toFixed(1).padStart(12)}`);
    }
    const programsMs = await page.evaluate(() => Module._lacebloom_bench_programs_ms());
    console.log(`SDL's GL programs made before the first timed frame (so that neither the game nor the bare ` +
                `drawings pays for one in a frame): ${programsMs.toFixed(1)} ms`);
    const worker = JSON.parse(await page.evaluate(() => UTF8ToString(Module._lacebloom_picture_worker_counts())));
    console.log(`picture worker: ${worker.running ? 'running' : 'not running'}; offered ${worker.offered}, ` +
                `answered in time ${worker.delivered}, late ${worker.late}, refused ${worker.refused}; ` +
                `${worker.takingInMs.toFixed(1)} ms of the page's time taking answers in`);
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch(e => { console.error(e); process.exit(1); });
