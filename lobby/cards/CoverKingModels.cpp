/*
 * Holds the state of one king cover for data binding: a setter stores its value and announces the
 * property under the name registered at the end. The setters are independent, so whoever fills a
 * cover sets the id, the table rows and the display values separately.
 */
#include "lobby/cards/CoverKingModels.h"

namespace Lobby {

// Does not look up the king's row; KingConfig has to be set on its own.
void CoverKingInfoModel::SetKingID(int32_t v) {
    kingId_ = v;
    PropChanged("KingID");
}
// Stores a plain pointer without taking ownership, so the row must outlive this model or be
// replaced first.
void CoverKingInfoModel::SetKingConfig(const Config::KingConfig* v) {
    kingConfig_ = v;
    PropChanged("KingConfig");
}
void CoverKingInfoModel::SetIsSelected(bool v) {
    isSelected_ = v;
    PropChanged("IsSelected");
}
// Not owned either, and null until set. The name and icon key are not derived from it here.
void CoverKingInfoModel::SetItemConfig(const Config::ItemConfig* v) {
    itemConfig_ = v;
    PropChanged("ItemConfig");
}
void CoverKingInfoModel::SetItemName(std::string v) {
    itemName_ = std::move(v);
    PropChanged("ItemName");
}
void CoverKingInfoModel::SetIsNotHave(bool v) {
    isNotHave_ = v;
    PropChanged("IsNotHave");
}
void CoverKingInfoModel::SetCoverItemIconKey(int32_t v) {
    coverItemIconKey_ = v;
    PropChanged("CoverItemIconKey");
}

// The property names must equal the strings passed to PropChanged, or an announcement would refer
// to a property that is not registered.
CLIENT_CLASS(CoverKingInfoModel, "Lobby.CoverKingInfoModel", Framework::Core::ViewModel) {
    using M = CoverKingInfoModel;
    using Framework::Core::DataBindingAttribute;
    c.Property("KingID", &M::KingID, &M::SetKingID).Mark(DataBindingAttribute{});
    c.Property("KingConfig", &M::KingConfig, &M::SetKingConfig).Mark(DataBindingAttribute{});
    c.Property("IsSelected", &M::IsSelected, &M::SetIsSelected).Mark(DataBindingAttribute{});
    c.Property("ItemConfig", &M::ItemConfig, &M::SetItemConfig).Mark(DataBindingAttribute{});
    // The lambda's deduced return type drops the reference, so the binding reads a copy of the
    // name rather than a reference into the model.
    c.Property(
         "ItemName", [](const M& m) { return m.ItemName(); }, &M::SetItemName)
        .Mark(DataBindingAttribute{});
    c.Property("IsNotHave", &M::IsNotHave, &M::SetIsNotHave).Mark(DataBindingAttribute{});
    c.Property("CoverItemIconKey", &M::CoverItemIconKey, &M::SetCoverItemIconKey)
        .Mark(DataBindingAttribute{});
}

}  // namespace Lobby

namespace Lobby {

// Referenced by the lobby's install so that the registration above is linked into the client.
void LinkCoverKingModels() {}

}  // namespace Lobby
