/*
 * Turns the fixed-reward text of a row into item and total pairs. One splitter serves both levels:
 * the outer pass cuts at semicolons, and its callback cuts each entry at commas. For example,
 * "5,2,0;7,1,0;5,3,0" becomes 5 with 5 and 7 with 1.
 */
#include "data/tables/BonusShowManager.h"

#include <algorithm>
#include <string_view>

#include "containers/RuntimeValue.h"

namespace Config {

namespace {

// Empty pieces are passed on too: "a;" gives "a" and "", and an empty text gives one empty piece.
template <typename F>
void ForEachPiece(std::string_view text, char separator, F&& f) {
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        f(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return;
        start = at + 1;
    }
}

}  // namespace

void BonusShowManager::OnPostProcess(BonusShowConfig& data) {
    // Clearing first keeps a second run on the same row from adding its counts twice.
    data.MustBonusMap.clear();
    if (data.MustBonus.empty()) return;
    // One allocation for the list: at most one item per entry.
    data.MustBonusMap.reserve(
        static_cast<size_t>(std::count(data.MustBonus.begin(), data.MustBonus.end(), ';')) + 1);
    ForEachPiece(data.MustBonus, ';', [&](std::string_view entry) {
        std::string_view parts[3];
        size_t count = 0;
        ForEachPiece(entry, ',', [&](std::string_view part) {
            // Counting goes on past the third part, so an entry of four parts is seen as such and
            // skipped instead of being cut short.
            if (count < 3) parts[count] = part;
            ++count;
        });
        if (count != 3) return;
        const int32_t item = Qk::RuntimeValue::ParseInt(parts[0]);
        const int32_t amount = Qk::RuntimeValue::ParseInt(parts[1]);
        for (auto& [id, total] : data.MustBonusMap) {
            if (id == item) {
                // Sums wrap as 32-bit integers do; counts are taken as they are.
                total = static_cast<int32_t>(static_cast<uint32_t>(total) +
                                             static_cast<uint32_t>(amount));
                return;
            }
        }
        data.MustBonusMap.emplace_back(item, amount);
    });
}

}  // namespace Config
