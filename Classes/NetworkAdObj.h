#pragma once

#include <string>

#include "engine/Object.h"

// One network entry of the server's ad configuration: which network, where it stood in the
// server's array for its placement tag, its priority (lower is served first) and its ad type.
class NetworkAdObj : public lb::Object {
public:
    // An empty entry.
    static NetworkAdObj* create();
    // An entry with the four fields set; the texts are copied.
    static NetworkAdObj* create(const std::string& name, int id, int priority,
                                const std::string& type);

    virtual const std::string& getAdName() const { return adName; }
    virtual void setAdName(const std::string& name) { adName = name; }
    virtual int getAdID() const { return adID; }
    virtual void setAdID(int id) { adID = id; }
    virtual int getAdPriority() const { return adPriority; }
    virtual void setAdPriority(int priority) { adPriority = priority; }
    virtual const std::string& getAdType() const { return adType; }
    virtual void setAdType(const std::string& type) { adType = type; }

private:
    NetworkAdObj() = default;

    std::string adName;
    int adID = 0;
    int adPriority = 0;
    std::string adType;
};
