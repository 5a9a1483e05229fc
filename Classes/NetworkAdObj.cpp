/*
 * Builds entries and hands each to autoreleased(), so a caller that wants to keep one must hold
 * its own reference.
 */
#include "NetworkAdObj.h"

NetworkAdObj* NetworkAdObj::create() {
    return lb::autoreleased(new NetworkAdObj(), true);
}

NetworkAdObj* NetworkAdObj::create(const std::string& name, int id, int priority,
                                   const std::string& type) {
    auto* entry = new NetworkAdObj();
    entry->setAdName(name);
    entry->setAdID(id);
    entry->setAdPriority(priority);
    entry->setAdType(type);
    return lb::autoreleased(entry, true);
}
