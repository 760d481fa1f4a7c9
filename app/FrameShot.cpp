/*
 * Keeps one replaceable picture writer for the whole program and passes each request to it.
 */
#include "app/FrameShot.h"

#include <utility>

namespace App {

namespace {
FrameShotWriter& Writer() {
    static FrameShotWriter writer;
    return writer;
}
}  // namespace

void SetFrameShotWriter(FrameShotWriter writer) {
    Writer() = std::move(writer);
}

bool WriteFrameShot(const std::string& path) {
    // The emptiness test comes first because calling an empty std::function throws.
    return Writer() && Writer()(path);
}

}  // namespace App
