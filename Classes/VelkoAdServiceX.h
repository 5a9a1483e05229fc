#pragma once

#include <string>

#include "engine/Array.h"
#include "engine/Dictionary.h"
#include "engine/Object.h"
#include "engine/Ref.h"

// Network ids as the mediation service, the server configuration and the host's reports use
// them (a plain int; -1 is the network in charge of an exhausted list).
using AdNetworkId = int;

// The game's ad-mediation service: an ordered list of ad networks per placement and one for
// banners, built from a default or from the game-services server's configuration, served with
// fallback to the next network when the one in charge fails. Runs on the game's thread only.
class VelkoAdServiceX : public lb::Object {
public:
    static VelkoAdServiceX* sharedVelkoAdServiceX();

    // --- configuration ---
    // The built-in configuration.
    void VAS_Initialize();
    // The configuration from the server's ad-placement dictionary (tag -> array of NetworkAdObj).
    void VAS_Initialize(lb::Dictionary* dictionary);
    // Builds a configuration (the server's, or the default when there is none), then starts the
    // banner and pre-loads "game_start" and "game_end".
    void configureDictionary(lb::Dictionary* dictionary);

    // --- network table ---
    const char* getNetworkName(int networkId) const;
    // Id for a server network name (exact, case-sensitive); 0 when unknown.
    int IntegerValueforString(const std::string& name) const;
    bool isNetworkAvailable(int networkId, lb::Array* list) const;
    // Position of the first element equal to the id, or -1.
    int indexOfNetworkInList(int networkId, lb::Array* list) const;
    // Stable in-place sort of NetworkAdObj entries by ascending priority; returns the list.
    lb::Array* bubble_sort(lb::Array* list);

    // --- checks ---
    // The host's answer to whether a package is installed; false without a host.
    static bool VAS_isApplicationInstalled(const char* packageName);
    // True when the host reports the network as reachable.
    bool VAS_checkNetworkAvailability();

    // --- Chartboost more-apps page ---
    void VAS_CB_InitMoreApps();
    void VAS_CB_ShowMoreApps();

    // --- host callbacks ---
    void VAS_RewardUser();
    void VAS_signInStatus(int status);
    void VAS_checkApplicationInstalled(int installed);
    void VAS_showNativeMessageBox(const char* title, const char* message);

    // --- interstitials ---
    void VAS_InitInterstitial(const std::string& placement);
    void VAS_ShowInterstitial(const std::string& placement);
    // Host report: a network failed for a placement (null placement: ignored after logging).
    void VAS_InterstitialFailedToLoad(int network, const char* placement);

    // --- banners ---
    void VAS_InitBanner();
    void VAS_ShowBanner();
    void VAS_HideBanner();
    void VAS_BannerFailedToLoad(int network);
    void VAS_BannerLoaded(int network);

    // --- per-network interstitial actions ---
    void VAS_PH_InitInterstitial();
    void VAS_PH_ShowInterstitial();
    void VAS_IM_InitInterstitial();
    void VAS_IM_ShowInterstitial();
    void VAS_HZ_InitInterstitial();
    void VAS_HZ_ShowInterstitial();
    void VAS_HZ_InitIncentiveAd();
    void VAS_HZ_ShowIncentiveAd();
    void VAS_CB_Init();
    void VAS_CB_InitInterstitial(const std::string& placement);
    void VAS_CB_ShowInterstitial(const std::string& placement);
    void VAS_AC_Init();
    void VAS_AC_PlayVideoAd();
    void VAS_AM_InitInterstitial();
    void VAS_AM_ShowInterstitial();
    void VAS_VG_Init();
    void VAS_VG_PlayVideoAd();
    void VAS_VG_PlayIncentiveVideoAd();
    void VAS_MG_StartInterstitial();
    void VAS_AP_StartInterstitial();
    void VAS_AL_showInterstitial();
    void VAS_FR_InitInterstitial();
    void VAS_FR_ShowInterstitial();
    void VAS_SA_InitInterstitial();
    void VAS_SA_ShowInterstitial();
    void VAS_AN_InitInterstitial();
    void VAS_AN_ShowInterstitial();
    void VAS_MC_ShowInterstitial();

    // --- per-network banner actions ---
    void VAS_iAd_Init();
    void VAS_LB_InitBanner();
    void VAS_LB_HideBanner();
    void VAS_IM_InitBanner();
    void VAS_AM_InitBanner();
    void VAS_AM_HideBanner();
    void VAS_MG_StartBannerAds();

    // --- read access to the tables (diagnostics and tests) ---
    lb::Array* getBannerList() const { return bannerList; }
    lb::Dictionary* getInterstitialLists() const { return interstitialLists; }
    lb::Dictionary* getInterstitialPositions() const { return interstitialPositions; }
    int getBannerPosition() const { return bannerPosition; }
    // The list of a placement, or null.
    lb::Array* listForPlacement(const std::string& placement) const;
    // The position of a placement, or -1 when it has none.
    int positionForPlacement(const std::string& placement) const;

private:
    VelkoAdServiceX() = default;

    std::string substitutedPlacement(const std::string& placement) const;
    // Loads currentInterstitialList / currentInterstitialPosition for the placement and
    // returns the network in charge (-1 past the end); false when the placement has no list.
    bool findNetworkInCharge(const std::string& placement, int& network);
    int bannerNetworkInCharge() const;
    void runInterstitialInit(int network, const std::string& placement);
    void runInterstitialShow(int network, const std::string& placement);
    void runBannerInit(int network);
    void runBannerShow(int network);
    void runBannerHide(int network);

    lb::Ref<lb::Array> bannerList;
    lb::Array* currentInterstitialList = nullptr;
    lb::Ref<lb::Dictionary> interstitialLists;
    lb::Ref<lb::Dictionary> interstitialPositions;
    int bannerPosition = 0;
    int currentInterstitialPosition = 0;
};
