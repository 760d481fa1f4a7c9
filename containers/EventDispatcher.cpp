/*
 * Forwards the dispatcher's refusals and handler exceptions to GLog, which the template header
 * need not include; a non-standard exception carries no message, so a fixed one stands in.
 */
#include "containers/EventDispatcher.h"

#include <stdexcept>

#include "containers/GLog.h"

namespace Qk::EventDispatcherDetail {

void LogAddRefused() {
    GLog::LogError("Add Handler error, is not allowed itering add");
}
void LogRemoveRefused() {
    GLog::LogError("Remove Handler error, is not allowed itering remove");
}
void LogHandlerException(const std::exception& e) {
    GLog::LogException(e);
}
void LogUnknownHandlerException() {
    GLog::LogException(std::runtime_error("unknown exception in an event handler"));
}

}  // namespace Qk::EventDispatcherDetail
