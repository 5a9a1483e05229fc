package org.lacebloom.test;

import com.android.googleplayservices.GameCenter;
import com.velkoapps.AdNetworks.AdsHandler;
import java.util.Arrays;
import java.util.List;
import org.lacebloom.host.HostCalls;

/**
 * Loads the game library into this VM and checks both directions of the host convention:
 * every wrapper reaching its Java method with the right arguments, the answers coming back, the
 * reports reaching the mediation service, and texts outside plain ASCII surviving the trip.
 */
public final class HostBridgeTest {
    private static final Checks checks = new Checks();

    private static String[] args(String... values) {
        return values;
    }

    private static List<Object> list(Object... values) {
        return Arrays.asList(values);
    }

    /** One wrapper call and the single Java call it must make. */
    private static final Object[][] OUTGOING = {
        {"GA_initServices", args("UA-12345678-01"), "AdsHandler.GAStartServices", list("UA-12345678-01")},
        {"GA_sendScreenMeasurement", args("Main Menu"), "AdsHandler.GASendScreenMeasure", list("Main Menu")},
        {"GA_sendEvent", args("Cat", "Act", "Lbl"), "AdsHandler.GASendEvent", list("Cat", "Act", "Lbl")},
        {"saveScreenshotToGallery", args("bride", "540", "960"), "AdsHandler.saveScreenshotToGallery", list("bride")},
        {"viralShare", args("T", "M", "img.png"), "AdsHandler.viralShare", list("T", "M", "img.png")},
        {"viralNewsletter", args(), "AdsHandler.viralNewsletter", list()},
        {"rateApp", args(""), "AdsHandler.rateApp", list("")},
        {"VN_setupLocalNotifications", args("Title", "Come back", "86460"), "AdsHandler.VN_setupLocalNotifications", list("Title", "Come back", 86460)},
        {"openURL", args("market://details?id=a.b"), "EngineActivity.openURL", list("market://details?id=a.b")},
        {"AdColonyX::initialize", args("app123", "end_loop"), "AdsHandler.adcolonyInitialize", list("app123")},
        {"AM_presentInterstial", args(), "AdsHandler.adMobPresentInterstaial", list()},
        {"AM_initBanner", args("abcdef012345678", "0"), "AdsHandler.adMobInitializeBanner", list("abcdef012345678")},
        {"AM_hideBanner", args(), "AdsHandler.adMobHideBanner", list()},
        {"startAirpushSmartAds", args(), "AdsHandler.startAirPushSmartAds", list()},
        {"AN_initInterstial", args(), "AdsHandler.initAppNextInterstitial", list()},
        {"AN_presentInterstial", args(), "AdsHandler.showAppNextInterstitial", list()},
        {"FlurryX::initializeAds", args(), "AdsHandler.flurryAdsInitializeAds", list()},
        {"FlurryX::fetchAdsForSpace", args("VIDEO_AD_SPACE"), "AdsHandler.flurryAdsFetchAdsForSpace", list("VIDEO_AD_SPACE")},
        {"FlurryX::displayAdsForSpace", args("VIDEO_AD_SPACE"), "AdsHandler.flurryAdsDisplayAdsForSpace", list("VIDEO_AD_SPACE")},
        {"HZ_InitInterstitial", args("main_menu", "123456789"), "AdsHandler.initHZInterstitial", list("main_menu", 123456789)},
        {"HZ_ShowInterstitial", args("main_menu"), "AdsHandler.showHZInterstitial", list("main_menu")},
        {"HZ_InitIncentiveAd", args(), "AdsHandler.initHZIncentivizedAd", list()},
        {"HZ_ShowIncentiveAd", args(), "AdsHandler.showHZIncentivizedAd", list()},
        // Slots arrive as Java longs: positive ones with a zero high half, negative ones sign-extended.
        {"IM_initInterstitial", args("im", "123456789"), "AdsHandler.IM_InitInterstitial", list("im", 123456789L)},
        {"IM_initInterstitial", args("im", "2147483647"), "AdsHandler.IM_InitInterstitial", list("im", 2147483647L)},
        {"IM_initBanenr", args("im", "-2"), "AdsHandler.IM_InitBanner", list("im", -2L)},
        {"LeadboltX::startAds", args("123456789"), "AdsHandler.startLeadBoltServices", list("123456789")},
        {"LeadboltX::hideBannerAds", args(), "AdsHandler.hideLeadBoltBannerAd", list()},
        {"MC_presentInterstial", args(), "AdsHandler.showMobileCoreInterstitial", list()},
        {"PH_Initalize", args("token", "secret", "main_menu"), "AdsHandler.initializePHInterstial", list("main_menu")},
        {"SA_initInterstial", args(), "AdsHandler.initStartAppInterstitial", list()},
        {"SA_presentInterstial", args(), "AdsHandler.showStartAppInterstitial", list()},
        {"VungleX::initialize", args("vungle"), "AdsHandler.initializeVungle", list("vungle")},
        {"VungleX::playVideoAd", args(), "AdsHandler.playVungleAd", list()},
        {"VungleX::playIncentivizedVungleAd", args(), "AdsHandler.playIncentivizedVungleAd", list()},
        {"CB::setAppID", args("0123456789abcdef01234567"), "ChartboostBridge.setAppId", list("0123456789abcdef01234567")},
        {"CB::setAppSignature", args("sig"), "ChartboostBridge.setAppSignature", list("sig")},
        {"CB::startSession", args(), "ChartboostBridge.startSession", list()},
        {"CB::cacheInterstitial", args("cb_rev_loop"), "ChartboostBridge.cacheInterstitial", list("cb_rev_loop")},
        {"CB::showInterstitial", args("cb_end_loop"), "ChartboostBridge.showInterstitial", list("cb_end_loop")},
        {"CB::cacheMoreApps", args(), "ChartboostBridge.cacheMoreApps", list()},
        {"CB::showMoreApps", args(), "ChartboostBridge.showMoreApps", list()},
        {"VAS_isApplicationInstalled", args("com.velkoapps.other"), "AdsHandler.isApplicationInstalled", list("com.velkoapps.other")},
        // Texts beyond plain ASCII: an emoji becomes a surrogate pair; each invalid byte sequence
        // (a truncated sequence, a stray byte, an encoded surrogate) becomes one U+FFFD.
        {"GA_sendEvent", args("Veil", "Pick", "Bride \\xF0\\x9F\\x91\\xB0 \\xC3\\xA9"), "AdsHandler.GASendEvent", list("Veil", "Pick", "Bride \uD83D\uDC70 \u00E9")},
        {"GA_sendEvent", args("a\\xC3(b", "\\xFFx", "\\xED\\xA0\\x80"), "AdsHandler.GASendEvent", list("a\uFFFD(b", "\uFFFDx", "\uFFFD\uFFFD\uFFFD")},
        {"viralShare", args("end\\xF0\\x9F", "\\xC0\\xAF", "\\xF4\\x90\\x80\\x80"), "AdsHandler.viralShare", list("end\uFFFD", "\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD\uFFFD")},
        // A null text from the game reaches Java as null.
        {"rateApp", new String[] {null}, "AdsHandler.rateApp", list((Object) null)},
    };

