/*
 * Answers each lookup by walking a small constant array from the start and returning the first row
 * whose key matches. Lookups of a single award return an optional, so a missing row can be told
 * from an award of count 0. Lookups of several awards pass the matched row through one filter that
 * drops unused slots, and give an empty list when no row matches. Nothing here changes at run
 * time, so the calls can come in any order.
 */
#include "testing/demo/DemoTables.h"

#include <algorithm>

namespace Testing::Demo::Tables {

namespace {

// Values follow the field order of Goods, so reordering that struct would silently shift every
// column. Row 100104 has consume type 1 but a consumeCount of 0.
constexpr Goods kGoods[] = {
    {100101, 1001, 30101, 1, 1, 9901, 100},   {100102, 1001, 30102, 1, 1, 9901, 300},
    {100103, 1001, 20110, 1, 1, 9901, 200},   {100104, 1001, 30101, 1, 1, 9901, 0},
    {100201, 1002, 3001, 10, 1, 9902, 500},   {100202, 1002, 101011, 1, 1, 9902, 1200},
    {100203, 1002, 101041, 1, 1, 9902, 1200}, {100301, 1003, 3001, 5, 1, 9902, 0},
    {100302, 1003, 101031, 1, 1, 9901, 150},  {100401, 1004, 30101, 1, 1, 9903, 10},
    {888801, 8888, 990101, 60, 209, 0, 0},    {888802, 8888, 990102, 300, 209, 0, 0},
    {888803, 8888, 990103, 980, 209, 0, 0},   {200101, 2001, 30201, 1, 209, 0, 0},
    {200201, 2002, 30202, 1, 209, 0, 0},
};

struct CheckInRow {
    int32_t planId, day;
    Award award;
};
constexpr CheckInRow kCheckIn[] = {
    {201, 1, {9902, 500}},  {201, 2, {3001, 5}},  {201, 3, {9901, 50}}, {201, 4, {30101, 1}},
    {201, 5, {9902, 1000}}, {201, 6, {3001, 10}}, {201, 7, {30102, 1}},
};

struct RankRow {
    int32_t seasonId, rankId;
    Award award;
};
// The first step's count of 0 is kept, so RankAward(1, 1) returns {9902, 0} rather than nullopt.
constexpr RankRow kRankAwards[] = {
    {1, 1, {9902, 0}},   {1, 2, {9902, 500}}, {1, 3, {3001, 10}}, {1, 4, {9901, 100}},
    {1, 5, {9901, 200}}, {1, 6, {30102, 1}},  {1, 7, {30102, 2}}, {1, 8, {60202, 1}},
};

struct TaskRow {
    int32_t taskId;
    Award awards[3];
};
// Slots left out of a row are zero-initialized, which marks them as empty. Row 200102 has its gap
// in the middle, so a reader must not stop at the first empty slot.
constexpr TaskRow kTaskAwards[] = {
    {100101, {{9902, 200}}},
    {100102, {{9901, 20}, {3001, 2}}},
    {100201, {{30101, 1}}},
    {100301, {{3001, 5}}},
    {100401, {{9901, 50}}},
    {200101, {{9905, 20}}},
    {200102, {{9905, 20}, {0, 0}, {9902, 300}}},
    {200103, {{9905, 20}}},
    {200104, {{9905, 20}}},
    {400101, {{9901, 100}}},
    {400102, {{30101, 2}}},
    {500101, {{9902, 500}}},
    {500102, {{3001, 10}}},
    {500103, {{30102, 1}}},
};

struct PassRow {
    int32_t rowId;
    PassReward reward;
};
constexpr PassRow kPassAwards[] = {
    // Each level has a free award (gold) and one of the paid track (diamonds).
    {41, {{9902, 100}, false}}, {42, {{9901, 10}, true}},   {43, {{9902, 200}, false}},
    {44, {{9901, 20}, true}},   {45, {{9902, 300}, false}}, {46, {{9901, 30}, true}},
    {47, {{9902, 400}, false}}, {48, {{9901, 40}, true}},   {49, {{9902, 500}, false}},
    {50, {{9901, 50}, true}},   {51, {{9902, 600}, false}}, {52, {{9901, 60}, true}},
};

struct VipRow {
    int32_t cardId;
    Award awards[2];
};
constexpr VipRow kVipCards[] = {
    {1, {{9901, 300}, {60102, 1}}},
    {2, {{9902, 0}, {30102, 2}}},
};

// Gift boxes (item effect 1) and the must-give items of their bonus rows.
struct BoxRow {
    int32_t itemId, bonusRow;
    Award items[4];
};
constexpr BoxRow kGiftBoxes[] = {
    {30201, 1, {{9902, 500}, {30101, 2}, {3001, 10}}},
    {30202, 2, {{9901, 100}, {30102, 1}, {9902, 300}, {9902, 200}}},
};

// The non-empty awards of a fixed-size row, as (item, count) pairs.
template <size_t N>
ItemCounts NonEmpty(const Award (&awards)[N]) {
    ItemCounts out;
    // Skips empty slots instead of stopping: task 200102 yields (9905, 20) and (9902, 300). A real
    // item with count 0 is dropped too, so VIP card 2 yields only (30102, 2).
    for (const Award& a : awards)
        if (a.itemId != 0 && a.count > 0) out.emplace_back(a.itemId, a.count);
    return out;
}

}  // namespace

std::span<const Goods> AllGoods() {
    return kGoods;
}

const Goods* FindGoods(int32_t id) {
    const auto it = std::find_if(std::begin(kGoods), std::end(kGoods),
                                 [id](const Goods& g) { return g.id == id; });
    // The iterator is a plain pointer into the static array, so the result stays valid for the
    // whole run and the caller must not free it.
    return it == std::end(kGoods) ? nullptr : it;
}

std::optional<Award> CheckInDay(int32_t planId, int32_t day) {
    for (const CheckInRow& r : kCheckIn)
        if (r.planId == planId && r.day == day) return r.award;
    return std::nullopt;
}

std::optional<Award> RankAward(int32_t seasonId, int32_t rankId) {
    for (const RankRow& r : kRankAwards)
        if (r.seasonId == seasonId && r.rankId == rankId) return r.award;
    return std::nullopt;
}

ItemCounts TaskAwards(int32_t taskId) {
    for (const TaskRow& r : kTaskAwards)
        if (r.taskId == taskId) return NonEmpty(r.awards);
    return {};
}

std::optional<PassReward> PassAward(int32_t rowId) {
    for (const PassRow& r : kPassAwards)
        if (r.rowId == rowId) return r.reward;
    return std::nullopt;
}

ItemCounts VipCardAwards(int32_t cardId) {
    for (const VipRow& r : kVipCards)
        if (r.cardId == cardId) return NonEmpty(r.awards);
    return {};
}

ItemCounts Contents(int32_t itemId, int32_t count) {
    for (const BoxRow& box : kGiftBoxes) {
        if (box.itemId != itemId) continue;
        ItemCounts out = NonEmpty(box.items);
        // Scales each entry by the number of boxes. Two of box 30202 give (9901, 200), (30102, 2),
        // (9902, 600) and (9902, 400); the repeated item stays as two entries. The contents are
        // not looked up again, so opening goes one level deep.
        for (auto& entry : out) entry.second *= count;
        return out;
    }
    return {{itemId, count}};
}

}  // namespace Testing::Demo::Tables
