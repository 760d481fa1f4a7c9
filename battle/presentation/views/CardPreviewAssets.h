#pragma once
// Card view data that templates and built-in resources carry:
//  - CardPreviewIForUIInfo: poses by node name that turn a card's nodes into their interface
//    layout (nodeInfos) and back (sourceInfos); read from the built-in resource
//    "CardPreviewIForUIInfo" (JSON: {"nodeInfos": [{"nodeName", "localPos", "localRotate",
//    "localScale"}], "sourceInfos": [...]}, vectors as arrays of three numbers, angles in degrees);
//  - CardSpriteCollection: the border sprites a card template lists.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {
class Sprite;
class Transform;
}  // namespace Platform

namespace Battle::Presentation {

class CardPreviewIForUIInfo {
  public:
    static constexpr std::string_view RES_NAME = "CardPreviewIForUIInfo";

    struct NodeInfo {
        std::string nodeName;
        glm::vec3 localPos{0.0f};
        glm::vec3 localRotate{0.0f};  // Euler angles in degrees
        glm::vec3 localScale{1.0f};
    };

    std::vector<NodeInfo> nodeInfos;
    std::vector<NodeInfo> sourceInfos;

    // The built-in resource RES_NAME; null, with a log line, when it is missing or malformed.
    [[nodiscard]] static std::shared_ptr<CardPreviewIForUIInfo> GetInfo();
    // Null, with `error` set, when the text is not of the form above.
    [[nodiscard]] static std::shared_ptr<CardPreviewIForUIInfo> Parse(std::string_view text,
                                                                      std::string& error);

    // The interface poses (or the source poses) on the subtree of each direct child of `root`.
    void ApplyToCardPreview(Platform::Transform& root) const;
    void RevertToCardPrevew(Platform::Transform& root) const;

  private:
    // The first entry named as the node sets its pose; a node without one keeps its pose; its
    // children are visited either way.
    void ApplyInfo(Platform::Transform& node, bool isApply) const;
};

class CardSpriteCollection : public Platform::Component {
  public:
    CardSpriteCollection() = default;
    CardSpriteCollection(const CardSpriteCollection& other) = default;
    std::vector<std::shared_ptr<Platform::Sprite>> borderSprites;
};

}  // namespace Battle::Presentation
