/*
 * Fetches the game's configuration as JSON, falls back to a saved copy and hands its ad and
 * promoted-game parts to a delegate. Reachability decides whether a call goes to the server or
 * straight to the saved answer. In a server answer each part can fall back on its own, while
 * failures in the saved text end in empty results. Promoted games also start icon downloads, which
 * are recoded in the background and written under a name derived from the game's name. Set the
 * delegate before starting a request, because results that arrive without one are not delivered.
 */
#include "VelkoHTTPServiceX.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "BuildConfig.h"
#include "CrossPromo.h"
#include "FileOperation.h"
#include "NetworkAdObj.h"
#include "VelkoReachabilityX.h"
#include "VelkoServiceDelegate.h"
#include "engine/BackgroundWork.h"
#include "engine/FileUtils.h"
#include "engine/FileWriter.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace {

constexpr const char* kGameImplementationTag = "gameImplementationAPI";
constexpr int kConnectTimeoutSeconds = 60;
// Compared with the result of ReturnNetworkStatus; any other status makes a call use the saved
// answer.
constexpr int kNetworkReachable = 2;
// Longest icon base name kept (bytes); leaves room for ".png" and temporary suffixes.
constexpr size_t kMaxIconNameBytes = 128;

// Elements of the answer's lists beyond these counts are not read: the sorts and their log lines
// grow with the square of a list, and a real answer has a handful of each.
constexpr size_t kMaxPlacements = 64;
constexpr size_t kMaxNetworksPerPlacement = 64;
// The sort makes n passes of n - 1 comparisons, so 64 games already cost 64 * 63 = 4032
// comparisons with two log lines each.
constexpr size_t kMaxGames = 64;

// How many elements of a JSON array to read; one log line when the rest is dropped.
size_t acceptedCount(json_t* array, size_t limit, const char* what) {
    // With a limit of 64, an array of 70 gives 64 and one log line, while an array of exactly 64
    // passes silently. The surplus is not treated as an error.
    const size_t size = json_array_size(array);
    if (size <= limit) return size;
    lb::log("SDK::%zu %s in the answer; only the first %zu are read", size, what, limit);
    return limit;
}

// Lets the early returns drop the document's reference. Values obtained with json_object_get and
// json_array_get are borrowed from the document, so they must not be used after it is released.
struct JsonRelease {
    void operator()(json_t* json) const { json_decref(json); }
};
using JsonDocument = std::unique_ptr<json_t, JsonRelease>;

// A required text of an element. Absent or not a string counts as a structural error of the
// element's part: the part is rejected as for any other bad element (the document has no rule
// for it, and an entry without its name or tag cannot be acted on).
bool requiredText(json_t* object, const char* key, int elementNumber, std::string& out) {
    // A missing key gives a null value, which json_is_string rejects like a wrong type. An empty
    // string is accepted, and out stays untouched on failure.
    json_t* value = json_object_get(object, key);
    if (!json_is_string(value)) {
        lb::log("SDK::%s not find in data %d", key, elementNumber);
        fprintf(stderr, "error: commit data %d: \"%s\" is not a string\n", elementNumber, key);
        return false;
    }
    out.assign(json_string_value(value), json_string_length(value));
    return true;
}

