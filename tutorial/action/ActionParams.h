#pragma once
// Reading a guide action row's parsed parameters: the first number or text of a list, or the
// whole list, with one log line naming the row when the list is missing or empty.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/TutorialTriggerTemplateManager.h"

namespace Tutorial {

using Config::TutorialActionConfig;

[[nodiscard]] std::optional<int32_t> IntParam(const TutorialActionConfig& row,
                                              const Qk::RuntimeValue& value, const char* what);
[[nodiscard]] std::optional<float> FloatParam(const TutorialActionConfig& row,
                                              const Qk::RuntimeValue& value, const char* what);
[[nodiscard]] const std::string* TextParam(const TutorialActionConfig& row,
                                           const Qk::RuntimeValue& value, const char* what);
// The whole list (empty and logged when missing).
[[nodiscard]] const std::vector<std::string>& TextList(const TutorialActionConfig& row,
                                                       const Qk::RuntimeValue& value,
                                                       const char* what);
[[nodiscard]] const std::vector<int32_t>& IntList(const TutorialActionConfig& row,
                                                  const Qk::RuntimeValue& value, const char* what);

// A node list and its show flag (node switches and layer switches); false (logged) when either
// is missing.
[[nodiscard]] bool NodesAndFlag(const TutorialActionConfig& row, const Qk::RuntimeValue& names,
                                const Qk::RuntimeValue& flag,
                                const std::vector<std::string>*& outNames, int32_t& outFlag);

}  // namespace Tutorial
