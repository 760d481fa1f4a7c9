/*
 * Turns the text cells of a skill or buff row into the numbers used to show it. Columns() binds
 * table columns to row fields. After the cells are read, OnPostProcess calls Parse to turn the
 * motion number into two clip indices, then turns each effect name into the key of its prefab
 * address. Parse comes first and may throw, which leaves the later derived fields of that row at
 * their defaults. Both managers build addresses from the same prefix and suffix, so one effect
 * name has the same key in either table.
 */
#include "data/tables/SkillTemplateManager.h"

#include <stdexcept>

#include "data/tables/ResourceKey.h"

namespace Config {

// Matches the fixed names first and then takes a motion name apart from both ends, so no table of
// all the motion names is needed. "MOTION_3_S" gives 3 + 2 * 3 = 9 and "MOTION_3_E" gives 10.
// Anything else, such as "MOTION_03_S" or "MOTION_12_E", gives nullopt.
std::optional<AnimationClipIndex> ParseAnimationClipIndex(std::string_view name) {
    // The position in this list is the enum value, so the order must stay that of enumerators 0 to
    // 4.
    static constexpr std::string_view kFixed[] = {"REVAL", "ENEMY_ENTER", "WAR_ZONE_IMAGE_CHANGE",
                                                  "SELF_DRAW_CARD", "ADD_POWER"};
    for (int32_t i = 0; i < 5; ++i)
        if (name == kFixed[i]) return static_cast<AnimationClipIndex>(i);
    // COUNT is an enumerator too, so its name resolves although its value, 27, lies one past the
    // last clip.
    if (name == "COUNT") return AnimationClipIndex::COUNT;
    // "MOTION_" + n + "_S" / "_E", n from 1 to 11 written without leading zeros.
    static constexpr std::string_view kPrefix = "MOTION_";
    // Three more characters are the least a motion name needs: one digit and a two-character
    // ending. This check also keeps the substr calls below within the text.
    if (name.size() < kPrefix.size() + 3 || name.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    std::string_view rest = name.substr(kPrefix.size());
    std::string_view end = rest.substr(rest.size() - 2);
    if (end != "_S" && end != "_E") return std::nullopt;
    std::string_view digits = rest.substr(0, rest.size() - 2);
    // At most two digits keeps n at 99 or less, so the sum below cannot overflow. Refusing a
    // leading zero leaves each clip with exactly one spelling.
    if (digits.empty() || digits.size() > 2 || digits[0] == '0') return std::nullopt;
    int32_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 11) return std::nullopt;
    // Start and end clips alternate after the five fixed ones: n = 1 gives 5 and 6, n = 11 gives
    // 25 and 26.
    return static_cast<AnimationClipIndex>(end == "_S" ? 3 + 2 * n : 4 + 2 * n);
}

// Follows the same numbering as ParseAnimationClipIndex, so a change to the clip layout has to be
// made in both.
void SkillOrBuffBaseConfig::Parse() {
    // Both indices are also table columns, so a value read from a cell is dropped here. Resetting
    // before any exit means that an empty or refused motion leaves -1 in both.
    SelfCardMoveDisplayIndex = -1;
    EnemeyCardMoveDisplayIndex = -1;
    if (CardMoveDisplay.empty()) return;
    // "MOTION_" + n + "_S" names a clip exactly for n = 1..11 without leading zeros, and then so
    // does "_E": read n directly instead of building both names.
    const std::string_view n = CardMoveDisplay;
    int32_t motion = 0;
    // The text is not empty at this point, so reading n[0] is valid. Longer texts and those that
    // start with zero, a space or a letter leave motion at 0.
    if (n.size() <= 2 && n[0] >= '1' && n[0] <= '9') {
        motion = n[0] - '0';
        // A second character that is no digit sets motion back to 0; otherwise "3x" would pass as
        // motion 3.
        if (n.size() == 2) motion = n[1] >= '0' && n[1] <= '9' ? motion * 10 + (n[1] - '0') : 0;
    }
    // Malformed texts arrive here as 0 and share this one exit with numbers out of range such as
    // "12".
    if (motion < 1 || motion > 11)
        throw std::invalid_argument("Requested value 'MOTION_" + std::string(n) +
                                    "_S' was not found.");
    SelfCardMoveDisplayIndex = 3 + 2 * motion;
    EnemeyCardMoveDisplayIndex = 4 + 2 * motion;
}

// The table is built on the first call and shared by all later ones. The three index lists are
// registered as unsupported because OnPostProcess fills them: a cell under such a column is
// reported as an error, and the row is still kept.
const ColumnTable<SkillConfig>& SkillConfig::Columns() {
    using R = SkillConfig;
    static const ColumnTable<R> t = [] {
        ColumnTable<R> c;
        AddBaseColumns(c);
        c.Text("Desc", &R::Desc)
            .Address("CastDisplayResource0", &R::CastDisplayResource0)
            .Address("FlyDisplayResource0", &R::FlyDisplayResource0)
            .Address("TargetDisplayResource0", &R::TargetDisplayResource0)
            .Address("CastDisplayResource1", &R::CastDisplayResource1)
            .Address("FlyDisplayResource1", &R::FlyDisplayResource1)
            .Address("TargetDisplayResource1", &R::TargetDisplayResource1)
            .Address("CastDisplayResource2", &R::CastDisplayResource2)
            .Address("FlyDisplayResource2", &R::FlyDisplayResource2)
            .Address("TargetDisplayResource2", &R::TargetDisplayResource2)
            .Int("descIndex", &R::descIndex)
            .Unsupported("CastDisplayResourceIndex")
            .Unsupported("FlyDisplayResourceIndex")
            .Unsupported("TargetDisplayResourceIndex");
        return c;
    }();
    return t;
}

// Works as SkillConfig::Columns does, with five effect stages per section in place of three and no
// description column.
const ColumnTable<BuffConfig>& BuffConfig::Columns() {
    using R = BuffConfig;
    static const ColumnTable<R> t = [] {
        ColumnTable<R> c;
        AddBaseColumns(c);
        c.Int("BuffEffectID", &R::BuffEffectID)
            .Address("CasterContinueDisplayResource0", &R::CasterContinueDisplayResource0)
            .Address("CastDisplayResource0", &R::CastDisplayResource0)
            .Address("FlyDisplayResource0", &R::FlyDisplayResource0)
            .Address("TargetDisplayResource0", &R::TargetDisplayResource0)
            .Address("TargetContinueDisplayResource0", &R::TargetContinueDisplayResource0)
            .Address("CasterContinueDisplayResource1", &R::CasterContinueDisplayResource1)
            .Address("CastDisplayResource1", &R::CastDisplayResource1)
            .Address("FlyDisplayResource1", &R::FlyDisplayResource1)
            .Address("TargetDisplayResource1", &R::TargetDisplayResource1)
            .Address("TargetContinueDisplayResource1", &R::TargetContinueDisplayResource1)
            .Address("CasterContinueDisplayResource2", &R::CasterContinueDisplayResource2)
            .Address("CastDisplayResource2", &R::CastDisplayResource2)
            .Address("FlyDisplayResource2", &R::FlyDisplayResource2)
            .Address("TargetDisplayResource2", &R::TargetDisplayResource2)
            .Address("TargetContinueDisplayResource2", &R::TargetContinueDisplayResource2)
            .Unsupported("CasterContinueDisplayResourceIndex")
            .Unsupported("CastDisplayResourceIndex")
            .Unsupported("FlyDisplayResourceIndex")
            .Unsupported("TargetDisplayResourceIndex")
            .Unsupported("TargetContinueDisplayResourceIndex");
        return c;
    }();
    return t;
}

namespace {

// The name "fx_a" stands for the address "TimeLine/fx_a.prefab"; rows hold the bare name only.
constexpr std::string_view kTimeLinePrefix = "TimeLine/", kTimeLineSuffix = ".prefab";

// GetIndex for a display column of the row, which then views the name in the interned address.
int32_t DisplayIndex(std::string_view& resUrl) {
    return AddressKeyOrNone(kTimeLinePrefix, resUrl, kTimeLineSuffix);
}

}  // namespace

// Takes the view by value, so the caller's text is left as it is, unlike DisplayIndex, which may
// repoint the row's field. The key can be compared with the elements of a row's index lists.
int32_t SkillTemplateManager::GetIndex(std::string_view resUrl) {
    return ResourceKeyOrNone(kTimeLinePrefix, resUrl, kTimeLineSuffix);
}

void SkillTemplateManager::OnPostProcess(SkillConfig& data) {
    // Must stay first: when it throws, no description or effect key is set for this row.
    data.Parse();
    // Elements 3 and 4 are not written by the loop below, so this reset is what keeps them at -1.
    data.CastDisplayResourceIndex = kNoDisplay;
    data.FlyDisplayResourceIndex = kNoDisplay;
    data.TargetDisplayResourceIndex = kNoDisplay;
    data.descIndex = InternKey(data.Desc);
    // Pointers to the fields rather than copies, because DisplayIndex changes the view it is given
    // and that change has to reach the row.
    std::string_view* cast[] = {&data.CastDisplayResource0, &data.CastDisplayResource1,
                                &data.CastDisplayResource2};
    std::string_view* fly[] = {&data.FlyDisplayResource0, &data.FlyDisplayResource1,
                               &data.FlyDisplayResource2};
    std::string_view* target[] = {&data.TargetDisplayResource0, &data.TargetDisplayResource1,
                                  &data.TargetDisplayResource2};
    // A section keeps its own position even when earlier ones are empty: with only
    // CastDisplayResource1 set, the cast list is {-1, key, -1, -1, -1}.
    for (int i = 0; i < 3; ++i) {
        data.CastDisplayResourceIndex[i] = DisplayIndex(*cast[i]);
        data.FlyDisplayResourceIndex[i] = DisplayIndex(*fly[i]);
        data.TargetDisplayResourceIndex[i] = DisplayIndex(*target[i]);
    }
}

// The same steps as for a skill, without a description key and with two more lists for the
// continuing effects of caster and target.
void BuffTemplateManager::OnPostProcess(BuffConfig& data) {
    data.Parse();
    data.CasterContinueDisplayResourceIndex = kNoDisplay;
    data.CastDisplayResourceIndex = kNoDisplay;
    data.FlyDisplayResourceIndex = kNoDisplay;
    data.TargetDisplayResourceIndex = kNoDisplay;
    data.TargetContinueDisplayResourceIndex = kNoDisplay;
    std::string_view* casterContinue[] = {&data.CasterContinueDisplayResource0,
                                          &data.CasterContinueDisplayResource1,
                                          &data.CasterContinueDisplayResource2};
    std::string_view* cast[] = {&data.CastDisplayResource0, &data.CastDisplayResource1,
                                &data.CastDisplayResource2};
    std::string_view* fly[] = {&data.FlyDisplayResource0, &data.FlyDisplayResource1,
                               &data.FlyDisplayResource2};
    std::string_view* target[] = {&data.TargetDisplayResource0, &data.TargetDisplayResource1,
                                  &data.TargetDisplayResource2};
    std::string_view* targetContinue[] = {&data.TargetContinueDisplayResource0,
                                          &data.TargetContinueDisplayResource1,
                                          &data.TargetContinueDisplayResource2};
    // One pass handles one section, so all five lists use the same element number for the same
    // section.
    for (int i = 0; i < 3; ++i) {
        data.CasterContinueDisplayResourceIndex[i] = DisplayIndex(*casterContinue[i]);
        data.CastDisplayResourceIndex[i] = DisplayIndex(*cast[i]);
        data.FlyDisplayResourceIndex[i] = DisplayIndex(*fly[i]);
        data.TargetDisplayResourceIndex[i] = DisplayIndex(*target[i]);
        data.TargetContinueDisplayResourceIndex[i] = DisplayIndex(*targetContinue[i]);
    }
}

}  // namespace Config