// "priority": an integer (clamped to the int range), 0 when absent or of another type.
int priorityOf(json_t* object) {
    json_t* value = json_object_get(object, "priority");
    // A real number such as 2.5 is not an integer for the JSON library, so it also gives 0 and
    // sorts ahead of positive priorities.
    if (!json_is_integer(value)) return 0;
    json_int_t number = json_integer_value(value);
    // The comparison is made in the wider JSON type before the cast: 3000000000 becomes 2147483647
    // instead of an altered value.
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

// Decides whether a game name can be used as a file name unchanged. It must have 1 to 128 bytes,
// no "..", no slash of either kind and no control character; a single dot is accepted.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > kMaxIconNameBytes) return false;
    if (name.find("..") != std::string::npos) return false;
    // The bytes are read as unsigned so that those of multi-byte UTF-8 characters (0x80 and up) do
    // not become negative and fail the test against 0x20.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

// 32-bit FNV-1a, relying on unsigned multiplication wrapping around. The result must stay the same
// between runs, since it is part of icon file names on disk.
uint32_t fnv1a(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

// The new object and the result of its init go to lb::autoreleased together. A caller that keeps
// the service should hold it in an lb::Ref, as the facade does.
VelkoHTTPServiceX* VelkoHTTPServiceX::create() {
    auto* service = new VelkoHTTPServiceX();
    return lb::autoreleased(service, service->init());
}

// Both containers exist, empty, before the first answer, so reading the service early gives empty
// data rather than null.
bool VelkoHTTPServiceX::init() {
    baseURL = BuildConfig::shared().getServerUrl();
    adPlacementDictionary = lb::Dictionary::create();
    crossPromoList = lb::Array::create();
    return true;
}

// A null argument is only logged and the present delegate stays in place, so this call cannot be
// used to detach it.
void VelkoHTTPServiceX::setDelagate(VelkoServiceDelegate* delegate) {
    if (delegate) {
        velkoDelegate = delegate;
        lb::log("SDK::TEST::delegate is fine");
    } else {
        lb::log("SDK::TEST::delegate not fine");
    }
}

// Results come through the delegate, not from this call. Without a reachable network the saved
// answer is read for both parts at once.
void VelkoHTTPServiceX::makeGameImplementationCall(const std::string& gameImplementationKey,
                                                   const std::string& email,
                                                   const std::string& token) {
    if (VelkoReachabilityX::ReturnNetworkStatus() == kNetworkReachable) {
        getGameImplementationDetails(gameImplementationKey, email, token);
    } else {
        getGameImplementationFromFile(kScopeAll);
    }
}

void VelkoHTTPServiceX::getGameImplementationDetails(const std::string& gameImplementationKey,
                                                     const std::string& email,
                                                     const std::string& token) {
    // The address is read when the request is made, so a changed setting takes effect.
    baseURL = BuildConfig::shared().getServerUrl();
    lb::HttpRequest* request = lb::HttpRequest::create();
    request->setRequestType(lb::HttpRequest::Type::Get);
    std::string url;
    // A host that reports a player but hands back no token answers with blanks (the one-blank
    // default of a text result): that is no token, and the request goes out signed out.
    const bool hasToken = token.find_first_not_of(" \t\r\n") != std::string::npos;
    if (hasToken) {
        lb::log("SDK::Game Center Singned In ");
        userEmail = email;
        accessToken = token;
        url = baseURL + "/rest/game/impl";
        // When signed in, the game key travels in the GIK header and the address has no key; when
        // signed out, the key is the last path segment and no headers are set.
        request->setHeaders({"Authorization:" + token, "GIK:" + gameImplementationKey});
    } else {
        lb::log("SDK::User not signed in");
        url = baseURL + "/rest/game/impl/" + gameImplementationKey;
    }
    // The access token goes into the header only, never into the log.
    lb::log("SDK::GIK: %s", gameImplementationKey.c_str());
    lb::log("SDK::urlString: %s", url.c_str());
    request->setUrl(url);
    request->setResponseCallback(this, &VelkoHTTPServiceX::onHttpResponseGameImplementation);
    request->setTag(kGameImplementationTag);
    // A longer answer fails like a broken one and the saved copy is used.
    request->setMaxResponseBytes(FileOperation::kMaxAnswerBytes);
    lb::HttpClient& client = lb::HttpClient::shared();
    // The timeout is set on the shared client, not on this request, and the icon downloads go
    // through the same client.
    client.setTimeoutForConnect(kConnectTimeoutSeconds);
    client.send(request);
}

void VelkoHTTPServiceX::onHttpResponseGameImplementation(lb::HttpClient*,
                                                         lb::HttpResponse* response) {
    lb::log("SDK::Http Response Game Implementation");
    if (!response) {
        getGameImplementationFromFile(kScopeAll);
        return;
    }
    // The status is not examined: a failed transfer has an empty body, which is not JSON.
    const std::vector<char>& data = response->getResponseData();
    // The response is raw bytes without a guaranteed final zero; the string copy supplies the one
    // that json_loads needs through c_str().
    handleGameImplementationBody(std::string(data.begin(), data.end()));
}

// Works through a server answer: the mode first, then the ads, then the promoted games. A body
// that is not a JSON object falls back as a whole, whereas a bad part falls back alone, so good
// ads can be combined with saved games.
void VelkoHTTPServiceX::handleGameImplementationBody(const std::string& body) {
    json_error_t error;
    JsonDocument root(json_loads(body.c_str(), 0, &error));
    if (!root) {
        getGameImplementationFromFile(kScopeAll);
        fprintf(stderr, "error: on line %d: %s\n", error.line, error.text);
        return;
    }
    if (!json_is_object(root.get())) {
        // Releases the server's document before the saved one is read; nothing below this point
        // uses it.
        root.reset();
        getGameImplementationFromFile(kScopeAll);
        fprintf(stderr, "error: root is not a valid JSON object\n");
        return;
    }
    // Must come before the games are parsed, because the mode is sent to the delegate together
    // with the game list.
    readCrossPromoMode(root.get());

    lb::log("SDK::ADMEDIATION PARSING");
    bool adsGood = false;
    json_t* placements = json_object_get(root.get(), "adPlacementPriorities");
    if (json_is_array(placements)) {
        // The false argument makes a bad element fall back to the saved answer instead of
        // reporting an empty result.
        adsGood = parseAdPlacementPriorities(placements, false);
    } else {
        lb::log("SDK::adPlacementPriorities data not find");
        fprintf(stderr, "error: Ad Placement Priorities is not a valid JSON Array\n");
        getGameImplementationFromFile(kScopeAdPlacements);
    }

    lb::log("SDK::CROSS PROMO PARSING");
    bool crossPromoGood = false;
    json_t* crossPromo = json_object_get(root.get(), "crossPromo");
    if (json_is_object(crossPromo)) {
        crossPromoGood = parseCrossPromo(crossPromo, false);
    } else {
        getGameImplementationFromFile(kScopeCrossPromo);
    }

    // The saved copy is replaced only when both parts were good. A half-broken answer would
    // otherwise overwrite the text that its own broken part has just fallen back to.
    if (adsGood && crossPromoGood) {
        lb::log("SDK::Saving Server Response : %s", body.c_str());
        FileOperation::saveToFile(body);
    }
}

// The scope limits which part is parsed and reported, so a fallback for one part does not send the
// other part to the delegate again.
void VelkoHTTPServiceX::getGameImplementationFromFile(int scope) {
    lb::log("SDK::Reading game implementation From File");
    parseAnswer(*FileOperation::readAnswer(), scope);
}

void VelkoHTTPServiceX::downLoadImageWithParams(const std::string& url,
                                                const std::string& gameName) {
    // A game listed without an icon address has nothing to fetch (it stays without a file).
    if (url.find_first_not_of(" \t\r\n") == std::string::npos) {
        lb::log("SDK::no icon address for %s", gameName.c_str());
        return;
    }
    lb::log("gameName == %s", gameName.c_str());
    lb::HttpRequest* request = lb::HttpRequest::create();
    request->setRequestType(lb::HttpRequest::Type::Get);
    request->setUrl(url);
    request->setResponseCallback(this, &VelkoHTTPServiceX::onImageDownLoaded);
    // The tag carries the game name to onImageDownLoaded, which derives the file name from it;
    // changing it would put the icon at another path than the one stored with the game.
    request->setTag(gameName);
    request->setMaxResponseBytes(kMaxIconBytes);
    lb::HttpClient::shared().send(request);
}

void VelkoHTTPServiceX::onImageDownLoaded(lb::HttpClient* client, lb::HttpResponse* response) {
    if (!response) {
        lb::log("No Response");
        return;
    }
    lb::log("response code: %ld", response->getResponseCode());
    // Unlike the configuration answer, an icon response is checked for success first, so an error
    // body does not reach the decoder.
    if (!response->isSucceed()) {
        lb::log("response failed");
        lb::log("error buffer: %s",
                client ? client->getErrorBuffer().c_str() : response->getErrorBuffer().c_str());
        return;
    }
    lb::HttpRequest* request = response->getHttpRequest();
    const std::string tag = request ? request->getTag() : std::string();
    const std::vector<char>& body = response->getResponseData();
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    // The header tells the picture's size: one far bigger than the banner and the play-game
    // scene show is refused before anything is decoded, as a failed download.
    // (Data that is no picture at all fails in the decoder, as ever.)
    int width = 0, height = 0;
    // Both sides are tested separately, and a side of exactly kMaxIconSide still passes. If the
    // header cannot be read, the data goes on to the decoder, which reports the failure.
    if (lb::Image::readDimensions(bytes, body.size(), width, height) &&
        (width > kMaxIconSide || height > kMaxIconSide)) {
        lb::log("response failed");
        lb::log("error buffer: icon of %d x %d pixels refused (at most %d a side)", width, height, kMaxIconSide);
        return;
    }
    // Decoding and re-encoding take a while for a big icon: they run away from the game's thread,
    // and only the file's writing comes back here.
    struct Recoded {
        std::vector<uint8_t> data;
        std::vector<uint8_t> png;
        std::string why;
        bool ok = false;
    };
    // Shared by the worker and the completion step, so the buffers live until the later of the two
    // is finished with them.
    auto job = std::make_shared<Recoded>();
    // The body belongs to the response, while the worker may run after this callback has returned,
    // so it gets its own copy.
    job->data.assign(bytes, bytes + body.size());
    lb::Image::initDecoders();
    // Captured by the completion step to keep the service alive until the icon has been handed to
    // saveRecodedIcon.
    lb::Ref<VelkoHTTPServiceX> self(this);
    lb::BackgroundWork::run(
        [job] {
            job->ok = lb::Image::recodeAsPNG(job->data.data(), job->data.size(), kMaxIconSide, true, job->png, job->why);
            // The downloaded bytes are no longer needed once recoded. Clearing alone keeps the
            // capacity, so shrink_to_fit asks for the memory back while the PNG waits to be
            // written.
            job->data.clear();
            job->data.shrink_to_fit();
        },
        [self, job, tag] { self->saveRecodedIcon(tag, job->ok ? &job->png : nullptr, job->why); });
}

// Finishes an icon whose recoding has ended. A null png means that recoding failed and why holds
// the reason; in that case nothing is written at the icon's path.
void VelkoHTTPServiceX::saveRecodedIcon(const std::string& tag, std::vector<uint8_t>* png,
                                        const std::string& why) {
    const std::string fileName = iconFileName(tag);
    const std::string path = lb::FileUtils::shared().getWritablePath() + fileName;
    lb::log("name == %s", fileName.c_str());
    lb::log("image saved writable path %s", path.c_str());
    if (!png) {
        lb::log("Image: %s", why.c_str());
        lb::log("Image saved unsuccessfully");
        return;
    }
    // The PNG bytes are moved out of the caller's buffer, which must not be read for its contents
    // afterwards. The outcome is logged and not passed to the delegate.
    lb::FileWriter::write(path, std::move(*png), [](bool written) {
        lb::log(written ? "Image saved successfully" : "Image saved unsuccessfully");
    });
}

// Sends full lists as well as empty ones, though its log line is worded for the empty case. The
// current mode goes along with the list.
void VelkoHTTPServiceX::sendCrossromoDelegate(lb::Array* list) {
    if (!velkoDelegate) return;
    lb::log("SDK::Sending Empty Array in Delegate");
    velkoDelegate->onCrossPromoResponse(list, superCrossPromoMode);
    lb::log("SDK::Done Sending Delegate");
}

// Reports failure in a different form for each part: null for the ads, an empty array for the
// promoted games. The delegate must therefore accept a null dictionary.
void VelkoHTTPServiceX::sendResponseCallBacksInCaseOfFailure(int scope) {
    if (!velkoDelegate) return;
    if (scope == kScopeAll || scope == kScopeAdPlacements) {
        velkoDelegate->onAdMediationResponse(nullptr);
    }
    if (scope == kScopeAll || scope == kScopeCrossPromo) {
        sendCrossromoDelegate(lb::Array::create());
    }
}

void VelkoHTTPServiceX::readCrossPromoMode(json_t* root) {
    json_t* mode = json_object_get(root, "crossPromoMode");
    // An absent or non-boolean value leaves the present mode unchanged; it does not switch it off.
    if (!json_is_boolean(mode)) return;
    const bool on = json_is_true(mode);
    lb::log("crossPromoMode = %s", on ? "TRUE" : "FALSE");
    setSuperCrossPromoMode(on);
}

int VelkoHTTPServiceX::parseResponseFromFile(const char* text, int scope) {
    FileOperation::Answer answer = FileOperation::parse(text);
    // parseAnswer takes an answer without text as nothing to read, and one with text but no root
    // as a syntax error; setting the text keeps the two apart.
    if (text) answer.text = text;
    return parseAnswer(answer, scope);
}

// Reads the parts selected by scope from a saved or supplied text. It returns 1 when the selected
// parts were good and 0 on a failure, which is reported to the delegate as an empty result and not
// retried from the file.
int VelkoHTTPServiceX::parseAnswer(const FileOperation::Answer& answer, int scope) {
    if (!answer.text) {
        sendResponseCallBacksInCaseOfFailure(scope);
        return 0;
    }
    // The document stays whole while its parts are read (a copy read ahead serves each scope).
    const std::shared_ptr<json_t> root = answer.root;
    if (!root) {
        fprintf(stderr, "error: on line %d: %s\n", answer.errorLine, answer.errorText.c_str());
        sendResponseCallBacksInCaseOfFailure(scope);
        return 0;
    }
    if (!json_is_object(root.get())) {
        fprintf(stderr, "error: root is not a valid JSON object\n");
        sendResponseCallBacksInCaseOfFailure(scope);
        return 0;
    }
    readCrossPromoMode(root.get());

    bool allGood = true;
    if (scope == kScopeAll || scope == kScopeAdPlacements) {
        json_t* placements = json_object_get(root.get(), "adPlacementPriorities");
        if (json_is_array(placements)) {
            // The true argument ends the chain: a bad element in this text is reported as null.
            // Passing false would read the file again and could recurse without end on a broken
            // copy.
            allGood = parseAdPlacementPriorities(placements, true) && allGood;
        } else {
            fprintf(stderr, "error: Ad Placement Priorities is not a valid JSON Array\n");
            if (velkoDelegate) {
                lb::log("SDK::Sending Ad Mediation Delegate");
                velkoDelegate->onAdMediationResponse(nullptr);
            }
            // Without its ad part the text is not read any further, so scope 0 sends no games.
            return 0;
        }
    }
    if (scope == kScopeAll || scope == kScopeCrossPromo) {
        lb::log("SDK::CROSS PROMO PARSING");
        json_t* crossPromo = json_object_get(root.get(), "crossPromo");
        if (json_is_object(crossPromo)) {
            // The parser stands on the left of && so that it runs even if the ads have already
            // failed; swapping the operands would skip the games.
            allGood = parseCrossPromo(crossPromo, true) && allGood;
        } else {
            sendCrossromoDelegate(lb::Array::create());
            allGood = false;
        }
    }
    return allGood ? 1 : 0;
}

// Fills the dictionary with one network list per placement tag and reports it. The flag
// failToEmpty chooses between reporting null and falling back to the saved answer when an element
// is bad.
bool VelkoHTTPServiceX::parseAdPlacementPriorities(json_t* array, bool failToEmpty) {
    lb::log("SDK::Inside parseAdPlacementPriorities");
    lb::log("SDK::adPlacementPriorities data find");
    if (!adPlacementDictionary) adPlacementDictionary = lb::Dictionary::create();

    // Starts as true, so an empty placement array counts as success and the dictionary is reported
    // as it stands.
    bool good = true;
    const size_t placementCount = acceptedCount(array, kMaxPlacements, "ad placements");
    for (size_t i = 0; good && i < placementCount; ++i) {
        // Error messages count elements from 1, while the id in the log lines counts from 0.
        const int number = static_cast<int>(i) + 1;
        json_t* placement = json_array_get(array, i);
        if (!json_is_object(placement)) {
            lb::log("SDK::adPlacementPriorities data not find 1");
            fprintf(stderr, "error: commit data %d is not an object\n", number);
            good = false;
            break;
        }
        lb::log("SDK::adPlacementPriorities data find 1");
        std::string tag;
        if (!requiredText(placement, "adPlacementTag", number, tag)) {
            good = false;
            break;
        }
        lb::log("SDK::id: %d, Placement Tag: %s", static_cast<int>(i), tag.c_str());

        json_t* networks = json_object_get(placement, "adPriorities");
        if (!json_is_array(networks)) {
            lb::log("SDK::adNetworks data not find");
            fprintf(stderr, "error: Ad Network Priorities is not a valid JSON Array\n");
            good = false;
            break;
        }
        lb::log("SDK::adNetworks data find");
        lb::Array* list = lb::Array::create();
        const size_t networkCount = acceptedCount(networks, kMaxNetworksPerPlacement, "ad networks of a placement");
        for (size_t j = 0; j < networkCount; ++j) {
            const int networkNumber = static_cast<int>(j) + 1;
            json_t* network = json_array_get(networks, j);
            if (!json_is_object(network)) {
                fprintf(stderr, "error: commit data %d is not an object\n", networkNumber);
                // The break leaves just the network loop; the flag then keeps this list from being
                // stored and stops the placement loop as well.
                good = false;
                break;
            }
            std::string name;
            std::string type;
            if (!requiredText(network, "adNetworkName", networkNumber, name) ||
                !requiredText(network, "adTypeTag", networkNumber, type)) {
                good = false;
                break;
            }
            const int priority = priorityOf(network);
            lb::log("SDK::Network id: %d | Name: %s | Priority : %d | Type: %s",
                    static_cast<int>(j), name.c_str(), priority, type.c_str());
            // The second argument is the entry's position in the answer, counted from 0. The list
            // keeps the answer's order here, unlike the promoted games, which are sorted before
            // they are sent.
            list->addObject(NetworkAdObj::create(name, static_cast<int>(j), priority, type));
        }
        // A list is stored once its accepted networks have all been read, so the dictionary never
        // receives a partly read one from this loop.
        if (good) adPlacementDictionary->setObject(list, tag);
    }

    if (!good) {
        // Lists stored before the bad element stay in the dictionary.
        if (failToEmpty) {
            if (velkoDelegate) velkoDelegate->onAdMediationResponse(nullptr);
        } else {
            // The fallback does its own reporting to the delegate, so this path returns false
            // without sending anything itself.
            getGameImplementationFromFile(kScopeAdPlacements);
        }
        return false;
    }
    lb::log("SDK::Done Parsing Ad Mediation");
    if (velkoDelegate) {
        lb::log("SDK::TEST::Sending Ad Mediation Delegate");
        velkoDelegate->onAdMediationResponse(adPlacementDictionary);
    } else {
        lb::log("SDK::TEST::_velkoDelegate is NULL");
    }
    return true;
}

// Builds the list of promoted games, starts their icon downloads, then sorts, stores and reports
// the list. One bad game rejects the whole list, and the list stored earlier is left as it was.
bool VelkoHTTPServiceX::parseCrossPromo(json_t* object, bool failToEmpty) {
    json_t* details = json_object_get(object, "crossPromoDetails");
    bool good = true;
    lb::Array* list = nullptr;
    if (!json_is_array(details)) {
        lb::log("SDK::cross Promo Details tag empty");
        fprintf(stderr, "error: Cross Promo Details is not a valid JSON Array\n");
        good = false;
    } else if (json_array_size(details) == 0) {
        // An empty array is a failure here, in contrast to an empty placement array, so the saved
        // games are used or an empty list is sent.
        good = false;
    } else {
        lb::log("SDK::cross promo array size %i", static_cast<int>(json_array_size(details)));
        list = lb::Array::create();
    }

    // Zero for a failed check, so the loop does not run while list is still null.
    const size_t gameCount = good ? acceptedCount(details, kMaxGames, "promoted games") : 0;
    for (size_t k = 0; good && k < gameCount; ++k) {
        const int index = static_cast<int>(k);
        json_t* detail = json_array_get(details, k);
        if (!json_is_object(detail)) {
            lb::log("SDK::cross Promo Details object empty == %i", index);
            fprintf(stderr, "error: commit data %d is not an object\n", index + 1);
            good = false;
            break;
        }
        // The priority belongs to the outer element; the name, addresses and keys come from the
        // nested gameImpl object.
        const int priority = priorityOf(detail);
        json_t* game = json_object_get(detail, "gameImpl");
        if (!json_is_object(game)) {
            lb::log("SDK::Game Implementation Details object empty == %i", index);
            fprintf(stderr, "error: commit data %d is not an object\n", index + 1);
            good = false;
            break;
        }
        std::string name, icon, link, key, packageName;
        if (!requiredText(game, "gameImplementationName", index + 1, name) ||
            !requiredText(game, "icon", index + 1, icon) ||
            !requiredText(game, "link", index + 1, link) ||
            !requiredText(game, "gameImplementationKey", index + 1, key) ||
            !requiredText(game, "packageName", index + 1, packageName)) {
            good = false;
            break;
        }
        // The path is fixed before the icon has been fetched, so a game can point to a file that
        // does not exist yet or never will. Games with the same name share one path.
        const std::string localPath = iconPath(name);
        list->addObject(
            CrossPromo::create(priority, name, icon, localPath, link, key, packageName));
        lb::log(
            "SDK::cPromoObj Name : %s, Image url : %s, LocalImagePath : %s , Market url == %s, "
            "Package Name : %s",
            name.c_str(), icon.c_str(), localPath.c_str(), link.c_str(), packageName.c_str());
        // Starts at once, before the remaining games have been checked.
        downLoadImageWithParams(icon, name);
    }

    if (!good) {
        // The partly built list is dropped; downloads already started still complete.
        if (failToEmpty) {
            sendCrossromoDelegate(lb::Array::create());
        } else {
            getGameImplementationFromFile(kScopeCrossPromo);
        }
        return false;
    }
    lb::log("SDK::coss Promo Games Array %i", static_cast<int>(list->count()));
    // Sorting comes before storing and sending, so the getter and the delegate both see the games
    // by ascending priority.
    sortPriorities(list);
    setCrossPromoList(list);
    lb::log("SDK::Going to send delegate");
    if (velkoDelegate) {
        lb::log("SDK::TEST::Sending Delegate");
        sendCrossromoDelegate(list);
        lb::log("SDK::Done Sending Delegate");
    } else {
        lb::log("SDK::TEST::_velkoDelegate is NULL");
    }
    return true;
}

lb::Array* VelkoHTTPServiceX::sortPriorities(lb::Array* list) {
    if (!list) return list;
    const int n = static_cast<int>(list->count());
    // Neighbour swaps on strictly greater priorities only, so equal priorities keep their order.
    for (int pass = 0; pass < n; ++pass) {
        // Priorities 3, 1, 2 become 1, 3, 2 and then 1, 2, 3 in the first pass; the other two
        // passes compare without swapping. With fewer than two games the inner loop does not run.
        for (int y = 0; y + 1 < n; ++y) {
            const int first = list->at<CrossPromo>(y)->getPriority();
            const int second = list->at<CrossPromo>(y + 1)->getPriority();
            lb::log("Sorted Array y==%d x==%d", y, pass);
            lb::log("Sorted Array obj==%d obj1==%d", first, second);
            if (first > second) {
                lb::log("Sorted Array Count %d", n);
                list->exchangeObjectAtIndex(y, y + 1);
            }
        }
    }
    lb::log("Sorted Array Count End %d", n);
    for (int i = 0; i < n; ++i) lb::log("priority List %i", list->at<CrossPromo>(i)->getPriority());
    return list;
}

// Maps a game name to its icon's file name. It must give the same result each time, because the
// path stored with the game and the path written after the download are computed separately.
std::string VelkoHTTPServiceX::iconFileName(const std::string& gameName) {
    if (isPlainFileName(gameName)) return gameName + ".png";
    // Any other name: separators and control characters become '_', so does a dot at the start
    // or after a dot; the result is cut (at a character boundary) and tagged with a hash of the
    // original so that different names keep different files.
    std::string safe;
    for (unsigned char c : gameName) {
        char out = static_cast<char>(c);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) out = '_';
        // Looks at the output so far, not at the input, so two dots never end up side by side:
        // "../x" becomes "_._x" before the hash is added.
        if (out == '.' && (safe.empty() || safe.back() == '.')) out = '_';
        safe.push_back(out);
    }
    // Nine bytes are reserved for the dash and eight hex digits, which leaves 119 for the name and
    // keeps the base name within 128.
    const size_t keep = kMaxIconNameBytes - 9;
    if (safe.size() > keep) {
        // Moves back while the first byte to be dropped is a UTF-8 continuation byte. If a
        // character covers bytes 118 to 120, the cut goes from 119 to 118 and the character is
        // dropped whole.
        size_t cut = keep;
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;
        safe.resize(cut);
    }
    if (safe.empty()) safe = "icon";
    char suffix[16];
    // The hash is taken from the original name, not from the cleaned one, so "a/b" and "a\b",
    // which both become "a_b", get different suffixes.
    snprintf(suffix, sizeof suffix, "-%08x", fnv1a(gameName));
    return safe + suffix + ".png";
}

// Must join the folder and the name just as saveRecodedIcon does, or the stored path would not
// lead to the written icon.
std::string VelkoHTTPServiceX::iconPath(const std::string& gameName) {
    return lb::FileUtils::shared().getWritablePath() + iconFileName(gameName);
}
