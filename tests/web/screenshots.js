// Pictures of the main screens as a browser shows them: the game plays itself in Chromium at a
// phone's and a tablet's page size, at pixel ratios 2 and 3. Each screen is captured again and
// again while it shows; the last capture before it goes (the most settled) is kept.
//
//   node tests/web/screenshots.js BUILD_WEB_FOLDER OUT_FOLDER [SHAPE, e.g. 390x844@2]
//
// A SHAPE not among the usual ones is taken as it is given (page width x height @ pixel ratio:
// 360x800@3 is a 1080 x 2400 phone).
// Writes OUT_FOLDER/<width>x<height>@<ratio>/<nn>-<screen>.png. By hand, not a test.
'use strict';

const fs = require('fs');
const path = require('path');
const L = require('./lib.js');

const SHAPES = [
  {width: 390, height: 844, scale: 2}, {width: 390, height: 844, scale: 3},
  {width: 820, height: 1180, scale: 2}, {width: 820, height: 1180, scale: 3},
];
const SCREENS = ['play-game', 'main menu', 'character selection', 'facial', 'makeup', 'dress-up', 'final'];

// The final screen is the dress-up scene turned into the photo: the autoplay names it.
function screenOf(state) {
  const seen = (state.autoplay && state.autoplay.screens) || [];
  if (state.screen === 'dress-up' && seen[seen.length - 1] === 'final') state.screen = 'final';
  return state;
}

async function shoot(browser, web, game, shape, out) {
  const context = await browser.createBrowserContext();
  const dir = path.join(out, shape.width + 'x' + shape.height + '@' + shape.scale);
  fs.mkdirSync(dir, {recursive: true});
  try {
    const page = await L.phonePage(browser, {context, ...shape});
    await page.goto(web.url + '?autoplay=1&autoplay-speed=4&fixed-dt=0.05&server=' + encodeURIComponent(game.base + '/good'));
    const kept = new Map();
    const save = (screen) => {
      const file = path.join(dir, String(SCREENS.indexOf(screen) + 1).padStart(2, '0') + '-' +
                             screen.replace(/ /g, '-') + '.png');
      fs.writeFileSync(file, kept.get(screen));
      console.log(file);
    };
    let last = '';
    let since = 0;
    let shotAt = 0;
    const start = Date.now();
    while (Date.now() - start < 1500000) {
      const before = await screenOf(await L.gameState(page));
      if (!before.ready) {
        await L.sleep(100);
        continue;
      }
      if (before.screen !== last && before.screen !== '') {
        if (kept.has(last)) save(last);
        last = before.screen;
        since = before.frames;
      }
      if (before.autoplay.finished || before.autoplay.stuck || before.autoplay.makeovers > 0) {
        if (kept.has(last)) save(last);
        break;
      }
      // A capture of a large page takes the browser a while: the first one once the screen has
      // drawn a few frames, then one every few seconds, so the game keeps its pace.
      const due = before.frames - since >= 20 && (!kept.has(before.screen) || Date.now() - shotAt > 4000);
      if (!SCREENS.includes(before.screen) || !due) {
        await L.sleep(50);
        continue;
      }
      shotAt = Date.now();
      const picture = await page.screenshot();
      const after = await screenOf(await L.gameState(page));
      if (after.screen === before.screen) kept.set(before.screen, picture);
    }
  } finally {
    await context.close();
  }
}

async function main() {
  const [folder, out] = process.argv.slice(2);
  if (!folder || !out) {
    console.error('usage: node screenshots.js BUILD_WEB_FOLDER OUT_FOLDER');
    process.exit(2);
  }
  const only = process.argv[4] || '';
  let shapes = SHAPES.filter((s) => (s.width + 'x' + s.height + '@' + s.scale).indexOf(only) === 0);
  const given = /^(\d+)x(\d+)@(\d+(?:\.\d+)?)$/.exec(only);
  if (shapes.length === 0 && given) shapes = [{width: Number(given[1]), height: Number(given[2]), scale: Number(given[3])}];
  if (shapes.length === 0) {
    console.error('no shape ' + only + ' (give one as WIDTHxHEIGHT@RATIO)');
    process.exit(2);
  }
  await L.withGame(folder, ({web, game, browser}) =>
    Promise.all(shapes.map((shape) => shoot(browser, web, game, shape, out))));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
