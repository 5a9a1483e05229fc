// The browser tests of the web version: Debian's Chromium (software WebGL) plays the built game
// served by scripts/web_server.py, by touch events as a phone's browser sends them.
//
//   node tests/web/run.js BUILD_WEB_FOLDER [NAME_PART]
//
// The game-services server is a stand-in of the test's own (game_server.js); the page never
// reaches the internet.
'use strict';

const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const L = require('./lib.js');

// Fixed clocks: game seconds per frame. The autoplay and the reloads take long steps (fewer
// frames for the same play: the browser draws at most 60 a second); the hand-played run shorter.
const FIXED = 'fixed-dt=0.05';
const FIXED_TOUCH = 'fixed-dt=0.033';

// The autoplay to its end: the final screen reached and the makeover ended at the character
// selection again.
async function autoplayToTheEnd(browser, web, server, {allowFailedRequestsTo} = {}) {
  const context = await browser.createBrowserContext();
  try {
    const page = await L.phonePage(browser, {context, width: 360, height: 640, scale: 1});
    await page.goto(web.url + '?autoplay=1&autoplay-speed=4&' + FIXED + '&server=' + encodeURIComponent(server));
    const state = await L.waitFor(page, 'the autoplay to end', (s) => s.autoplay.finished || s.autoplay.stuck, 200000);
    L.assert(state.autoplay.finished, 'the autoplay got stuck: ' + state.autoplay.reason);
    const screens = state.autoplay.screens;
    L.assert(screens.indexOf('final') > 0 && screens[screens.length - 1] === 'character selection',
             'screens seen: ' + screens.join(' > '));
    const shown = (await L.analytics(page)).filter((a) => a.type === 'screen').map((a) => a.name);
    for (const name of ['Home Screen', 'CrossPromoX Scene', 'Character Selection', 'Makeover Screen',
                        'Makeup Screen', 'Final Screen']) {
      L.assert(shown.indexOf(name) >= 0, 'no screen view "' + name + '" in ' + shown.join(', '));
    }
    const problems = page.problems.filter((p) => !(allowFailedRequestsTo && p.indexOf('Failed to load resource') >= 0 &&
                                                  p.indexOf(allowFailedRequestsTo) >= 0));
    L.assert(problems.length === 0, problems.join('\n'));
    // The game's log reaches the console, a frame's lines together.
    L.assert(page.log.some((l) => l.startsWith('log: ') && l.indexOf('SDK::Http Response Game Implementation') >= 0),
             'no line of the game\'s log in the console: ' + page.log.slice(-5).join(' | '));
    const pictures = await page.evaluate(() => JSON.parse(Module.ccall('lacebloom_picture_worker_counts', 'string', [], [])));
    L.assert(pictures.running && pictures.delivered > 0, 'the picture worker decoded nothing: ' + JSON.stringify(pictures));
    return page;
  } finally {
    await context.close();
  }
}

// Waits until the button stands still (its opening animation over), then taps it.
async function tapSteady(page, picture, timeoutMs = 30000) {
  let last = await L.waitForButton(page, picture, timeoutMs);
  for (let i = 0; i < 50; ++i) {
    await L.sleep(150);
    const now = L.findButton(await L.gameState(page), picture);
    if (!now) {
      last = await L.waitForButton(page, picture, timeoutMs);
      continue;
    }
    if (Math.abs(now.pageX - last.pageX) < 0.5 && Math.abs(now.pageY - last.pageY) < 0.5 &&
        Math.abs(now.pageWidth - last.pageWidth) < 0.5) break;
    last = now;
  }
  await L.tapButton(page, last);
  return last;
}

const POPUPS = ['DailyBonus/Popup/okay.png', 'DailyBonus/StatusBoard/cross.png', 'Popup/no.png'];

// On the main menu: pop-ups closed, then Play, until the character selection shows.
async function playFromMainMenu(page) {
  const start = Date.now();
  while (Date.now() - start < 60000) {
    const s = await L.gameState(page);
    if (s.screen === 'character selection') return;
    if (s.screen === 'main menu') {
      const popup = POPUPS.map((p) => L.findButton(s, p)).find(Boolean);
      if (popup) await tapSteady(page, popup.picture);
      else if (L.findButton(s, '0_MainMenuScene/play.png')) await tapSteady(page, '0_MainMenuScene/play.png');
    }
    await L.sleep(500);
  }
  throw new Error('the main menu did not lead to the character selection');
}

