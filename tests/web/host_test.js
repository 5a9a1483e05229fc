// The page's host services (web/host.js) under node, with a stand-in window: what each host call
// answers, the reports it makes for the game, the links it opens and what it records.
'use strict';

const assert = require('assert');
const path = require('path');

const ADS = 'com/velkoapps/AdNetworks/AdsHandler';
const CB = 'org/lacebloom/chartboost/ChartboostBridge';
const GC = 'com/android/googleplayservices/GameCenter';
const ACT = 'org/lacebloom/engine/EngineActivity';

// A fresh host.js in a fresh stand-in window.
function freshHost({online = true} = {}) {
  const opened = [];
  global.window = {opened, open: (url, target, features) => opened.push({url, target, features}),
                   dispatchEvent() {}};
  global.navigator = {onLine: online};
  global.Event = class {};
  const file = path.join(__dirname, '..', '..', 'web', 'host.js');
  delete require.cache[require.resolve(file)];
  const info = console.info;
  console.info = () => {};
  require(file);
  console.info = info;
  const host = global.window.lacebloomHost;
  host.call = (cls, method, args = [], sig = '()V') => JSON.parse(host.answer(cls, method, sig, args));
  host.drain = () => {
    const out = [];
    for (let r; (r = host.takeReport());) out.push(JSON.parse(r));
    return out;
  };
  return {host, opened};
}

const quiet = (fn) => {
  const {info, warn} = console;
  console.info = console.warn = () => {};
  try {
    return fn();
  } finally {
    console.info = info;
    console.warn = warn;
  }
};

const tests = [];
const test = (name, fn) => tests.push([name, fn]);

test('a browser with no games account reports a failed sign-in at start', () => {
  const {host} = freshHost();
  host.attach({offline: false});
  assert.deepStrictEqual(host.drain(), [{report: 'signInStatus', status: 1}]);
  assert.strictEqual(host.call(GC, 'isSignedIn', [], '()Z'), false);
  assert.strictEqual(host.call(GC, 'getUserEmailAddress', [], '()Ljava/lang/String;'), null);
  assert.strictEqual(host.call(GC, 'getUserGPAuthToken', [], '()Ljava/lang/String;'), null);
  assert.strictEqual(host.call(ADS, 'isApplicationInstalled', ['com.kippettogames.babycare'], '(Ljava/lang/String;)Z'), false);
});

test('reachability follows the browser and the offline option', () => {
  for (const [online, offline, want] of [[true, false, 2], [false, false, 0], [true, true, 0]]) {
    const {host} = freshHost({online});
    host.attach({offline});
    assert.strictEqual(host.call(ADS, 'NetworkIsPresent', [], '()I'), want, JSON.stringify({online, offline}));
  }
});

// Each network's request fails at once, for the placement the mediation is working on.
test('every ad request fails for the placement in hand', () => {
  const cases = [
    // [the mediation's event before the request, class, method, args, report expected]
    [['Monetization', 'Ad_Served', 'Interstitial_Served_AdMob'], ADS, 'adMobPresentInterstaial', [],
     {report: 'interstitialFailedToLoad', network: 8, placement: 'game_start'}],
    [['Monetization', 'Ad_Requested', 'Interstitial_Requested_Heyzap'], ADS, 'initHZInterstitial', ['main_menu', 1],
     {report: 'interstitialFailedToLoad', network: 5, placement: 'game_start'}],
    [['CrossPromotion', 'Ad_Requested', 'Interstitial_Requested_Chartboost'], CB, 'cacheInterstitial', ['cb_end_loop'],
     {report: 'interstitialFailedToLoad', network: 6, placement: 'game_end'}],
    // Chartboost's start location names its placement whatever came before.
    [['CrossPromotion', 'Ad_Requested', 'Interstitial_Requested_AdMob'], CB, 'showInterstitial', ['cb_rev_loop'],
     {report: 'interstitialFailedToLoad', network: 6, placement: 'game_start'}],
    [['Monetization', 'Ad_Requested', 'Interstitial_Requested_Heyzap'], ADS, 'initHZIncentivizedAd', [],
     {report: 'interstitialFailedToLoad', network: 5, placement: 'game_incentive'}],
    [['CrossPromotion', 'Ad_Served', 'Interstitial_Served_Vungle'], ADS, 'playVungleAd', [],
     {report: 'interstitialFailedToLoad', network: 9, placement: 'game_end'}],
    [['Monetization', 'Ad_Requested', 'Interstitial_Requested_InMobi'], ADS, 'IM_InitInterstitial', ['id', 174797247],
     {report: 'interstitialFailedToLoad', network: 4, placement: 'game_start'}],
    [['Monetization', 'Ad_Requested', 'Banner_Requested_AdMob'], ADS, 'adMobInitializeBanner', ['unit'],
     {report: 'bannerFailedToLoad', network: 8}],
    [['Monetization', 'Ad_Requested', 'Banner_Requested_Leadbolt'], ADS, 'startLeadBoltServices', ['771394169'],
     {report: 'bannerFailedToLoad', network: 2}],
    // Set-up and hiding ask for no ad: nothing to fail.
    [['CrossPromotion', 'Ad_Requested', 'Interstitial_Requested_Chartboost'], CB, 'startSession', [], null],
    [['Monetization', 'Ad_Requested', 'Banner_Requested_AdMob'], ADS, 'adMobHideBanner', [], null],
    [['Monetization', 'Ad_Requested', 'Interstitial_Requested_Flurry'], ADS, 'flurryAdsInitializeAds', [], null],
  ];
  for (const [event, cls, method, args, want] of cases) {
    const {host} = freshHost();
    quiet(() => host.call(ADS, 'GASendEvent', event));
    host.call(cls, method, args);
    assert.deepStrictEqual(host.drain(), want ? [want] : [], method + ' after ' + event.join('/'));
  }
});

