/*
 * Keeps an item id, a count and display flags, and works out everything else from the item table
 * row for that id whenever it is read. Callers normally fill a cell through SetItemData, whose
 * setters store each value and then announce it by property name. Derived getters share one lookup
 * and fall back to fixed values when it finds no row. The registration near the end exposes both
 * kinds of property by name, so the names there and those announced by the setters have to agree.
 */
#include "lobby/core/ItemModel.h"

#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"

namespace Lobby {

namespace {

// Null means either that no item table exists yet or that it has no such id; callers treat both
// cases alike.
const Config::ItemConfig* FindItem(int32_t id) {
    const auto* items = Config::ItemTemplateManager::instance();
    return items ? items->dataIdMap().Find(id) : nullptr;
}

// The number is appended without separator or padding, so the address must stop exactly where the
// digits begin: "Quality_" with 4 gives "Quality_4".
std::string WithQuality(std::string_view address, int32_t quality) {
    return std::string(address) + std::to_string(quality);
}

// The Type1 value of card rows; for these, Type2 holds the card id.
constexpr int32_t kCardType = 1;

}  // namespace

// The count is not range checked. ItemId is announced before the new count is stored, so a handler
// for it still reads the old ItemNum.
void ItemModel::SetItemData(int32_t nItemId, int32_t nNum) {
    if (!FindItem(nItemId)) return;
    SetItemId(nItemId);
    SetItemNum(nNum);
}

// The field is written before the announcement, so handlers read the new value. Setting an equal
// value announces again, and only the stored property's own name is raised, not the names derived
// from it.
#define LOBBY_ITEM_SETTER(Name, Type, field) \
    void ItemModel::Set##Name(Type v) {      \
        field = std::move(v);                \
        PropChanged(#Name);                  \
    }
LOBBY_ITEM_SETTER(SortId, int32_t, sortId_)
LOBBY_ITEM_SETTER(ItemId, int32_t, itemId_)
LOBBY_ITEM_SETTER(ItemNum, int32_t, itemNum_)
LOBBY_ITEM_SETTER(BaseImage, std::string, baseImage_)
LOBBY_ITEM_SETTER(IsHaveUse, bool, isHaveUse_)
LOBBY_ITEM_SETTER(IsLock, bool, isLock_)
LOBBY_ITEM_SETTER(IsKeyItem, bool, isKeyItem_)
LOBBY_ITEM_SETTER(IsCustom_0, bool, isCustom0_)
LOBBY_ITEM_SETTER(IsCustom_1, bool, isCustom1_)
LOBBY_ITEM_SETTER(CustomId_0, int32_t, customId0_)
#undef LOBBY_ITEM_SETTER

const Config::ItemConfig* ItemModel::ItemConfig() const {
    return FindItem(itemId_);
}
// Without a row the quality is 0, so the four addresses below then end in 0.
int32_t ItemModel::Quality() const {
    const Config::ItemConfig* row = ItemConfig();
    return row ? row->Quality : 0;
}
// The row holds a language key, not display text; the key is translated on each read.
std::string ItemModel::ItemName() const {
    const Config::ItemConfig* row = ItemConfig();
    return Config::GameUtility::GetLanguageByKey(row ? row->Name : std::string_view());
}
std::string ItemModel::ItemDesc() const {
    const Config::ItemConfig* row = ItemConfig();
    return Config::GameUtility::GetLanguageByKey(row ? row->Desc : std::string_view());
}
// A missing row gives -1 here, whereas ConsumeIconOf returns the id itself.
int32_t ItemModel::IconImage() const {
    const Config::ItemConfig* row = ItemConfig();
    return row ? row->IconResourceIndex : -1;
}
std::string ItemModel::QualityImage() const {
    return WithQuality("Atalas/Common/General/Quality_", Quality());
}
std::string ItemModel::QualityImage_Collection() const {
    return WithQuality("Atalas/Home/Collection/Collect_BackPack_Gift_Bg_add_", Quality());
}
std::string ItemModel::QualityEffect() const {
    return WithQuality("Effects/CommonEffect/FX/FX_UI_Quality_", Quality());
}
std::string ItemModel::QualityEffectImage() const {
    return WithQuality("Atalas/Common/General/Quality_Item_CircleLight_", Quality());
}
bool ItemModel::IsCard() const {
    const Config::ItemConfig* row = ItemConfig();
    return row && row->Type1 == kCardType;
}
// IsCard is true only when a row was found, which is why the second lookup is dereferenced
// unchecked. A row with Type1 1 and Type2 5003 gives 5003; one with Type1 99 gives 0.
int32_t ItemModel::CardID() const {
    return IsCard() ? ItemConfig()->Type2 : 0;
}

// Registered by class name: the battle's award cells make it so.
CLIENT_CLASS(ItemModel, "Lobby.ItemModel", Framework::Core::ViewModel) {
    using M = ItemModel;
    using Framework::Core::DataBindingAttribute;
    c.Property("SortId", &M::SortId, &M::SetSortId).Mark(DataBindingAttribute{});
    c.Property("ItemId", &M::ItemId, &M::SetItemId).Mark(DataBindingAttribute{});
    c.Property("ItemNum", &M::ItemNum, &M::SetItemNum).Mark(DataBindingAttribute{});
    // The lambda returns the string by value, where the getter itself returns a reference.
    c.Property(
         "BaseImage", [](const M& m) { return m.BaseImage(); }, &M::SetBaseImage)
        .Mark(DataBindingAttribute{});
    c.Property("IsHaveUse", &M::IsHaveUse, &M::SetIsHaveUse).Mark(DataBindingAttribute{});
    c.Property("IsLock", &M::IsLock, &M::SetIsLock).Mark(DataBindingAttribute{});
    c.Property("IsKeyItem", &M::IsKeyItem, &M::SetIsKeyItem).Mark(DataBindingAttribute{});
    c.Property("IsCustom_0", &M::IsCustom_0, &M::SetIsCustom_0).Mark(DataBindingAttribute{});
    c.Property("IsCustom_1", &M::IsCustom_1, &M::SetIsCustom_1).Mark(DataBindingAttribute{});
    c.Property("CustomId_0", &M::CustomId_0, &M::SetCustomId_0).Mark(DataBindingAttribute{});
    // From here on the properties have no setter, so a binding can read them but not write them.
    c.Property("Quality", &M::Quality).Mark(DataBindingAttribute{});
    c.Property("ItemName", &M::ItemName).Mark(DataBindingAttribute{});
    c.Property("ItemDesc", &M::ItemDesc).Mark(DataBindingAttribute{});
    c.Property("IconImage", &M::IconImage).Mark(DataBindingAttribute{});
    c.Property("QualityImage", &M::QualityImage).Mark(DataBindingAttribute{});
    c.Property("QualityImage_Collection", &M::QualityImage_Collection).Mark(DataBindingAttribute{});
    c.Property("QualityEffect", &M::QualityEffect).Mark(DataBindingAttribute{});
    c.Property("QualityEffectImage", &M::QualityEffectImage).Mark(DataBindingAttribute{});
    c.Property("IsCard", &M::IsCard).Mark(DataBindingAttribute{});
    c.Property("CardID", &M::CardID).Mark(DataBindingAttribute{});
    c.Property("IsCanUse", &M::IsCanUse).Mark(DataBindingAttribute{});
}

int32_t ConsumeIconOf(int32_t itemId) {
    const auto* items = Config::ItemTemplateManager::instance();
    const auto* row = items ? items->dataIdMap().Find(itemId) : nullptr;
    return row ? row->IconResourceIndex : itemId;
}

}  // namespace Lobby
