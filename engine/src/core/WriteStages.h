#pragma once

#include <string>

#include "engine/FileUtils.h"

namespace lb::detail {

// Tells the write observer (FileUtils::setWriteObserver), if any, of a stage of a write.
void observeWrite(const std::string& path, WriteStage stage);

}  // namespace lb::detail
