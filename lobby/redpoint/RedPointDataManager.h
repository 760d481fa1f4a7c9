#pragma once
// The stored new-content markers: which newly obtained items, card series, kings, king covers,
// head icons and head frames the player has not looked at yet, kept per player in six JSON records
// of the stored preferences and turned into counts of the red-point tree. The records are fed by
// the update messages of the player records (through RedPointDataStore), loaded into the tree
// once after each login (InitRedPoint) and cleared by the screens that show the new things.
//
// The stored text is the reference: every update reads it again before changing it. A stored
// text that is no sound record (not JSON, another shape, a count that is no number) reads as an
// empty record with a log line, and the next update or clear writes a sound one over it.
// Main thread only.
#include <cstdint>
#include <string>

#include "data/tables/CardTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "lobby/redpoint/RedPointDataSave.h"
#include "shell/framework/FrameworkSingleton.h"

namespace RedPoint {

class RedPointDataManager : public Framework::Core::FrameworkSingleton<RedPointDataManager> {
    friend class Framework::Core::FrameworkSingleton<RedPointDataManager>;
    RedPointDataManager() = default;

  public:
    // After each login: items, cards, kings, head icons, head frames (king covers are not loaded).
    void InitRedPoint();
    void InitItemRedPoint();
    void InitCardRedPoint();
    void InitKingRedPoint();
    void InitHeadIconRedPoint();
    void InitHeadFrameRedPoint();
    void InitKingShowRedPoint();

    // One item of an item update message: the item, head-icon and head-frame records in turn.
    void UpdateItemBaseRedPoint(const Config::ItemConfig& itemRow, int32_t count);
    void UpdateItemRedPoint(const Config::ItemConfig& itemRow, int32_t count);
    void UpdateHeadIconRedPoint(const Config::ItemConfig& itemRow, int32_t count);
    void UpdateHeadFrameRedPoint(const Config::ItemConfig& itemRow, int32_t count);
    // One card of a card update message: its series shows until the card book closes (the count
    // is not used).
    void UpdatCardRedPoint(const Config::CardConfig& cardRow, int32_t count);
    void UpdatKingRedPoint(const Config::KingConfig& kingRow, int32_t count);
    void UpdatKingShowRedPoint(const Config::KingConfig& kingRow, int32_t count);

    void ClearItemRedPoint();
    // Every stored series becomes "notshow": it never shows a new-card point again.
    void ClearCardRedPoint();
    void ClearKingRedPoint();
    void ClearKingShowRedPoint();
    void ClearHeadIconRedPoint();
    void ClearHeadFrameRedPoint();

    // The record last read or written of each kind (empty at start).
    RedPointDataSave mRedPointDataSave_Item;
    RedPointDataSave mRedPointDataSave_Card;
    RedPointDataSave mRedPointDataSave_King;
    RedPointDataSave mRedPointDataSave_KingShow;
    RedPointDataSave mRedPointDataSave_HeadIcon;
    RedPointDataSave mRedPointDataSave_HeadFrame;

    struct Record;  // one record's key, field, value kind and tree feed

  private:
    void Load(const Record& record);
    void UpdateCountRecord(const Record& record, int32_t id, int32_t count);
    void ClearCountRecord(const Record& record);
    // The stored record, or an empty one when nothing (or something unsound) is stored.
    RedPointDataSave Read(const Record& record) const;
    static void Write(const Record& record, const RedPointDataSave& save);
};

}  // namespace RedPoint