async function facialState(page) {
  return page.evaluate(() => {
    const f = JSON.parse(Module.ccall('lacebloom_facial_state', 'string', [], []));
    if (!f) return null;
    const canvas = Module.canvas;
    const r = canvas.getBoundingClientRect();
    const toPage = (p) => p && {x: r.left + p.x * r.width / canvas.width, y: r.top + p.y * r.height / canvas.height};
    return {mode: f.mode, shower: toPage(f.shower), face: toPage(f.face)};
  });
}

const WASH = 22;

// Touch from the play-game scene to the facial's shower, as a child plays it.
async function touchPlay(browser, web, game) {
  const context = await browser.createBrowserContext();
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'lacebloom-downloads-'));
  try {
    const page = await L.phonePage(browser, {context, scale: 2});
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads,
                                                   browserContextId: context.id});
    await page.goto(web.url + '?' + FIXED_TOUCH + '&server=' + encodeURIComponent(game.base + '/good'));
    await L.waitForScreen(page, 'play-game', 60000);
    await tapSteady(page, 'CrossPromoX/cpx_scene_play_button.png');
    await L.waitForScreen(page, 'main menu', 30000);
    await tapSteady(page, 'VelkoParentalControls/ppx_accept.png');
    await L.waitFor(page, 'the privacy panel to go', (s) => !L.findButton(s, 'ppx_accept.png'), 20000);
    await playFromMainMenu(page);
    await tapSteady(page, '1_ModeSelectionScene/girlOne.png');
    await L.waitForScreen(page, 'facial', 30000);

    // The shower dragged to the face and around it until the washing is done.
    let f = null;
    const begin = Date.now();
    while (Date.now() - begin < 30000) {
      f = await facialState(page);
      if (f && f.mode === WASH && f.shower && f.face) break;
      await L.sleep(200);
    }
    L.assert(f && f.mode === WASH && f.shower && f.face, 'the washing step never came: ' + JSON.stringify(f));
    await page.touchscreen.touchStart(f.shower.x, f.shower.y);
    const from = f.shower;
    for (let i = 1; i <= 10; ++i) {
      await page.touchscreen.touchMove(from.x + (f.face.x - from.x) * i / 10, from.y + (f.face.y - from.y) * i / 10);
      await L.sleep(30);
    }
    let after = f;
    for (let i = 0; i < 600 && after && after.mode === WASH; ++i) {
      const a = i * 0.35;
      await page.touchscreen.touchMove(f.face.x + 40 * Math.cos(a), f.face.y + 40 * Math.sin(a * 1.3));
      await L.sleep(30);
      if (i % 10 === 9) after = await facialState(page);
    }
    await page.touchscreen.touchEnd();
    L.assert(after && after.mode !== WASH, 'the face was not washed by the dragged shower: ' + JSON.stringify(after));

    // The settings drop-down's camera: the picture of the next frame, downloaded as a PNG.
    await tapSteady(page, 'Game UI/Settings.png');
    await tapSteady(page, 'Game UI/Camera.png');
    const shot = await page.waitForFunction(() => window.lacebloomHost.screenshots[0], {timeout: 30000});
    const picture = await shot.jsonValue();
    L.assert(picture.name === 'lacebloom_bride_mirelle.png' && picture.bytes > 10000,
             'screenshot: ' + JSON.stringify(picture));
    const download = await waitForFile(downloads, 'lacebloom_bride_mirelle.png', 20000);
    L.assert(download.subarray(1, 4).toString() === 'PNG' && download.readUInt32BE(16) === 780 &&
             download.readUInt32BE(20) === 1688, 'the downloaded picture is not the 780 x 1688 frame');

    const shown = (await L.analytics(page)).filter((a) => a.type === 'screen').map((a) => a.name);
    const want = ['Home Screen', 'CrossPromoX Scene', 'Character Selection', 'Makeup Screen'];
    L.assert(JSON.stringify(shown.filter((n) => want.indexOf(n) >= 0).filter((n, i, all) => all.indexOf(n) === i)) ===
             JSON.stringify(want), 'screen views: ' + shown.join(', '));
    const events = (await L.analytics(page)).filter((a) => a.type === 'event')
      .map((a) => a.category + '/' + a.action + '/' + a.label);
    for (const e of ['CrossPromoX/Scene>PlayNow/Clicked', 'Game_Play/Button/Play', 'Game_Play/Selection/GirlOne']) {
      L.assert(events.indexOf(e) >= 0, 'no event ' + e + ' in ' + events.join(', '));
    }
    const calls = await L.hostCalls(page);
    L.assert(calls.indexOf('AdsHandler.GASendScreenMeasure("Character Selection")') >= 0, 'calls: ' + calls.join('\n'));
    L.assert(calls.some((c) => c.indexOf('ChartboostBridge.setAppSignature(<hidden>)') === 0) &&
             !calls.some((c) => /setAppSignature\("/.test(c)), 'the Chartboost signature is shown in the calls');
    // Without ad networks the start placement fell through to the house ads.
    L.assert(events.indexOf('Monetization/Ad_Requested/Interstitial_Requested_House Ads') >= 0,
             'the start interstitial did not fall through its list: ' + events.join(', '));
    L.assert(page.problems.length === 0, page.problems.join('\n'));
  } finally {
    await context.close();
    fs.rmSync(downloads, {recursive: true, force: true});
  }
}

async function waitForFile(folder, name, timeoutMs) {
  const file = path.join(folder, name);
  const start = Date.now();
  while (Date.now() - start < timeoutMs) {
    if (fs.existsSync(file)) {
      await L.sleep(300);
      return fs.readFileSync(file);
    }
    await L.sleep(200);
  }
  throw new Error('no download ' + name + ' in ' + folder + ': ' + fs.readdirSync(folder).join(', '));
}

function stored(settings, key) {
  const m = new RegExp('^' + key + '[=\\t ](.*)$', 'm').exec(settings || '');
  return m ? m[1].trim() : null;
}

async function unlockEvents(page) {
  return (await L.analytics(page)).filter((a) => a.type === 'event' && a.category === 'Daily Bonus' && a.action === 'Unlocked');
}

// Settings kept on browser storage across page loads: the privacy acceptance and the daily
// bonus's progress.
async function persistence(browser, web, game) {
  const context = await browser.createBrowserContext();
  try {
    const page = await L.phonePage(browser, {context, width: 360, height: 640, scale: 1});
    const url = web.url + '?' + FIXED + '&server=' + encodeURIComponent(game.base + '/good');
    const toMenu = async () => {
      await L.waitForScreen(page, 'play-game', 60000);
      await tapSteady(page, 'CrossPromoX/cpx_scene_play_button.png');
      await L.waitForScreen(page, 'main menu', 30000);
    };
    await page.goto(url);
    await toMenu();
    await tapSteady(page, 'VelkoParentalControls/ppx_accept.png');
    await L.waitFor(page, 'the privacy panel to go', (s) => !L.findButton(s, 'ppx_accept.png'), 20000);
    await L.waitForStorage(page);
    L.assert(stored(await L.storedFile(page, 'settings.txt'), 'VelkoPrivacyPolicy') !== null,
             'the privacy acceptance is not in browser storage');
    L.assert((await unlockEvents(page)).length === 0, 'a daily bonus on the first visit');

    // Reloaded: the menu comes without the privacy panel.
    await page.reload();
    await toMenu();
    await L.waitForButton(page, '0_MainMenuScene/play.png');
    for (let i = 0; i < 20; ++i) {
      const s = await L.gameState(page);
      L.assert(!L.findButton(s, 'ppx_accept.png'), 'the privacy panel asks again after a reload');
      await L.sleep(150);
    }

    // A day later: one item unlocked, and kept.
    await page.goto(url + '&days-later=1');
    await toMenu();
    const start = Date.now();
    while ((await unlockEvents(page)).length === 0 && Date.now() - start < 20000) await L.sleep(200);
    L.assert((await unlockEvents(page)).length === 1, 'no daily bonus a day later');
    await L.waitForStorage(page);
    const index = stored(await L.storedFile(page, 'settings.txt'), 'DLB_CCDefaults_Key_UnlockIndex');
    L.assert(index !== null && Number(index) >= 1, 'the unlock is not in browser storage: ' + index);

    // Reloaded the same day: the unlock is still there and not granted again.
    await page.goto(url);
    await toMenu();
    await L.waitForButton(page, '0_MainMenuScene/play.png');
    await L.sleep(2000);
    L.assert((await unlockEvents(page)).length === 0, 'the daily bonus was granted again on the same day');
    await L.waitForStorage(page);
    L.assert(stored(await L.storedFile(page, 'settings.txt'), 'DLB_CCDefaults_Key_UnlockIndex') === index,
             'the unlock index changed after a reload');
    L.assert(page.problems.length === 0, page.problems.join('\n'));
  } finally {
    await context.close();
  }
}

// The page explains, instead of staying blank, when the browser lacks what the game needs or a
// file does not arrive.
async function pageProblems(browser, web, game) {
  const cases = [
    ['no WebAssembly', (page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; }), /no WebAssembly/],
    ['no WebGL', (page) => page.evaluateOnNewDocument(() => {
      const plain = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : plain.call(this, kind, ...rest);
      };
    }), /WebGL is turned off or missing/],
    ['the packaged files fail to download', async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (r) => (/index\.data$/.test(r.url()) ? r.abort('failed') : r.continue()));
    }, /could not be downloaded/],
    ['the program fails to download', async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (r) => (/index\.wasm$/.test(r.url()) ? r.respond({status: 404, body: ''}) : r.continue()));
    }, /could not be downloaded/],
  ];
  for (const [what, prepare, message] of cases) {
    const context = await browser.createBrowserContext();
    try {
      const page = await L.phonePage(browser, {context, scale: 1});
      await prepare(page);
      await page.goto(web.url + '?server=' + encodeURIComponent(game.base + '/good'));
      const shown = await page.waitForFunction(() => {
        const box = document.getElementById('problem');
        return box && getComputedStyle(box).display !== 'none' && document.getElementById('problem-text').textContent;
      }, {timeout: 30000}).then((h) => h.jsonValue()).catch(() => null);
      L.assert(shown && message.test(shown), what + ': the page shows ' + JSON.stringify(shown));
      const loadingShown = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display !== 'none');
      L.assert(!loadingShown, what + ': the loading bar is still shown beside the message');
    } finally {
      await context.close();
    }
  }
}

