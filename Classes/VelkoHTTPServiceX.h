#pragma once

#include <jansson.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FileOperation.h"
#include "engine/Array.h"
#include "engine/Dictionary.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace lb {
class HttpClient;
class HttpResponse;
}  // namespace lb

class VelkoServiceDelegate;

// Talks to the maker's game-services server: sends the one request of a run, parses the answer
// part by part (ad placements, promoted games), keeps the last good answer in "ads.data" and
// falls back to it (or to the packaged default) for any part the server got wrong. Results go
// to the delegate on the main thread.
class VelkoHTTPServiceX : public lb::Object {
  public:
    // Which parts of an answer to deliver.
    static constexpr int kScopeAll = 0;
    static constexpr int kScopeAdPlacements = 1;
    static constexpr int kScopeCrossPromo = 2;

    // A service with no delegate; the base URL comes from the per-build settings.
    static VelkoHTTPServiceX* create();

    virtual lb::Dictionary* getAdPlacementDictionay() const { return adPlacementDictionary; }
    virtual void setAdPlacementDictionay(lb::Dictionary* dictionary) {
        adPlacementDictionary = dictionary;
    }
    virtual lb::Array* getCrossPromoList() const { return crossPromoList; }
    virtual void setCrossPromoList(lb::Array* list) { crossPromoList = list; }
    virtual bool getSuperCrossPromoMode() const { return superCrossPromoMode; }
    virtual void setSuperCrossPromoMode(bool on) { superCrossPromoMode = on; }
    virtual bool init();

    // Stores a non-null delegate; null is refused and the old one stays.
    void setDelagate(VelkoServiceDelegate* delegate);
    VelkoServiceDelegate* getDelagate() const { return velkoDelegate; }

    // One request cycle: asks the server when the network is reachable, else reads the cache.
    void makeGameImplementationCall(const std::string& gameImplementationKey,
                                    const std::string& email, const std::string& accessToken);
    // Builds and sends the request (signed in when accessToken is not empty).
    void getGameImplementationDetails(const std::string& gameImplementationKey,
                                      const std::string& email, const std::string& accessToken);
    void onHttpResponseGameImplementation(lb::HttpClient* sender, lb::HttpResponse* response);
    // Handles the body of a live answer: each part from the answer when it is good, else from
    // the cache; saves the answer when both parts were good.
    void handleGameImplementationBody(const std::string& body);
    // Reads the cache (or the packaged default) and delivers the parts the scope asks for.
    void getGameImplementationFromFile(int scope);

    // Largest icon accepted, in bytes and in pixels a side: the banner and the play-game scene
    // show icons at about 90 design pixels, some 210 screen pixels on the tallest phones.
    static constexpr size_t kMaxIconBytes = 2 * 1024 * 1024;
    static constexpr int kMaxIconSide = 512;

    // Downloads one icon into the writable folder (see iconPath). A download that fails, or an
    // icon bigger than the limits above, leaves no new file.
    void downLoadImageWithParams(const std::string& url, const std::string& gameName);
    void onImageDownLoaded(lb::HttpClient* client, lb::HttpResponse* response);

    const std::string& getURL() const { return baseURL; }

    // Hands a game list to the delegate, with the current super cross-promotion mode.
    void sendCrossromoDelegate(lb::Array* list);
    // Tells the delegate that nothing could be read for the scope.
    void sendResponseCallBacksInCaseOfFailure(int scope);

    // Parses a cached or default answer (null: none) for the scope. 1 when every part the
    // scope asks for came from the text, 0 when some part ended in the failure callbacks.
    int parseResponseFromFile(const char* text, int scope);
    // The same for an answer read (and parsed) by FileOperation.
    int parseAnswer(const FileOperation::Answer& answer, int scope);
    // Fills the dictionary from "adPlacementPriorities" and delivers it. On an error the part
    // is delivered as null (failToEmpty) or taken from the cache.
    bool parseAdPlacementPriorities(json_t* array, bool failToEmpty);
    // Builds, sorts and delivers the game list of "crossPromo", starting the icon downloads.
    // On an error the part is delivered empty (failToEmpty) or taken from the cache.
    bool parseCrossPromo(json_t* object, bool failToEmpty);
    // Stable ascending sort of CrossPromo records by priority, in place; returns list.
    lb::Array* sortPriorities(lb::Array* list);

    // The icon's file name for a game name: the name + ".png" when the name is a plain file
    // name, else a safe name made from it (no separators, no "..", no control characters,
    // bounded length), so a server's name cannot place a file outside the writable folder.
    static std::string iconFileName(const std::string& gameName);
    // Writable folder + iconFileName.
    static std::string iconPath(const std::string& gameName);

  private:
    VelkoHTTPServiceX() = default;

    // Writes a downloaded icon once it has been re-encoded (null: it could not be; why tells).
    void saveRecodedIcon(const std::string& tag, std::vector<uint8_t>* png, const std::string& why);

    // Takes "crossPromoMode" from the document when it is true or false.
    void readCrossPromoMode(json_t* root);

    std::string baseURL;
    std::string userEmail;
    std::string accessToken;
    VelkoServiceDelegate* velkoDelegate = nullptr;
    lb::Ref<lb::Dictionary> adPlacementDictionary;
    lb::Ref<lb::Array> crossPromoList;
    bool superCrossPromoMode = false;
};
