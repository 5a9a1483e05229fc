/*
 * Gives the game one lazily created entry point and forwards its requests and queries to an HTTP
 * service that it owns. The service is created in init, which instance runs before it first hands
 * the object out, so the forwarding methods use httpService without testing it.
 */
#include "VelkoGRPServer.h"

#include "VelkoHTTPServiceX.h"

VelkoGRPServer* VelkoGRPServer::velkoAdService = nullptr;

VelkoGRPServer* VelkoGRPServer::instance() {
    if (!velkoAdService) {
        // Keeps the creator's reference: the facade lives to the end of the process.
        velkoAdService = new VelkoGRPServer();
        velkoAdService->init();
    }
    return velkoAdService;
}

void VelkoGRPServer::init() { httpService = VelkoHTTPServiceX::create(); }

void VelkoGRPServer::setAdDelegate(VelkoServiceDelegate* delegate) {
    httpService->setDelagate(delegate);
}

void VelkoGRPServer::gameImplementationAPI(const std::string& gameImplementationKey,
                                           const std::string& email,
                                           const std::string& accessToken) {
    httpService->makeGameImplementationCall(gameImplementationKey, email, accessToken);
}

bool VelkoGRPServer::isSuperCrossPromoMode() const {
    return httpService->getSuperCrossPromoMode();
}

lb::Dictionary* VelkoGRPServer::getAdPlacementData() {
    // The new dictionary is stored in the service before it is returned, so the caller works on
    // the object the service holds, not on a detached one.
    if (!httpService->getAdPlacementDictionay()) {
        httpService->setAdPlacementDictionay(lb::Dictionary::create());
    }
    return httpService->getAdPlacementDictionay();
}

lb::Array* VelkoGRPServer::getCrossPromoData() {
    if (!httpService->getCrossPromoList()) httpService->setCrossPromoList(lb::Array::create());
    return httpService->getCrossPromoList();
}
