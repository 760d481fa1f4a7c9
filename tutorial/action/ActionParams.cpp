/*
 * Reads typed values out of a guide action row and logs a failed read, so that a caller only has
 * to test the result and leave. The single-value readers hand the search to Config's First
 * functions and turn a failure into an empty optional or a null pointer. The list readers return a
 * reference, either to the value's own list or to a shared empty one.
 */
#include "tutorial/action/ActionParams.h"

#include "containers/GLog.h"

namespace Tutorial {
namespace {

void LogMissing(const TutorialActionConfig& row, const char* what) {
    Qk::GLog::LogErrorFormat("guide action {0}: its {1} is missing; the step is skipped", row.ID,
                             what);
}

}  // namespace

std::optional<int32_t> IntParam(const TutorialActionConfig& row, const Qk::RuntimeValue& value,
                                const char* what) {
    int32_t out = 0;
    if (Config::FirstInt(value, out)) return out;
    LogMissing(row, what);
    return std::nullopt;
}

std::optional<float> FloatParam(const TutorialActionConfig& row, const Qk::RuntimeValue& value,
                                const char* what) {
    float out = 0.0f;
    if (Config::FirstFloat(value, out)) return out;
    LogMissing(row, what);
    return std::nullopt;
}

const std::string* TextParam(const TutorialActionConfig& row, const Qk::RuntimeValue& value,
                             const char* what) {
    if (const std::string* text = Config::FirstText(value)) return text;
    LogMissing(row, what);
    return nullptr;
}

const std::vector<std::string>& TextList(const TutorialActionConfig& row,
                                         const Qk::RuntimeValue& value, const char* what) {
    // Static because a reference to it is returned: a plain local list would be gone before the
    // caller could test it.
    static const std::vector<std::string> kNone;
    if (value.strValue && !value.strValue->empty()) return *value.strValue;
    LogMissing(row, what);
    return kNone;
}

const std::vector<int32_t>& IntList(const TutorialActionConfig& row, const Qk::RuntimeValue& value,
                                    const char* what) {
    static const std::vector<int32_t> kNone;
    if (value.intValue && !value.intValue->empty()) return *value.intValue;
    LogMissing(row, what);
    return kNone;
}

bool NodesAndFlag(const TutorialActionConfig& row, const Qk::RuntimeValue& names,
                  const Qk::RuntimeValue& flag, const std::vector<std::string>*& outNames,
                  int32_t& outFlag) {
    // Both reads run before the test, so a row lacking both gets two log lines. The outputs are
    // written only on success, and outNames points into the parsed value, which has to outlive it.
    const auto& list = TextList(row, names, "node names");
    const auto value = IntParam(row, flag, "show flag");
    if (list.empty() || !value) return false;
    outNames = &list;
    outFlag = *value;
    return true;
}

}  // namespace Tutorial
