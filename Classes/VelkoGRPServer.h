#pragma once

#include <string>

#include "engine/Array.h"
#include "engine/Dictionary.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class VelkoHTTPServiceX;
class VelkoServiceDelegate;

// The game's entry to the game-services server client: one instance for the process, owning
// the HTTP service that does the work.
class VelkoGRPServer : public lb::Object {
  public:
    // The process-wide facade, created with its service on first call.
    static VelkoGRPServer* instance();

    // Where the results go (the game manager).
    void setAdDelegate(VelkoServiceDelegate* delegate);
    // Starts one request cycle; an empty access token sends the signed-out request.
    void gameImplementationAPI(const std::string& gameImplementationKey, const std::string& email,
                               const std::string& accessToken);
    // Whether the server switched the super cross-promotion mode on.
    bool isSuperCrossPromoMode() const;
    // The service's ad-placement dictionary and game list, each created empty when missing.
    lb::Dictionary* getAdPlacementData();
    lb::Array* getCrossPromoData();

    VelkoHTTPServiceX* getHTTPService() const { return httpService; }

  private:
    VelkoGRPServer() = default;
    void init();

    static VelkoGRPServer* velkoAdService;
    lb::Ref<VelkoHTTPServiceX> httpService;
};