    private static void outgoingCalls() {
        for (Object[] c : OUTGOING) {
            String wrapper = (String) c[0];
            HostCalls.clear();
            NativeProbe.call(wrapper, (String[]) c[1]);
            List<HostCalls.Call> calls = HostCalls.all();
            checks.equal(wrapper + " makes one host call", 1, calls.size());
            if (calls.size() != 1) continue;
            checks.equal(wrapper + " method", c[2], calls.get(0).method);
            checks.equal(wrapper + " arguments", c[3], calls.get(0).args);
        }
    }

    private static String call(String wrapper) {
        return NativeProbe.call(wrapper, new String[0]);
    }

    private static void answers() {
        Object[][] reachability = {{2, "2"}, {0, "0"}, {1, "1"}, {-7, "-7"}};
        for (Object[] r : reachability) {
            AdsHandler.networkStatus = (Integer) r[0];
            checks.equal("ReturnNetworkStatus with host status " + r[0], r[1], call("ReturnNetworkStatus"));
        }
        AdsHandler.installedPackages.add("com.velkoapps.installed");
        checks.equal("installed package", "true",
                NativeProbe.call("VAS_isApplicationInstalled", args("com.velkoapps.installed")));
        checks.equal("package not installed", "false",
                NativeProbe.call("VAS_isApplicationInstalled", args("com.velkoapps.other")));

        GameCenter.signedIn = true;
        checks.equal("signed in", "true", call("isSignedIn"));
        GameCenter.signedIn = false;
        checks.equal("not signed in", "false", call("isSignedIn"));

        // e-mail and token answers as the wrappers hand them back (" " for a null answer).
        Object[][] texts = {
            {"bride@example.com", "bride@example.com"},
            {null, " "},
            {"", ""},
            {"\uD83D\uDC70@example.com", "\uD83D\uDC70@example.com"},
            {"x\uD800y", "x\uFFFDy"},
        };
        for (Object[] t : texts) {
            GameCenter.email = (String) t[0];
            GameCenter.token = (String) t[0];
            checks.equal("e-mail answer " + t[0], t[1], call("getUserEmailAddress"));
            checks.equal("token answer " + t[0], t[1], call("getUserGPAuthToken"));
        }
        GameCenter.email = "first@example.com";
        GameCenter.token = "token-one";
        checks.isTrue("e-mail buffer reused", NativeProbe.sameBufferTwice(false));
        checks.isTrue("token buffer reused", NativeProbe.sameBufferTwice(true));

        // Neither the address nor the token ever reaches the log.
        GameCenter.email = "secret.person@example.com";
        GameCenter.token = "ya29.SECRET-TOKEN";
        call("getUserEmailAddress");
        call("getUserGPAuthToken");
        for (String line : NativeProbe.takeLog()) {
            checks.isTrue("log line free of the e-mail: " + line, !line.contains("secret.person"));
            checks.isTrue("log line free of the token: " + line, !line.contains("SECRET-TOKEN"));
        }
    }

