/*
 * Forwards each count change, arguments unaltered, to the one RedPointManager instance; the store
 * keeps no state, so instances are interchangeable.
 */
#include "lobby/redpoint/RedPointStore.h"

#include "lobby/redpoint/RedPointManager.h"

namespace RedPoint {

void RedPointStore::UpdateCount(std::string_view path, std::string_view rSuffix, int32_t nCount) {
    RedPointManager::Instance().UpdateCount(path, rSuffix, nCount);
}

void RedPointStore::ClearCount(std::string_view path, std::string_view rSuffix) {
    RedPointManager::Instance().ClearCount(path, rSuffix);
}

}  // namespace RedPoint
