#pragma once
// The skill and buff tables: how the battle shows each skill and buff (card motion, reveal mode,
// effect assets by section), on one shared base row.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/tables/ConfigManagerBase.h"

namespace Config {

// The pooled card animation clips, by the names the skill and buff rows resolve.
enum class AnimationClipIndex : int32_t {
    REVAL = 0,
    ENEMY_ENTER = 1,
    WAR_ZONE_IMAGE_CHANGE = 2,
    SELF_DRAW_CARD = 3,
    ADD_POWER = 4,
    // MOTION_n_S = 3 + 2n and MOTION_n_E = 4 + 2n for n in 1..11
    MOTION_1_S = 5,
    MOTION_11_E = 26,
    COUNT = 27,
};

// The clip of exactly this name (case-sensitive), or nothing.
std::optional<AnimationClipIndex> ParseAnimationClipIndex(std::string_view name);

// One list of effect resource keys by section: elements 0..2 from the columns ending in 0..2,
// 3 and 4 always -1; -1 means no effect.
using DisplayIndexList = std::array<int32_t, 5>;
inline constexpr DisplayIndexList kNoDisplay = {-1, -1, -1, -1, -1};

struct SkillOrBuffBaseConfig {
    static constexpr int32_t CARD_NO_REVEAL = 0;
    static constexpr int32_t CARD_REVEAL = 1;

    int32_t ID = 0;
    std::string_view CardMoveDisplay;
    int32_t CardOpenDisplay = 0;
    // Clip indices of the card motion for own and opponent cards; -1 for none, and also for a
    // motion text that names no clip.
    int32_t SelfCardMoveDisplayIndex = -1;
    int32_t EnemeyCardMoveDisplayIndex = -1;

    // Fills the motion indices from CardMoveDisplay; throws std::invalid_argument for a motion that
    // names no clip (the indices then stay -1).
    void Parse();

    bool HasCardMotion() const { return SelfCardMoveDisplayIndex != -1; }

    template <typename R>
    static void AddBaseColumns(ColumnTable<R>& t) {
        t.Int("ID", &SkillOrBuffBaseConfig::ID)
            .Text("CardMoveDisplay", &SkillOrBuffBaseConfig::CardMoveDisplay)
            .Int("CardOpenDisplay", &SkillOrBuffBaseConfig::CardOpenDisplay)
            .Int("SelfCardMoveDisplayIndex", &SkillOrBuffBaseConfig::SelfCardMoveDisplayIndex)
            .Int("EnemeyCardMoveDisplayIndex", &SkillOrBuffBaseConfig::EnemeyCardMoveDisplayIndex);
    }
};

struct SkillConfig : SkillOrBuffBaseConfig {
    std::string_view Desc;
    std::string_view CastDisplayResource0, FlyDisplayResource0, TargetDisplayResource0;
    std::string_view CastDisplayResource1, FlyDisplayResource1, TargetDisplayResource1;
    std::string_view CastDisplayResource2, FlyDisplayResource2, TargetDisplayResource2;
    int32_t descIndex = 0;  // derived: key of Desc
    DisplayIndexList CastDisplayResourceIndex = kNoDisplay;
    DisplayIndexList FlyDisplayResourceIndex = kNoDisplay;
    DisplayIndexList TargetDisplayResourceIndex = kNoDisplay;

    static const ColumnTable<SkillConfig>& Columns();
};

struct BuffConfig : SkillOrBuffBaseConfig {
    int32_t BuffEffectID = 0;
    std::string_view CasterContinueDisplayResource0, CastDisplayResource0, FlyDisplayResource0,
        TargetDisplayResource0, TargetContinueDisplayResource0;
    std::string_view CasterContinueDisplayResource1, CastDisplayResource1, FlyDisplayResource1,
        TargetDisplayResource1, TargetContinueDisplayResource1;
    std::string_view CasterContinueDisplayResource2, CastDisplayResource2, FlyDisplayResource2,
        TargetDisplayResource2, TargetContinueDisplayResource2;
    DisplayIndexList CasterContinueDisplayResourceIndex = kNoDisplay;
    DisplayIndexList CastDisplayResourceIndex = kNoDisplay;
    DisplayIndexList FlyDisplayResourceIndex = kNoDisplay;
    DisplayIndexList TargetDisplayResourceIndex = kNoDisplay;
    DisplayIndexList TargetContinueDisplayResourceIndex = kNoDisplay;

    static const ColumnTable<BuffConfig>& Columns();
};

class SkillTemplateManager final : public ConfigManagerBase<SkillConfig, SkillTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "SkillTemplateManager";

    // -1 for an empty name, else the key of "TimeLine/<resUrl>.prefab".
    [[nodiscard]] static int32_t GetIndex(std::string_view resUrl);

  protected:
    void OnPostProcess(SkillConfig& data) override;
};

class BuffTemplateManager final : public ConfigManagerBase<BuffConfig, BuffTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "BuffTemplateManager";

    [[nodiscard]] static int32_t GetIndex(std::string_view resUrl) {
        return SkillTemplateManager::GetIndex(resUrl);
    }

  protected:
    void OnPostProcess(BuffConfig& data) override;
};

}  // namespace Config