    private static boolean logged(String text) {
        for (String line : NativeProbe.takeLog()) {
            if (line.contains(text)) return true;
        }
        return false;
    }

    private static void reports() {
        Object[][] signIn = {{0, "GPS>> status connected"}, {1, "GPS>> status failed"}, {2, "GPS>> status suspended"}};
        for (Object[] s : signIn) {
            NativeProbe.takeLog();
            AdsHandler.signInStatus((Integer) s[0]);
            checks.isTrue("signInStatus(" + s[0] + ") logs " + s[1], logged((String) s[1]));
        }
        NativeProbe.takeLog();
        AdsHandler.checkApplicationInstalled(1);
        checks.isTrue("checkApplicationInstalled(1)", logged("isAppInstalled TRUE!"));
        AdsHandler.checkApplicationInstalled(0);
        checks.isTrue("checkApplicationInstalled(0)", logged("isAppInstalled FALSE!"));

        NativeProbe.takeMessages();
        AdsHandler.rewardUser();
        checks.equal("rewardUser shows the reward box", list("Character Unlocked|Success !!"),
                Arrays.asList(NativeProbe.takeMessages()));
        AdsHandler.showNativeMessageBox("Title \uD83D\uDC70", "Lone \uDC00 half");
        checks.equal("message box texts converted", list("Title \uD83D\uDC70|Lone \uFFFD half"),
                Arrays.asList(NativeProbe.takeMessages()));
        AdsHandler.showNativeMessageBox(null, "no title");
        checks.equal("message box without a title shows nothing", 0, NativeProbe.takeMessages().length);

        // An interstitial failure of the network in charge moves the placement on to the next
        // network, which is asked to pre-load at once.
        call("VAS_Initialize");
        HostCalls.clear();
        AdsHandler.interstitialFailedToLoad(8, "game_start");
        checks.equal("game_start moved on", "1", NativeProbe.call("positionForPlacement", args("game_start")));
        checks.equal("Heyzap asked to pre-load", 1, HostCalls.of("AdsHandler.initHZInterstitial").size());
        boolean failureEvent = false;
        for (HostCalls.Call event : HostCalls.of("AdsHandler.GASendEvent")) {
            failureEvent |= event.args.equals(list("Monetization", "Ad_Failed", "Interstitial_Failed_AdMob"));
        }
        checks.isTrue("failure event sent", failureEvent);
        AdsHandler.interstitialFailedToLoad(8, "game_start");
        checks.equal("a second report of the same network is ignored", "1",
                NativeProbe.call("positionForPlacement", args("game_start")));

        checks.equal("banner position before", "0", call("getBannerPosition"));
        AdsHandler.bannerLoaded(8);
        checks.equal("banner load of the one in charge changes nothing", "0", call("getBannerPosition"));
        AdsHandler.bannerFailedToLoad(8);
        checks.equal("banner failure moves the rotation on", "1", call("getBannerPosition"));

        GameCenter.cloudDataReceived(3, "cloud \uD83D\uDC70 data");
        GameCenter.cloudDataReceived(3, null);
    }

    /** Many calls in one native frame: the bridge must delete every local reference it makes. */
    private static void manyCalls() {
        GameCenter.email = "bride@example.com";
        HostCalls.clear();
        NativeProbe.repeat("getUserEmailAddress", new String[0], 200);
        NativeProbe.repeat("viralShare", args("t", "m", "i"), 200);
        checks.equal("all repeated calls made", 400, HostCalls.all().size());
    }

    public static void main(String[] argv) {
        NativeProbe.load();
        manyCalls();
        outgoingCalls();
        answers();
        reports();
        checks.finish("HostBridgeTest");
    }
}
