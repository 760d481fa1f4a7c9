/*
 * Keeps six stored preference records of unseen things and turns their entries into counts of
 * red-point tree nodes. A table of Record constants ties each record's key, field, accepted
 * values, tree feed and clear node together, so Load, UpdateCountRecord and ClearCountRecord can
 * serve the count kinds alike. An update reads the stored text into the field, changes one entry,
 * writes the text back and feeds the whole record to the tree. Cards share Read, Write and Load
 * but have their own update and clear, because their entries hold a word instead of a count.
 */
#include "lobby/redpoint/RedPointDataManager.h"

#include "containers/GLog.h"
#include "lobby/redpoint/RedPointPath.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/utility/PlayerPrefsKey.h"

namespace RedPoint {

namespace {

using Key = UtilitySet::PlayerPrefsKey;
const HomeMainPath& Home() {
    return RedPointPathDefine::HomeMain();
}

// A card series entry holds one of these words. The record is parsed with Values::ANY, so the code
// compares the text itself: exactly "show" gives a point, and exactly "notshow" blocks later
// updates.
constexpr std::string_view kShow = "show";
constexpr std::string_view kNotShow = "notshow";

// Count records: every entry sets its leaf (suffix = key) to its count.
void FeedCounts(const Hidden::RedPointPath& list, const RedPointDataSave& save) {
    // Leaves whose keys are not in the record keep their counts, so emptying a record does not
    // clear the tree by itself; ClearCountRecord does that through the clear node.
    for (const auto& [key, value] : save.RedPointData)
        list.UpdateCount(key, RedPointDataSave::CountOf(value).value_or(0));
}
void FeedItems(const RedPointDataSave& s) {
    FeedCounts(Home().Collection.BagTab.ItemListNew, s);
}
void FeedHeadIcons(const RedPointDataSave& s) {
    FeedCounts(Home().Role.InfoTab.Head.HeadIconTab.HeadIconListNew, s);
}
void FeedHeadFrames(const RedPointDataSave& s) {
    FeedCounts(Home().Role.InfoTab.Head.HeadFrameTab.HeadFrameListNew, s);
}
// The king tab has no leaves per king: each entry sets it in turn, so the last entry decides.
void FeedKings(const RedPointDataSave& s) {
    // With 101 at 2 and 102 at 0 the tab goes to 2 and then to 0. An empty record leaves the tab's
    // count untouched.
    for (const auto& entry : s.RedPointData)
        Home().Book.KingTab.UpdateCount(RedPointDataSave::CountOf(entry.second).value_or(0));
}
// Only the series still shown get a point.
void FeedCards(const RedPointDataSave& s) {
    for (const auto& [key, value] : s.RedPointData)
        if (value == kShow) Home().Book.CardTab.CardListNew.UpdateCount(key, 1);
}
// Gives a record without a tree node a feed to call, so Load and UpdateCountRecord need no null
// check.
void FeedNothing(const RedPointDataSave&) {}

}  // namespace

struct RedPointDataManager::Record {
    // Called at each use, so the text follows the key that is current then instead of one fixed at
    // start-up.
    const std::string& (*key)();
    RedPointDataSave RedPointDataManager::*field;
    RedPointDataSave::Values values;
    void (*feed)(const RedPointDataSave&);
    const Hidden::RedPointPath* (*clearNode)();  // null: no node
    const char* name;                            // for log lines
};

namespace {

using M = RedPointDataManager;
using V = RedPointDataSave::Values;
// The clear node is the tab above the fed leaf list. It sits in a function, so building these
// constants does not call Home().
const M::Record kItems{&Key::RedPointItems,
                       &M::mRedPointDataSave_Item,
                       V::COUNTS,
                       FeedItems,
                       []() -> const Hidden::RedPointPath* { return &Home().Collection.BagTab; },
                       "items"};
const M::Record kCards{
    &Key::RedPointCards, &M::mRedPointDataSave_Card, V::ANY, FeedCards, nullptr, "cards"};
const M::Record kKings{&Key::RedPointKings,
                       &M::mRedPointDataSave_King,
                       V::COUNTS,
                       FeedKings,
                       []() -> const Hidden::RedPointPath* { return &Home().Book.KingTab; },
                       "kings"};
// Kept in storage alone: updates and clears change the text and the field, and no tree count
// moves.
const M::Record kKingShows{&Key::RedPointKingShows,
                           &M::mRedPointDataSave_KingShow,
                           V::COUNTS,
                           FeedNothing,
                           nullptr,
                           "king covers"};
const M::Record kHeadIcons{
    &Key::RedPointHeadIcons,
    &M::mRedPointDataSave_HeadIcon,
    V::COUNTS,
    FeedHeadIcons,
    []() -> const Hidden::RedPointPath* { return &Home().Role.InfoTab.Head.HeadIconTab; },
    "head icons"};
const M::Record kHeadFrames{
    &Key::RedPointHeadFrames,
    &M::mRedPointDataSave_HeadFrame,
    V::COUNTS,
    FeedHeadFrames,
    []() -> const Hidden::RedPointPath* { return &Home().Role.InfoTab.Head.HeadFrameTab; },
    "head frames"};

}  // namespace

// ---- stored records -------------------------------------------------------------------------

RedPointDataSave RedPointDataManager::Read(const Record& record) const {
    const std::string& key = record.key();
    const std::string text = Platform::PlayerPrefs::GetString(key);
    if (text.empty()) return {};
    if (auto save = RedPointDataSave::Parse(text, record.values)) return std::move(*save);
    Qk::GLog::LogWarning("RedPointDataManager: the stored " + std::string(record.name) +
                         " record under " + key + " is damaged and reads as empty");
    return {};
}

void RedPointDataManager::Write(const Record& record, const RedPointDataSave& save) {
    Platform::PlayerPrefs::SetString(record.key(), save.ToJson());
}

// ---- loading --------------------------------------------------------------------------------

void RedPointDataManager::Load(const Record& record) {
    // Nothing stored: the field stays as it was and nothing is fed.
    if (Platform::PlayerPrefs::GetString(record.key()).empty()) return;
    // A damaged text is not empty and gets this far: Read returns an empty record, which replaces
    // the field and feeds nothing.
    this->*record.field = Read(record);
    record.feed(this->*record.field);
}

void RedPointDataManager::InitRedPoint() {
    InitItemRedPoint();
    InitCardRedPoint();
    InitKingRedPoint();
    InitHeadIconRedPoint();
    InitHeadFrameRedPoint();
}
void RedPointDataManager::InitItemRedPoint() {
    Load(kItems);
}
void RedPointDataManager::InitCardRedPoint() {
    Load(kCards);
}
void RedPointDataManager::InitKingRedPoint() {
    Load(kKings);
}
void RedPointDataManager::InitHeadIconRedPoint() {
    Load(kHeadIcons);
}
void RedPointDataManager::InitHeadFrameRedPoint() {
    Load(kHeadFrames);
}
void RedPointDataManager::InitKingShowRedPoint() {
    Load(kKingShows);
}

// ---- updates --------------------------------------------------------------------------------

void RedPointDataManager::UpdateCountRecord(const Record& record, int32_t id, int32_t count) {
    RedPointDataSave& save = this->*record.field;
    // Starting from the stored text keeps entries the field lacks, and keeps stale entries of the
    // field from being written under this key.
    save = Read(record);
    save.Set(std::to_string(id), std::to_string(count));
    Write(record, save);
    // The whole record is fed, not just the new entry: the king tab needs this, because a changed
    // earlier king must not override the last one.
    record.feed(save);
}

// The three calls test Type1 for different values, so one item changes at most one record, and an
// item of another type changes none.
void RedPointDataManager::UpdateItemBaseRedPoint(const Config::ItemConfig& itemRow, int32_t count) {
    UpdateItemRedPoint(itemRow, count);
    UpdateHeadIconRedPoint(itemRow, count);
    UpdateHeadFrameRedPoint(itemRow, count);
}

void RedPointDataManager::UpdateItemRedPoint(const Config::ItemConfig& itemRow, int32_t count) {
    if (itemRow.Type1 == 2 || itemRow.Type1 == 3) UpdateCountRecord(kItems, itemRow.ID, count);
}
void RedPointDataManager::UpdateHeadIconRedPoint(const Config::ItemConfig& itemRow, int32_t count) {
    if (itemRow.Type1 == 601) UpdateCountRecord(kHeadIcons, itemRow.ID, count);
}
void RedPointDataManager::UpdateHeadFrameRedPoint(const Config::ItemConfig& itemRow,
                                                  int32_t count) {
    if (itemRow.Type1 == 602) UpdateCountRecord(kHeadFrames, itemRow.ID, count);
}
void RedPointDataManager::UpdatKingRedPoint(const Config::KingConfig& kingRow, int32_t count) {
    if (kingRow.Type == 1) UpdateCountRecord(kKings, kingRow.ID, count);
}
// Types from 2 to 999 match neither this test nor the one for kings, so such a row is stored
// nowhere.
void RedPointDataManager::UpdatKingShowRedPoint(const Config::KingConfig& kingRow, int32_t count) {
    if (kingRow.Type >= 1000) UpdateCountRecord(kKingShows, kingRow.ID, count);
}

void RedPointDataManager::UpdatCardRedPoint(const Config::CardConfig& cardRow, int32_t) {
    mRedPointDataSave_Card = Read(kCards);
    const std::string series = std::to_string(cardRow.SeriesID);
    const std::string* value = mRedPointDataSave_Card.Find(series);
    if (value && *value == kNotShow) return;  // already looked at: never new again
    mRedPointDataSave_Card.Set(series, std::string(kShow));
    Write(kCards, mRedPointDataSave_Card);
    FeedCards(mRedPointDataSave_Card);
}

// ---- clearing -------------------------------------------------------------------------------

void RedPointDataManager::ClearCountRecord(const Record& record) {
    this->*record.field = RedPointDataSave{};
    Write(record, this->*record.field);
    if (record.clearNode) record.clearNode()->ClearCount();
}

void RedPointDataManager::ClearItemRedPoint() {
    ClearCountRecord(kItems);
}
void RedPointDataManager::ClearKingRedPoint() {
    ClearCountRecord(kKings);
}
void RedPointDataManager::ClearKingShowRedPoint() {
    ClearCountRecord(kKingShows);
}
void RedPointDataManager::ClearHeadIconRedPoint() {
    ClearCountRecord(kHeadIcons);
}
void RedPointDataManager::ClearHeadFrameRedPoint() {
    ClearCountRecord(kHeadFrames);
}

void RedPointDataManager::ClearCardRedPoint() {
    mRedPointDataSave_Card = Read(kCards);
    // Entries are changed in place and not erased: the word left behind is what makes
    // UpdatCardRedPoint return early for that series.
    for (auto& [series, value] : mRedPointDataSave_Card.RedPointData) {
        Home().Book.CardTab.CardListNew.ClearCount(series);
        value = std::string(kNotShow);
    }
    Write(kCards, mRedPointDataSave_Card);
}

}  // namespace RedPoint
