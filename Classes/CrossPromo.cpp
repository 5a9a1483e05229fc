/*
 * Creates promotion records, empty or fully filled, and hands them out autoreleased, so a caller
 * that wants to keep one has to retain it. The fields are plain copies and are not checked here.
 */
#include "CrossPromo.h"

CrossPromo* CrossPromo::create() {
    auto* record = new CrossPromo();
    return lb::autoreleased(record, record->init());
}

CrossPromo* CrossPromo::create(int priority, const std::string& name, const std::string& imageUrl,
                               const std::string& localImagePath, const std::string& marketUrl,
                               const std::string& gameImplementationKey,
                               const std::string& packageName) {
    auto* record = new CrossPromo();
    // Fields are filled only after `init` has succeeded; a failure takes the same exit as in the
    // short `create`.
    if (!record->init()) return lb::autoreleased(record, false);
    record->priority = priority;
    record->name = name;
    record->imageUrl = imageUrl;
    record->localImagePath = localImagePath;
    record->marketUrl = marketUrl;
    record->gameImplementationKey = gameImplementationKey;
    record->packageName = packageName;
    return lb::autoreleased(record, true);
}