test('a page may put its own ad network in place of the failing one', () => {
  const {host} = freshHost();
  const asked = [];
  host.providers.ads = {request(ad, reports) {
    asked.push(ad);
    if (ad.kind === 'banner') reports.bannerLoaded(ad.network);
  }};
  host.call(ADS, 'adMobInitializeBanner', ['unit']);
  assert.deepStrictEqual(host.drain(), [{report: 'bannerLoaded', network: 8}]);
  assert.strictEqual(asked[0].method, 'adMobInitializeBanner');
  assert.deepStrictEqual(asked[0].args, ['unit']);
});

test('links: store links as store pages, web pages kept, anything else refused', () => {
  const cases = [
    ['market://details?id=com.kippettogames.babycare', 'https://play.google.com/store/apps/details?id=com.kippettogames.babycare'],
    ['market://search?q=pub:Kippetto Games', 'https://play.google.com/store/search?q=pub%3AKippetto+Games'],
    ['https://www.kippettogames.com/privacy', 'https://www.kippettogames.com/privacy'],
    ['http://example.com/a?b=c', 'http://example.com/a?b=c'],
    ['javascript:alert(1)', null],
    ['data:text/html,<script>1</script>', null],
    ['file:///etc/passwd', null],
    ['  ', null],
    ['market://launch?id=x', null],
  ];
  for (const [link, want] of cases) {
    const {host, opened} = freshHost();
    quiet(() => host.call(ACT, 'openURL', [link]));
    assert.deepStrictEqual(opened.map((o) => o.url), want ? [want] : [], link);
    if (want) assert.deepStrictEqual([opened[0].target, opened[0].features], ['_blank', 'noopener,noreferrer']);
    assert.deepStrictEqual(host.links, want ? [want] : []);
  }
});

test('the list of calls names class, method and arguments, and hides the Chartboost signature', () => {
  const {host} = freshHost();
  quiet(() => {
    host.call(ADS, 'GASendScreenMeasure', ['Home Screen']);
    host.call(ADS, 'GASendEvent', ['Game_Play', 'Button', 'Play']);
    host.call(CB, 'setAppSignature', ['433fbc6f38370d46b80eb13e7668b3a55338ad2f']);
    host.call(ADS, 'VN_setupLocalNotifications', ['Lacebloom Bride Girl', 'Collect "it"', 86460]);
    host.call(ADS, 'viralShare', [null, 'm', 'pic']);
  });
  assert.deepStrictEqual(host.calls, [
    'AdsHandler.GASendScreenMeasure("Home Screen")',
    'AdsHandler.GASendEvent("Game_Play", "Button", "Play")',
    'ChartboostBridge.setAppSignature(<hidden>)',
    'AdsHandler.VN_setupLocalNotifications("Lacebloom Bride Girl", "Collect \\"it\\"", 86460)',
    'AdsHandler.viralShare(null, "m", "pic")',
  ]);
  assert.deepStrictEqual(host.analytics, [{type: 'screen', name: 'Home Screen'},
                                          {type: 'event', category: 'Game_Play', action: 'Button', label: 'Play'}]);
});

test('a long session keeps the latest calls only', () => {
  const {host} = freshHost();
  quiet(() => { for (let i = 0; i < 25000; ++i) host.call(ADS, 'GASendScreenMeasure', ['s' + i]); });
  assert.ok(host.calls.length >= 10000 && host.calls.length <= 20000, String(host.calls.length));
  assert.strictEqual(host.calls[host.calls.length - 1], 'AdsHandler.GASendScreenMeasure("s24999")');
  assert.ok(host.analytics.length <= 20000);
});

test('a provider that throws leaves the game its default answer', () => {
  const {host} = freshHost();
  host.providers.network = {status() { throw new Error('broken'); }};
  assert.strictEqual(quiet(() => host.call(ADS, 'NetworkIsPresent', [], '()I')), null);
  assert.deepStrictEqual(host.calls, ['AdsHandler.NetworkIsPresent()']);
});

let failed = 0;
for (const [name, fn] of tests) {
  try {
    fn();
    console.log('ok     host.js: ' + name);
  } catch (e) {
    ++failed;
    console.log('FAILED host.js: ' + name + '\n       ' + String(e.stack).split('\n').join('\n       '));
  }
}
process.exit(failed ? 1 : 0);
