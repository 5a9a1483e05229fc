// The game's host services in a browser: window.lacebloomHost answers every host call the game
// makes (web/WebHost.cpp forwards them here) and hands the host's reports back to the game.
//
// What it keeps for the page, tests and tools to read:
//   calls        every call answered, in order: 'AdsHandler.GASendScreenMeasure("Main Menu")'
//   analytics    {type: 'start', trackingId} | {type: 'screen', name} |
//                {type: 'event', category, action, label}
//   links        the web addresses opened, in order
//   screenshots  {name, bytes} of every picture saved
//   reports      every report made to the game: {report: 'interstitialFailedToLoad', ...}
// (each list keeps its latest 10,000 to 20,000 entries in a long session).
//
// The services themselves are providers a page may replace before the game starts, e.g.
//   lacebloomHost.providers.analytics = {start(id) {...}, screen(name) {...}, event(c, a, l) {...}};
//   lacebloomHost.providers.ads = {request(ad, report) {...}};
// A provider reports back through the functions of `report` (the host's report functions of a
// phone: interstitialFailedToLoad(network, placement), bannerFailedToLoad(network),
// bannerLoaded(network), signInStatus(status), rewardUser(), showNativeMessageBox(title, text),
// checkApplicationInstalled(installed)), at any time; the game receives each report at the
// start of its next frame.
(function () {
  'use strict';

  const KEEP = 20000;
  function keep(list, item) {
    list.push(item);
    if (list.length > KEEP) list.splice(0, list.length - KEEP / 2);
  }

  const config = {
    // This game's page in the store (rate us) and the maker's page (newsletter).
    rateUrl: 'https://play.google.com/store/apps/details?id=com.kippettogames.lacebloombride',
    newsletterUrl: 'https://www.kippettogames.com/',
    offline: false,
  };

  // What each ad network method asks for: [network id, kind, step]. Network ids are the
  // mediation service's; a step 'load' or 'show' wants an ad, 'setup' and 'hide' do not.
  const AD_METHODS = {
    adcolonyInitialize: [7, 'interstitial', 'load'],
    adMobPresentInterstaial: [8, 'interstitial', 'show'],
    adMobInitializeBanner: [8, 'banner', 'load'],
    adMobHideBanner: [8, 'banner', 'hide'],
    startAirPushSmartAds: [11, 'interstitial', 'load'],
    initAppNextInterstitial: [15, 'interstitial', 'load'],
    showAppNextInterstitial: [15, 'interstitial', 'show'],
    flurryAdsInitializeAds: [13, 'interstitial', 'setup'],
    flurryAdsFetchAdsForSpace: [13, 'interstitial', 'load'],
    flurryAdsDisplayAdsForSpace: [13, 'interstitial', 'show'],
    initHZInterstitial: [5, 'interstitial', 'load'],
    showHZInterstitial: [5, 'interstitial', 'show'],
    initHZIncentivizedAd: [5, 'incentive', 'load'],
    showHZIncentivizedAd: [5, 'incentive', 'show'],
    IM_InitInterstitial: [4, 'interstitial', 'load'],
    IM_InitBanner: [4, 'banner', 'load'],
    startLeadBoltServices: [2, 'banner', 'load'],
    hideLeadBoltBannerAd: [2, 'banner', 'hide'],
    showMobileCoreInterstitial: [16, 'interstitial', 'show'],
    initializePHInterstial: [3, 'interstitial', 'load'],
    initStartAppInterstitial: [14, 'interstitial', 'load'],
    showStartAppInterstitial: [14, 'interstitial', 'show'],
    initializeVungle: [9, 'interstitial', 'load'],
    playVungleAd: [9, 'interstitial', 'show'],
    playIncentivizedVungleAd: [9, 'incentive', 'show'],
  };
  const CHARTBOOST_METHODS = {
    setAppId: ['interstitial', 'setup'],
    setAppSignature: ['interstitial', 'setup'],
    startSession: ['interstitial', 'setup'],
    cacheInterstitial: ['interstitial', 'load'],
    showInterstitial: ['interstitial', 'show'],
    cacheMoreApps: ['moreApps', 'load'],
    showMoreApps: ['moreApps', 'show'],
  };
  const CHARTBOOST = 6;
  // Arguments never written into the list of calls or the console.
  const SECRET = {'ChartboostBridge.setAppSignature': true};

  const pendingReports = [];
  const pictures = new Map();  // picture name -> Blob of the latest one saved under it

  function queueReport(report) {
    keep(host.reports, report);
    if (pendingReports.length < 1000) pendingReports.push(JSON.stringify(report));
  }

  const report = {
    interstitialFailedToLoad(network, placement) {
      queueReport({report: 'interstitialFailedToLoad', network: network | 0,
                   placement: placement == null ? null : String(placement)});
    },
    bannerFailedToLoad(network) { queueReport({report: 'bannerFailedToLoad', network: network | 0}); },
    bannerLoaded(network) { queueReport({report: 'bannerLoaded', network: network | 0}); },
    signInStatus(status) { queueReport({report: 'signInStatus', status: status | 0}); },
    checkApplicationInstalled(installed) {
      queueReport({report: 'checkApplicationInstalled', installed: installed ? 1 : 0});
    },
    rewardUser() { queueReport({report: 'rewardUser'}); },
    showNativeMessageBox(title, message) {
      queueReport({report: 'showNativeMessageBox', title: title == null ? null : String(title),
                   message: message == null ? null : String(message)});
    },
  };

  // A link the game asks to open, as an address a browser can open: the store's market: links
  // become the store's web pages; http and https are kept; anything else is refused.
  function webLink(text) {
    if (typeof text !== 'string') return null;
    const market = /^market:\/\/(details|search)\?(.*)$/.exec(text.trim());
    if (market) {
      const path = market[1] === 'details' ? 'store/apps/details' : 'store/search';
      return 'https://play.google.com/' + path + '?' + new URLSearchParams(market[2]).toString();
    }
    let url;
    try {
      url = new URL(text.trim());
    } catch (e) {
      return null;
    }
    return url.protocol === 'https:' || url.protocol === 'http:' ? url.href : null;
  }

  // The services of a browser without ad networks or a games account.
  const providers = {
    analytics: {
      start(trackingId) { console.info('analytics: start ' + trackingId); },
      screen(name) { console.info('analytics: screen ' + name); },
      event(category, action, label) {
        console.info('analytics: event ' + category + ' / ' + action + ' / ' + label);
      },
    },
    // No ad network serves a browser: every ad asked for fails at once, so the mediation falls
    // through its lists as on a phone without fill. ad = {network, kind: 'interstitial' |
    // 'incentive' | 'banner' | 'moreApps', step: 'setup' | 'load' | 'show' | 'hide',
    // placement, method, args}.
    ads: {
      request(ad, reports) {
        if (ad.step !== 'load' && ad.step !== 'show') return;
        if (ad.kind === 'interstitial' || ad.kind === 'incentive') {
          reports.interstitialFailedToLoad(ad.network, ad.placement);
        } else if (ad.kind === 'banner') {
          reports.bannerFailedToLoad(ad.network);
        }
      },
    },
    links: {
      // A new tab that gets no hold on this page (no opener) and is not told where it came from.
      open(url) { window.open(url, '_blank', 'noopener,noreferrer'); },
    },
    // The game offers rating on its own (a timer of the main menu) as well as from a button: a
    // small dialog of the page asks first, so a store tab never opens without a tap.
    rating: {
      offer(url) { askToRate(url); },
    },
    screenshots: {
      // The browser downloads the picture.
      save(name, blob) {
        const a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        a.download = name;
        a.rel = 'noopener';
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(a.href), 60000);
      },
    },
    share: {
      // The browser's share sheet, with the picture saved under imageName when it can carry it.
      share(title, message, imageName) {
        if (typeof navigator.share !== 'function') {
          console.info('share: this browser has no share sheet');
          return;
        }
        const data = {title: title || '', text: message || ''};
        const blob = pictures.get(pngName(imageName));
        if (blob && typeof File === 'function' && typeof navigator.canShare === 'function') {
          const file = new File([blob], pngName(imageName), {type: 'image/png'});
          if (navigator.canShare({files: [file]})) data.files = [file];
        }
        navigator.share(data).catch((e) => console.info('share: ' + e.name));
      },
    },
    notifications: {
      schedule(title, message, delaySeconds) {
        console.info('notification (not scheduled in a browser): "' + title + '" "' + message +
                     '" in ' + delaySeconds + ' s');
      },
    },
    network: {
      // The mediation's status: 2 reachable, 0 not.
      status() { return !config.offline && navigator.onLine !== false ? 2 : 0; },
    },
    packages: {
      installed(packageName) { return false; },
    },
    account: {
      // No games account in a browser: the sign-in is reported failed at start.
      start(reports) { reports.signInStatus(1); },
      signedIn() { return false; },
      email() { return null; },
      token() { return null; },
    },
  };

  function pngName(name) {
    const base = String(name || 'screenshot').replace(/[^A-Za-z0-9._-]/g, '_').replace(/^\.+/, '');
    return /\.png$/i.test(base) ? base : (base || 'screenshot') + '.png';
  }

  function describe(label, args) {
    if (SECRET[label]) return label + '(<hidden>)';
    return label + '(' + args.map((a) => (typeof a === 'string' ? JSON.stringify(a) : String(a))).join(', ') + ')';
  }

  // The placement the mediation is working on, from its last interstitial event: events of the
  // end placement are filed under "CrossPromotion", the others under "Monetization" (only the
  // start placement is asked for by any screen besides the end one).
  let adPlacement = 'game_start';
  function notePlacement(category, action, label) {
    if (typeof label !== 'string' || label.indexOf('Interstitial_') !== 0) return;
    if (action !== 'Ad_Requested' && action !== 'Ad_Served' && action !== 'Ad_Failed') return;
    adPlacement = category === 'CrossPromotion' ? 'game_end' : 'game_start';
  }

  function adRequest(network, kind, step, method, args) {
    let placement = kind === 'incentive' ? 'game_incentive' : adPlacement;
    if (network === CHARTBOOST && kind === 'interstitial' && typeof args[0] === 'string') {
      // Chartboost's locations: "cb_rev_loop" for the start placement, "cb_end_loop" for others.
      placement = args[0] === 'cb_rev_loop' ? 'game_start'
                : (adPlacement === 'game_start' ? 'game_end' : adPlacement);
    }
    host.providers.ads.request({network, kind, step, placement, method, args: args.slice()}, report);
  }

  const handlers = {
    GAStartServices(p, [trackingId]) {
      keep(host.analytics, {type: 'start', trackingId});
      p.analytics.start(trackingId);
    },
    GASendScreenMeasure(p, [name]) {
      keep(host.analytics, {type: 'screen', name});
      p.analytics.screen(name);
    },
    GASendEvent(p, [category, action, label]) {
      keep(host.analytics, {type: 'event', category, action, label});
      notePlacement(category, action, label);
      p.analytics.event(category, action, label);
    },
    saveScreenshotToGallery() {},  // the picture follows the next drawn frame (screenshotTaken)
    viralShare(p, [title, message, imageName]) { p.share.share(title, message, imageName); },
    viralNewsletter(p) { openLink(config.newsletterUrl); },
    rateApp(p) { p.rating.offer(webLink(config.rateUrl)); },
    VN_setupLocalNotifications(p, [title, message, delay]) { p.notifications.schedule(title, message, delay); },
    NetworkIsPresent(p) { return p.network.status() | 0; },
    isApplicationInstalled(p, [name]) { return !!p.packages.installed(name); },
    isSignedIn(p) { return !!p.account.signedIn(); },
    getUserEmailAddress(p) { const e = p.account.email(); return e == null ? null : String(e); },
    getUserGPAuthToken(p) { const t = p.account.token(); return t == null ? null : String(t); },
    openURL(p, [url]) { openLink(url); },
  };

  // The page's rate dialog: "Rate it" opens the store page (a tap, which browsers require for a
  // new tab), "Not now" closes it. One at a time.
  function askToRate(url) {
    if (!url || typeof document === 'undefined' || document.getElementById('lacebloom-rate')) return;
    const veil = document.createElement('div');
    veil.id = 'lacebloom-rate';
    veil.setAttribute('role', 'dialog');
    veil.style.cssText = 'position:fixed;inset:0;z-index:10;display:flex;align-items:center;' +
      'justify-content:center;background:rgba(60,20,40,0.45);touch-action:none;';
    const box = document.createElement('div');
    box.style.cssText = 'background:#fff;border-radius:18px;padding:22px 26px;max-width:80vw;' +
      'text-align:center;font:17px "Trebuchet MS",Roboto,sans-serif;color:#6b2747;';
    const text = document.createElement('p');
    text.style.margin = '0 0 18px';
    text.textContent = 'Do you like Lacebloom Bride Girl? Please rate it in the store.';
    const button = (label, strong) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.style.cssText = 'font:inherit;margin:0 6px;padding:9px 20px;border-radius:20px;border:0;' +
        (strong ? 'background:#e4609a;color:#fff;' : 'background:#f3d3e1;color:#6b2747;');
      return b;
    };
    const rate = button('Rate it', true);
    const later = button('Not now', false);
    rate.addEventListener('click', () => { veil.remove(); openLink(url); });
    later.addEventListener('click', () => veil.remove());
    box.append(text, rate, later);
    veil.appendChild(box);
    document.body.appendChild(veil);
  }

  function openLink(text) {
    const url = webLink(text);
    if (!url) {
      console.warn('links: not opened, not a web or store address: ' + String(text).slice(0, 200));
      return;
    }
    keep(host.links, url);
    host.providers.links.open(url);
  }

  const host = {
    calls: [],
    analytics: [],
    links: [],
    screenshots: [],
    reports: [],
    config,
    providers,
    report,
    pendingText: null,

    // The game started (WebHost.cpp): options {offline}.
    attach(options) {
      config.offline = !!(options && options.offline);
      host.providers.account.start(report);
    },

    // One host call of the game; returns the answer as a JSON text.
    answer(classPath, method, signature, args) {
      const cls = classPath.slice(classPath.lastIndexOf('/') + 1);
      const label = cls + '.' + method;
      keep(host.calls, describe(label, args));
      let result = null;
      try {
        if (cls === 'ChartboostBridge' && CHARTBOOST_METHODS[method]) {
          const [kind, step] = CHARTBOOST_METHODS[method];
          adRequest(CHARTBOOST, kind, step, method, args);
        } else if (AD_METHODS[method]) {
          const [network, kind, step] = AD_METHODS[method];
          adRequest(network, kind, step, method, args);
        } else if (handlers[method]) {
          result = handlers[method](host.providers, args);
        }
      } catch (e) {
        console.warn('lacebloom host: ' + label + ': ' + e);
      }
      return JSON.stringify(result === undefined ? null : result);
    },

    // The game drew its first frame: the page's loading screen can go.
    firstFrameAt: null,
    firstFrame() {
      host.firstFrameAt = performance.now();
      window.dispatchEvent(new Event('lacebloom-first-frame'));
    },

    // The next report for the game as a JSON text, or undefined.
    takeReport() { return pendingReports.shift(); },

    // The picture asked for by saveScreenshotToGallery, as PNG bytes.
    screenshotTaken(name, bytes) {
      const file = pngName(name);
      const blob = new Blob([bytes], {type: 'image/png'});
      pictures.delete(file);
      pictures.set(file, blob);
      if (pictures.size > 8) pictures.delete(pictures.keys().next().value);
      keep(host.screenshots, {name: file, bytes: bytes.length});
      try {
        host.providers.screenshots.save(file, blob);
      } catch (e) {
        console.warn('screenshots: ' + e);
      }
    },

    webLink,
    // Closes the rate dialog if it is open (tools that drive the page).
    dismissRating() {
      const d = typeof document !== 'undefined' && document.getElementById('lacebloom-rate');
      if (d) d.remove();
      return !!d;
    },
  };

  window.lacebloomHost = host;
})();
