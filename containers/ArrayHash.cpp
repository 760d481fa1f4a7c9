/*
 * Keeps the slot table's failures out of line, so the template's checks need only a call. A size
 * below 1 becomes std::invalid_argument, an index past the slots IndexOutOfRangeException, and the
 * rest std::runtime_error.
 */
#include "containers/ArrayHash.h"

namespace Qk::ArrayHashDetail {

// version comes from the handle, destVersion from the slot: after one reuse a first handle reports
// 1 against 2.
void ThrowCheckError(uint32_t index, uint32_t version, uint32_t destVersion) {
    throw std::runtime_error("Arrayhash check error index: " + std::to_string(index) +
                             " version: " + std::to_string(version) +
                             " destVersion: " + std::to_string(destVersion));
}

void ThrowRemovedError(uint32_t index, uint32_t version) {
    throw std::runtime_error("Arrayhash removed item error index: " + std::to_string(index) +
                             " version: " + std::to_string(version));
}

void ThrowRemoveCheckError() {
    throw std::runtime_error("Arrayhash check error!");
}
void ThrowRepeatRemove() {
    throw std::runtime_error("Arrayhash repeat remove error!");
}
void ThrowTooLarge() {
    throw std::runtime_error("Arrayhash arrayLength too large! error!");
}
void ThrowOutOfRange() {
    throw IndexOutOfRangeException();
}
void ThrowBadSize() {
    throw std::invalid_argument("Arrayhash size must be at least 1");
}

}  // namespace Qk::ArrayHashDetail
