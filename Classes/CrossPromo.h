#pragma once

#include <string>

#include "engine/Object.h"

// One promoted game of the maker: where its icon comes from and lies on the device, the store
// link and the package that hides it once installed.
class CrossPromo : public lb::Object {
  public:
    // An empty record.
    static CrossPromo* create();
    // A record with every field set; the texts are copied.
    static CrossPromo* create(int priority, const std::string& name, const std::string& imageUrl,
                              const std::string& localImagePath, const std::string& marketUrl,
                              const std::string& gameImplementationKey,
                              const std::string& packageName);

    virtual int getPriority() const { return priority; }
    virtual void setPriority(int value) { priority = value; }
    virtual const std::string& getName() const { return name; }
    virtual void setName(const std::string& value) { name = value; }
    virtual const std::string& getImageUrl() const { return imageUrl; }
    virtual void setImageUrl(const std::string& value) { imageUrl = value; }
    virtual const std::string& getLocalImagePath() const { return localImagePath; }
    virtual void setLocalImagePath(const std::string& value) { localImagePath = value; }
    virtual const std::string& getMarketUrl() const { return marketUrl; }
    virtual void setMarketUrl(const std::string& value) { marketUrl = value; }
    virtual const std::string& getGameImplementationKey() const { return gameImplementationKey; }
    virtual void setGameImplementationKey(const std::string& value) {
        gameImplementationKey = value;
    }
    virtual const std::string& getPackageName() const { return packageName; }
    virtual void setPackageName(const std::string& value) { packageName = value; }
    virtual bool init() { return true; }

  private:
    CrossPromo() = default;

    int priority = 0;
    std::string name;
    std::string imageUrl;
    std::string localImagePath;
    std::string marketUrl;
    std::string gameImplementationKey;
    std::string packageName;
};
