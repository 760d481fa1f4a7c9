/*
 * Marks an operation as handed back; a repeated call changes nothing except for the warning it
 * logs.
 */
#include "platform/content/ContentOperation.h"

#include "platform/log/Log.h"

namespace Platform::Content {

void ContentOperation::Release() {
    if (released_) {
        Debug::LogWarning("Content: ignoring second release of operation " + name_);
        return;
    }
    released_ = true;
}

}  // namespace Platform::Content