// A PNG file: `rows` are the filtered scanlines' bytes (each without its filter byte, filter 0).
function png(width, height, colourType, bitDepth, rows, {palette, transparency} = {}) {
  const crcTable = Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const head = Buffer.alloc(4);
    head.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(body));
    return Buffer.concat([head, body, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = bitDepth;
  header[9] = colourType;
  const raw = Buffer.concat(rows.map((r) => Buffer.concat([Buffer.from([0]), Buffer.from(r)])));
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    ...(palette ? [chunk('PLTE', Buffer.from(palette))] : []),
    ...(transparency ? [chunk('tRNS', Buffer.from(transparency))] : []),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// Rows of a picture whose bytes follow a pattern, `bytesPerRow` a row.
function patternRows(height, bytesPerRow) {
  return Array.from({length: height}, (_, y) => Array.from({length: bytesPerRow}, (_, x) => (x * 7 + y * 13 + x * y) & 0xff));
}

// The picture worker decodes as the page does, byte for byte: the game's own pictures (palettes,
// with transparency) and pictures of the other kinds a PNG holds, made here. Then a page whose
// worker cannot load plays on, decoding its pictures itself.
async function pictureWorker(browser, web, game) {
  const made = [
    ['RGB, 8 bits', png(37, 21, 2, 8, patternRows(21, 37 * 3))],
    ['RGBA, 8 bits', png(64, 33, 6, 8, patternRows(33, 64 * 4))],
    ['grey and alpha', png(19, 40, 4, 8, patternRows(40, 19 * 2))],
    ['RGB, 16 bits', png(12, 9, 2, 16, patternRows(9, 12 * 6))],
    ['grey, 8 bits', png(50, 3, 0, 8, patternRows(3, 50))],
    ['palette of 4 with a transparent entry', png(16, 16, 3, 2, patternRows(16, 4),
                                                 {palette: [255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9], transparency: [255, 0, 128]})],
  ];
  const shipped = ['Images/DailyBonus/StatusBoard/background.png', 'Images/DailyBonus/StatusBoard/tick.png',
                   'Images/0_MainMenuScene/' + fs.readdirSync(path.join(__dirname, '../../Images/0_MainMenuScene'))
                                                 .filter((f) => f.endsWith('.png')).sort()[0]];
  const context = await browser.createBrowserContext();
  try {
    const page = await L.phonePage(browser, {context, scale: 1});
    await page.goto(web.url + '?' + FIXED + '&server=' + encodeURIComponent(game.base + '/good'));
    await L.waitFor(page, 'the game to start', (s) => s.frames > 0, 30000);
    await page.waitForFunction(() => JSON.parse(Module.ccall('lacebloom_picture_worker_counts', 'string', [], [])).running,
                               {timeout: 30000});
    const cases = shipped.map((f) => [f, '/game/' + f, []]).concat(made.map(([what, bytes], i) => [what, '/tmp/made-' + i + '.png', [...bytes]]));
    for (const [what, file, bytes] of cases) {
      const answer = await page.evaluate(async (file, bytes) => {
        const handed = Module.ccall('lacebloom_compare_decodings', 'number', ['string', 'array', 'number'],
                                    [file, new Uint8Array(bytes), bytes.length]);
        if (!handed) return {state: 'not handed to the worker'};
        for (let i = 0; i < 400; ++i) {
          const a = JSON.parse(Module.ccall('lacebloom_decoding_comparison', 'string', [], []));
          if (a.state !== 'waiting') return a;
          await new Promise((r) => setTimeout(r, 25));
        }
        return {state: 'no answer from the worker'};
      }, file, bytes);
      L.assert(answer.state === 'same', what + ': ' + JSON.stringify(answer));
    }
    L.assert(page.problems.length === 0, page.problems.join('\n'));
  } finally {
    await context.close();
  }

  // The worker's program does not download: the page goes on without it.
  const lost = await browser.createBrowserContext();
  try {
    const page = await L.phonePage(browser, {context: lost, width: 360, height: 640, scale: 1});
    await page.setRequestInterception(true);
    page.on('request', (r) => (/picture-decoder\.wasm$/.test(r.url()) ? r.respond({status: 404, body: ''}) : r.continue()));
    await page.goto(web.url + '?autoplay=1&autoplay-speed=4&' + FIXED + '&server=' + encodeURIComponent(game.base + '/good'));
    const state = await L.waitFor(page, 'the character selection', (s) => s.screen === 'character selection', 100000);
    const counts = await page.evaluate(() => JSON.parse(Module.ccall('lacebloom_picture_worker_counts', 'string', [], [])));
    L.assert(!counts.running && counts.offered === 0, 'a worker that did not load was offered pictures: ' + JSON.stringify(counts));
    L.assert(state.frames > 0, 'no frames drawn');
  } finally {
    await lost.close();
  }
}

// A port of 127.0.0.1 on which nothing listens.
function closedPort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
  });
}

