/*
 * Reads two lists of named node poses from a built-in JSON resource and lays them over a card's
 * node tree: one list for showing the card in the interface, the other for putting it back.
 * GetInfo loads the text and Parse checks it, refusing the whole resource at the first malformed
 * entry, so a half-read layout is never returned. Applying and reverting share one recursive walk
 * that matches nodes by name and differ only in the list they use.
 */
#include "battle/presentation/views/CardPreviewAssets.h"

#include <nlohmann/json.hpp>

#include "containers/GLog.h"
#include "platform/content/Resources.h"
#include "platform/core/Transform.h"

namespace Battle::Presentation {

namespace {

// False means malformed, not absent: a missing key returns true and leaves `out` at the value it
// came with. An entry with only "nodeName" and "localPos" therefore keeps the default rotation and
// scale.
bool ReadVec3(const nlohmann::json& entry, const char* key, glm::vec3& out, std::string& error) {
    const auto it = entry.find(key);
    if (it == entry.end()) return true;  // the default pose value
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        error = std::string("\"") + key + "\" needs three numbers";
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

// A missing list counts as an empty one. On failure `out` may already hold the entries before the
// bad one; Parse then discards the whole object.
bool ReadInfos(const nlohmann::json& root, const char* key,
               std::vector<CardPreviewIForUIInfo::NodeInfo>& out, std::string& error) {
    const auto it = root.find(key);
    if (it == root.end()) return true;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" needs an array";
        return false;
    }
    for (const auto& entry : *it) {
        CardPreviewIForUIInfo::NodeInfo info;
        if (!entry.is_object() || !entry.contains("nodeName") || !entry["nodeName"].is_string()) {
            error = std::string("an entry of \"") + key + "\" needs its \"nodeName\"";
            return false;
        }
        info.nodeName = entry["nodeName"].get<std::string>();
        if (!ReadVec3(entry, "localPos", info.localPos, error) ||
            !ReadVec3(entry, "localRotate", info.localRotate, error) ||
            !ReadVec3(entry, "localScale", info.localScale, error))
            return false;
        out.push_back(std::move(info));
    }
    return true;
}

}  // namespace

std::shared_ptr<CardPreviewIForUIInfo> CardPreviewIForUIInfo::Parse(std::string_view text,
                                                                    std::string& error) {
    // With exceptions off, broken text yields a discarded value that is not an object, so syntax
    // errors and a wrong top-level type end in the same refusal.
    const auto root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto info = std::make_shared<CardPreviewIForUIInfo>();
    if (!ReadInfos(root, "nodeInfos", info->nodeInfos, error) ||
        !ReadInfos(root, "sourceInfos", info->sourceInfos, error))
        return nullptr;
    return info;
}

// Loads and parses anew on each call, so a caller that needs the layout often should keep the
// pointer. Null means the resource is absent or refused, and the log tells which.
std::shared_ptr<CardPreviewIForUIInfo> CardPreviewIForUIInfo::GetInfo() {
    const std::optional<std::string> text = Platform::Resources::LoadText(RES_NAME);
    if (!text) {
        Qk::GLog::LogError("CardPreviewIForUIInfo: no built-in resource \"" +
                           std::string(RES_NAME) + "\"");
        return nullptr;
    }
    std::string error;
    auto info = Parse(*text, error);
    if (!info) Qk::GLog::LogError("CardPreviewIForUIInfo: the resource is refused: " + error);
    return info;
}

// Starts at the children, so the root's own pose, which places the card in its panel, is left
// untouched.
void CardPreviewIForUIInfo::ApplyToCardPreview(Platform::Transform& root) const {
    for (int i = 0; i < root.childCount(); ++i) ApplyInfo(*root.GetChild(i), true);
}

// Restores the poses listed in sourceInfos, not ones remembered from before the apply. A node
// listed only in nodeInfos keeps its interface pose.
void CardPreviewIForUIInfo::RevertToCardPrevew(Platform::Transform& root) const {
    for (int i = 0; i < root.childCount(); ++i) ApplyInfo(*root.GetChild(i), false);
}

// Matching is by name alone, at any depth: two nodes of the same name both get the same pose, and
// of two entries for one name the first counts. The walk goes on below nodes that have no entry,
// so a listed node is found under an unlisted parent.
void CardPreviewIForUIInfo::ApplyInfo(Platform::Transform& node, bool isApply) const {
    const std::vector<NodeInfo>& infos = isApply ? nodeInfos : sourceInfos;
    const std::string& name = node.gameObject()->name();
    for (const NodeInfo& info : infos) {
        if (info.nodeName != name) continue;
        node.SetLocalPosition(info.localPos);
        node.SetLocalEulerAngles(info.localRotate);
        node.SetLocalScale(info.localScale);
        break;
    }
    for (int i = 0; i < node.childCount(); ++i) ApplyInfo(*node.GetChild(i), isApply);
}

}  // namespace Battle::Presentation
