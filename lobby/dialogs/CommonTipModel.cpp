/*
 * Keeps the state of the tip dialog and tells bound views when it changes. Setters of bound
 * properties store the value and then announce the property's name; the registration at the end
 * ties the same names to getters, so a view can read the new value back. The button actions are
 * not bound and change silently. CloseTipUI empties everything, so the next tip starts without
 * leftovers.
 */
#include "lobby/dialogs/CommonTipModel.h"

namespace Lobby {

namespace {

// Indexed by button, 0 to 3. The spellings here and in the next table must match the registered
// properties below, or the announcement names a property no view is bound to.
constexpr const char* kNameProps[] = {"FirstBtnName", "SecondBtnName", "ThirdBtnName",
                                      "FourthBtnName"};
constexpr const char* kShowProps[] = {"FirstBtnShow", "SecondBtnShow", "ThirdBtnShow",
                                      "FourthBtnShow"};

}  // namespace

void CommonTipModel::SetCommonTitle(std::string value) {
    // Stored before the announcement, so a listener that reads the title at once gets the new one.
    title_ = std::move(value);
    PropChanged("CommonTitle");
}

void CommonTipModel::SetCommonContent(std::string value) {
    content_ = std::move(value);
    PropChanged("CommonContent");
}

void CommonTipModel::SetBtnName(int index, std::string value) {
    // The index is not checked; callers keep it within 0 to 3.
    names_[index] = std::move(value);
    PropChanged(kNameProps[index]);
}

void CommonTipModel::SetBtnShowFlag(int index, bool value) {
    shows_[index] = value;
    PropChanged(kShowProps[index]);
}

void CommonTipModel::SetBtnShow(int rShowType) {
    // Cleared first because the cases below only switch flags on: going from 204 to 203 would
    // otherwise leave the fourth button visible.
    for (int i = 0; i < kButtonCount; ++i) SetBtnShowFlag(i, false);
    switch (rShowType) {
        case 204:
            SetBtnShowFlag(3, true);
            [[fallthrough]];
        case 203:
            SetBtnShowFlag(2, true);
            [[fallthrough]];
        case 20202:
            SetBtnShowFlag(1, true);
            break;
        default:
            break;
    }
    SetBtnShowFlag(0, true);
}

void CommonTipModel::SetBtnName(const std::vector<std::string>& rBtnName) {
    // A list of five changes nothing. A list of two sets the first two captions and leaves the
    // third and fourth as they were.
    if (rBtnName.empty() || rBtnName.size() > kButtonCount) return;
    for (size_t i = 0; i < rBtnName.size(); ++i) SetBtnName(static_cast<int>(i), rBtnName[i]);
}

void CommonTipModel::SetBtnAction(std::vector<Action> rBtnAction) {
    actions_ = std::move(rBtnAction);
}

void CommonTipModel::CloseTipUI() {
    // Destroys the stored functions and what they captured, so code that runs one of them must
    // hold its own copy before closing the tip.
    actions_.clear();
    SetCommonContent("");
    SetCommonTitle("");
    for (int i = kButtonCount - 1; i >= 0; --i) SetBtnShowFlag(i, false);
    for (int i = 0; i < kButtonCount; ++i) SetBtnName(i, "");
}

CLIENT_CLASS(CommonTipModel, "Lobby.CommonTipModel", Framework::Core::ViewModel) {
    using M = CommonTipModel;
    using Framework::Core::DataBindingAttribute;
    c.Property("CommonTitle", [](const M& m) {
         return m.CommonTitle();
     }).Mark(DataBindingAttribute{});
    c.Property("CommonContent", [](const M& m) {
         return m.CommonContent();
     }).Mark(DataBindingAttribute{});
    c.Property("FirstBtnName", [](const M& m) {
         return m.BtnName(0);
     }).Mark(DataBindingAttribute{});
    c.Property("SecondBtnName", [](const M& m) {
         return m.BtnName(1);
     }).Mark(DataBindingAttribute{});
    c.Property("ThirdBtnName", [](const M& m) {
         return m.BtnName(2);
     }).Mark(DataBindingAttribute{});
    c.Property("FourthBtnName", [](const M& m) {
         return m.BtnName(3);
     }).Mark(DataBindingAttribute{});
    c.Property("FirstBtnShow", [](const M& m) {
         return m.BtnShow(0);
     }).Mark(DataBindingAttribute{});
    c.Property("SecondBtnShow", [](const M& m) {
         return m.BtnShow(1);
     }).Mark(DataBindingAttribute{});
    c.Property("ThirdBtnShow", [](const M& m) {
         return m.BtnShow(2);
     }).Mark(DataBindingAttribute{});
    c.Property("FourthBtnShow", [](const M& m) {
         return m.BtnShow(3);
     }).Mark(DataBindingAttribute{});
}

}  // namespace Lobby