// Every test, each in its own browser context (its own storage), all at once: the browser's
// processes spread over the cores.
async function runAll({web, game, browser}, only) {
  const unreachable = 'http://127.0.0.1:' + (await closedPort());
  const tests = [
    ['autoplay reaches the final screen', () => autoplayToTheEnd(browser, web, game.base + '/good')],
    ['touch: play-game, privacy, play, a girl, the shower', () => touchPlay(browser, web, game)],
    ['persistence: privacy and daily bonus across reloads', () => persistence(browser, web, game)],
    ['the picture worker decodes as the page does, and the page plays on without it', () => pictureWorker(browser, web, game)],
    ['the page explains a missing WebAssembly or WebGL and failed downloads', () => pageProblems(browser, web, game)],
    ['server unreachable: still the final screen',
     () => autoplayToTheEnd(browser, web, unreachable, {allowFailedRequestsTo: unreachable})],
    ['server answers garbage: still the final screen', () => autoplayToTheEnd(browser, web, game.base + '/garbage')],
    ['server answers slowly: still the final screen', () => autoplayToTheEnd(browser, web, game.base + '/slow')],
  ].filter(([name]) => name.indexOf(only) >= 0);
  return Promise.all(tests.map(async ([name, run]) => {
    const t0 = Date.now();
    try {
      await run();
      return {name, ok: true, seconds: (Date.now() - t0) / 1000};
    } catch (e) {
      return {name, ok: false, seconds: (Date.now() - t0) / 1000, error: e.stack || String(e)};
    }
  }));
}

async function main() {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node run.js BUILD_WEB_FOLDER [NAME_PART]');
    process.exit(2);
  }
  const started = Date.now();
  const results = await L.withGame(folder, (servers) => runAll(servers, process.argv[3] || ''));
  let failed = 0;
  for (const r of results) {
    console.log((r.ok ? 'ok     ' : 'FAILED ') + r.name + ' (' + r.seconds.toFixed(1) + ' s)');
    if (!r.ok) {
      ++failed;
      console.log('       ' + r.error.split('\n').join('\n       '));
    }
  }
  console.log(results.length - failed + ' of ' + results.length + ' browser tests passed in ' +
              ((Date.now() - started) / 1000).toFixed(1) + ' s');
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
