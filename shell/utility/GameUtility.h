#pragma once
// Utilities that many parts of the client share: the login and guide-action requests, the text
// lookup by language key (the data layer's, inherited as it stands), a time span in its largest
// unit, the local IPv4 address, the gyroscope tilt of the detail views and the scroll position
// that brings a list entry into view. GameExtension adds interning and texture-coordinate helpers.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "data/tables/GameUtility.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "shell/net/MsgNode.h"
#include "shell/net/ProtoBufConnector.h"

namespace UtilitySet {

// The device gyroscope as the tilt reads it (the input platform fills it; none: no rotation).
class IGyroscope {
  public:
    virtual ~IGyroscope() = default;
    virtual void SetEnabled(bool enabled) {}
    virtual glm::vec3 rotationRateUnbiased() const { return {}; }
};

// What GetScrollViewNormalizedPosition needs of a scroll view, taken along its axes. The widget
// kit fills it from the scroll view, its viewport, content, first child and layout group.
struct ScrollViewLayout {
    bool hasViewport = false;
    bool hasContent = false;
    bool firstChildIsRect = false;  // the content has a first child, a rectangle transform
    bool vertical = false;
    bool horizontal = false;
    bool hasVerticalLayoutGroup = false;
    bool hasHorizontalLayoutGroup = false;
    float spacing = 0.0f;         // of the layout group of the scrolling axis
    glm::vec2 contentSize{0.0f};  // width, height
    glm::vec2 viewportSize{0.0f};
    glm::vec2 firstChildSize{0.0f};
};

class GameUtility : public Config::GameUtility {
  public:
    static constexpr float Y_MIN_ROTATE = 10.0f;
    static inline float maxRotateRate = 0.75f;

    // ---- requests -------------------------------------------------------------------------
    // The login request (REQ_LOGIN); an empty device id is replaced by the device's own.
    [[nodiscard]] static Net::MsgNode BuildLoginRequest(const std::string& uid, bool isAdult,
                                                        bool isReLogin,
                                                        const std::string& deviceId);
    static void Login(Net::ProtoBufConnector& connector, const std::string& uid, bool isAdult,
                      bool isReLogin, const std::string& deviceId);
    static void ReqGuideAction(Net::ProtoBufConnector& connector, int actionId);
    // The channel's name as the login request carries it ("editor" for -1; the number as text
    // for a channel without a name).
    static std::string ChannelNameText(int channel);

    // ---- texts ----------------------------------------------------------------------------
    static std::string GetTimeMaxUnit(int64_t rDiffTimeStamp);

    // ---- device ---------------------------------------------------------------------------
    // The first IPv4 address of the device's own host name; "" (and "IP 获取失败" when the lookup
    // fails) otherwise.
    static std::string GetLocalIPv4();

    // ---- tilt -----------------------------------------------------------------------------
    static void SetGyroscope(std::shared_ptr<IGyroscope> gyroscope);
    static void RotateInit(Platform::Transform* rTransform);
    static void RotateDisable();
    static void GyroUpdate();
    static void Rotate(float rotatex, float rotatey);
    static float ConvertAngle(float angle);
    static bool RotateIsInit() { return s_rotateIsInit; }
    static glm::vec3 rotationVelocity() { return s_rotationVelocity; }

    // ---- scrolling ------------------------------------------------------------------------
    static float GetScrollViewNormalizedPosition(const ScrollViewLayout& scrollRect,
                                                 int currentChildIndex, bool inverse,
                                                 float pixelOffset);

  private:
    static inline glm::vec3 s_rotationVelocity{0.0f};
    static inline Platform::Ref<Platform::Transform> s_transform;
    static inline bool s_rotateIsInit = false;
};

class GameExtension {
  public:
    static int32_t GetKey(std::string_view str);
    static std::string GetKeyString(int32_t key);
    // Bounding box of texture coordinates: starts at (1, 1) and (0, 0).
    static void GetMinMaxUV(std::span<const glm::vec2> uv, glm::vec2& minUV, glm::vec2& maxUV);
};

}  // namespace UtilitySet
