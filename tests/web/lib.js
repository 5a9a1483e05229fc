// Helpers of the browser tests: the game's own web server, Debian's Chromium through
// puppeteer-core, the game's state read from the page, and touches by the browser's own touch
// events.
'use strict';

const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const REPO = path.resolve(__dirname, '..', '..');

function chromiumPath() {
  if (process.env.LACEBLOOM_CHROMIUM) return process.env.LACEBLOOM_CHROMIUM;
  if (fs.existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no Chromium found (apt-get install chromium)');
}

// Serves FOLDER with scripts/web_server.py on a free port of 127.0.0.1; resolves to
// {url, stop()}.
function startServer(folder) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(REPO, 'scripts', 'web_server.py'), folder,
                                    '--host', '127.0.0.1', '--port', '0'],
                        {stdio: ['ignore', 'pipe', 'pipe'], env: {...process.env, LACEBLOOM_WEB_SERVER_QUIET: '1'}});
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/[^\s]+/.exec(out);
      if (m) resolve({url: m[0], stop: () => child.kill('SIGTERM')});
    });
    child.stderr.on('data', (d) => { err += d; });
    child.on('exit', (code) => reject(new Error('web server stopped (' + code + '): ' + err)));
  });
}

async function launchBrowser() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'lacebloom-chromium-'));
  const args = ['--headless', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run',
                '--autoplay-policy=no-user-gesture-required', '--user-data-dir=' + userDataDir,
                // Frames keep coming in a page that is not in front.
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                '--disable-backgrounding-occluded-windows'];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args,
                                          protocolTimeout: 120000});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(userDataDir, {recursive: true, force: true});
  };
  return browser;
}

// A phone-shaped page that records console errors and page errors.
async function phonePage(browser, {width = 390, height = 844, scale = 2, context} = {}) {
  const page = await (context || browser).newPage();
  await page.setViewport({width, height, deviceScaleFactor: scale, hasTouch: true, isMobile: true});
  page.problems = [];
  page.log = [];
  page.on('console', (m) => {
    page.log.push(m.type() + ': ' + m.text());
    if (m.type() === 'error') {
      const where = m.location() && m.location().url;
      page.problems.push('console error: ' + m.text() + (where ? ' (' + where + ')' : ''));
    }
  });
  page.on('pageerror', (e) => page.problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => {
    // The game's own server asked for on purpose at an address that does not answer.
    if (!/127\.0\.0\.1:9\//.test(r.url())) page.log.push('request failed: ' + r.url());
  });
  return page;
}

async function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

// The game's state read from the live scene graph (web/main.cpp's exported functions).
async function gameState(page) {
  return page.evaluate(() => {
    const M = window.Module;
    if (!M || typeof M.ccall !== 'function' || !M.calledRun) return {ready: false};
    const s = (name) => M.ccall(name, 'string', [], []);
    return {
      ready: true,
      screen: s('lacebloom_current_screen'),
      buttons: JSON.parse(s('lacebloom_visible_buttons')),
      autoplay: JSON.parse(s('lacebloom_autoplay_status')),
      frames: M.ccall('lacebloom_frames_drawn', 'number', [], []),
      storageBusy: M.ccall('lacebloom_storage_busy', 'number', [], []) !== 0,
      problem: window.lacebloomProblem || null,
    };
  });
}

// Waits until test(state) holds; throws with the last state seen after timeoutMs.
async function waitFor(page, what, test, timeoutMs = 60000) {
  const start = Date.now();
  let state = null;
  while (Date.now() - start < timeoutMs) {
    state = await gameState(page);
    if (state.problem) throw new Error('the page shows a problem: ' + state.problem);
    if (state.ready && test(state)) return state;
    await sleep(100);
  }
  const tail = (page.log || []).slice(-15).join('\n    ');
  throw new Error('timed out waiting for ' + what + '; page log:\n    ' + tail + '\nlast state: ' +
                  JSON.stringify(state && {screen: state.screen, autoplay: state.autoplay,
                                           buttons: (state.buttons || []).map((b) => b.picture)}));
}

function waitForScreen(page, name, timeoutMs) {
  return waitFor(page, 'the screen "' + name + '"', (s) => s.screen === name, timeoutMs);
}

// The visible button whose picture path contains `part`.
function findButton(state, part) {
  return (state.buttons || []).find((b) => b.picture.indexOf(part) >= 0);
}

async function waitForButton(page, part, timeoutMs = 30000) {
  const state = await waitFor(page, 'a button "' + part + '"', (s) => !!findButton(s, part), timeoutMs);
  return findButton(state, part);
}

function centre(b) { return {x: b.pageX + b.pageWidth / 2, y: b.pageY + b.pageHeight / 2}; }

// A finger tap at the button's centre (the browser's touch events).
async function tapButton(page, button) {
  const c = centre(button);
  await page.touchscreen.tap(c.x, c.y);
}

// One finger pressed at `from`, moved through the points, lifted at the last one.
async function drag(page, points, stepMs = 30) {
  await page.touchscreen.touchStart(points[0].x, points[0].y);
  for (const p of points.slice(1)) {
    await page.touchscreen.touchMove(p.x, p.y);
    await sleep(stepMs);
  }
  const last = points[points.length - 1];
  await page.touchscreen.touchEnd();
  return last;
}

async function hostCalls(page) { return page.evaluate(() => window.lacebloomHost.calls.slice()); }
async function analytics(page) { return page.evaluate(() => window.lacebloomHost.analytics.slice()); }

// The writable folder's files kept in the browser's storage (IndexedDB behind the folder).
async function storedFile(page, name) {
  return page.evaluate((name) => new Promise((resolve) => {
    const open = indexedDB.open('/kept');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        return resolve(null);
      }
      const get = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get('/kept/' + name);
      get.onsuccess = () => {
        const v = get.result;
        db.close();
        resolve(v && v.contents ? new TextDecoder().decode(v.contents) : null);
      };
      get.onerror = () => {
        db.close();
        resolve(null);
      };
    };
  }), name);
}

async function waitForStorage(page) {
  await waitFor(page, 'the writable folder to reach browser storage', (s) => !s.storageBusy, 20000);
  await sleep(300);
  await waitFor(page, 'the writable folder to reach browser storage', (s) => !s.storageBusy, 20000);
}

// Runs fn({web, game, browser}) with the built game served from `folder`, the stand-in
// game-services server and a fresh browser, and stops all three afterwards.
async function withGame(folder, fn) {
  const {startGameServer} = require('./game_server.js');
  const web = await startServer(folder);
  const game = await startGameServer();
  const browser = await launchBrowser();
  try {
    return await fn({web, game, browser});
  } finally {
    await browser.close();
    game.stop();
    web.stop();
  }
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

module.exports = {
  REPO, startServer, launchBrowser, phonePage, sleep, gameState, waitFor, waitForScreen,
  findButton, waitForButton, centre, tapButton, drag, hostCalls, analytics, storedFile,
  waitForStorage, withGame, assert,
};
