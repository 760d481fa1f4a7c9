/*
 * Keeps the server's commands in arrival order and publishes a filtered, sorted view of them for
 * the panel to bind to. A new server list and a changed filter text both end in `ShowSorted`,
 * which refills the same list object, so whoever holds it stays connected. The full and the shown
 * list share their cells, so filtering creates none. Setters store the value first and then
 * announce the property by name, and those names must match the ones registered at the end.
 */
#include "devtools/console/GmToolModel.h"

#include <algorithm>

#include "data/tables/GameUtility.h"
#include "shell/framework/ClassRegistry.h"

namespace DevTools {

namespace {

// Bytes outside A to Z, including those of multi-byte characters, pass unchanged.
char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// For "AddCard" and "additem" the folded letters agree up to index 2, then 'c' is below 'i', so
// the result is -1 and case is never looked at.
int CompareCommands(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned so that bytes from 0x80 up sort after ASCII whether or not `char`
        // is signed.
        const auto fa = static_cast<unsigned char>(Fold(a[i]));
        const auto fb = static_cast<unsigned char>(Fold(b[i]));
        if (fa != fb) return fa < fb ? -1 : 1;
    }
    // A prefix comes first, as "ab" before "abc". Past this line the lengths are equal, so `n`
    // covers both strings entirely.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Same letters: the first case difference decides, lower case first.
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        // The folded letters are equal here, so exactly one of the two is lower case. "aB" against
        // "Ab" is decided at index 0 and gives -1.
        const bool aLower = a[i] >= 'a' && a[i] <= 'z';
        return aLower ? -1 : 1;
    }
    return 0;
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    if (part.size() > text.size()) return false;
    // Tries each start where `part` still fits: "dca" in "AddCard" is tried from 0 to 4 and found
    // at 2.
    for (size_t i = 0; i + part.size() <= text.size(); ++i) {
        size_t j = 0;
        while (j < part.size() && Fold(text[i + j]) == Fold(part[j])) ++j;
        if (j == part.size()) return true;
    }
    return false;
}

std::shared_ptr<GmToolModel> GmToolModel::Get() {
    return Framework::Core::ViewModelManager::Instance().GetViewModel<GmToolModel>();
}

void GmToolModel::SetGMEnable(bool value) {
    gmEnable_ = value;
    PropChanged("GMEnable");
}

void GmToolModel::SetGMTextEnable(bool value) {
    textEnable_ = value;
    PropChanged("GMTextEnable");
}

void GmToolModel::SetGmChangeText(std::string value) {
    mGmChangeText = std::move(value);
    // The filter runs before the announcement, so listeners already find the matching rows. It
    // takes the member because `value` has been moved from.
    OnGMConmmandsChanged(mGmChangeText);
    PropChanged("GmChangeText");
}

void GmToolModel::GMConmmandsInit(const msg::GMList& gmlistRspMsg) {
    all_.clear();
    shown_->Clear();
    for (const msg::GMInfo& info : gmlistRspMsg.list()) {
        auto cell = std::make_shared<CommandCell>();
        cell->Info = info;
        cell->Desc = Config::GameUtility::GetLanguageByKey("gm_note_" + info.cmd());
        all_.push_back(std::move(cell));
    }
    ShowSorted(all_);
}

void GmToolModel::OnGMConmmandsChanged(const std::string& rValue) {
    if (rValue.empty()) {
        ShowSorted(all_);
        return;
    }
    std::vector<std::shared_ptr<CommandCell>> matching;
    for (const auto& cell : all_)
        if (ContainsIgnoreCase(cell->Command(), rValue)) matching.push_back(cell);
    // Because of this fallback the shown list is empty only when the server's list is.
    ShowSorted(matching.empty() ? all_ : matching);
}

void GmToolModel::ShowSorted(const std::vector<std::shared_ptr<CommandCell>>& rows) {
    // `rows` may be the list itself only through all_, never shown_: copy before clearing.
    const std::vector<std::shared_ptr<CommandCell>> copy = rows;
    shown_->Clear();
    shown_->AddRange(copy);
    shown_->Sort(
        [](const auto& a, const auto& b) { return CompareCommands(a->Command(), b->Command()); });
    // Listeners are told once, after the refill and the sort, and so never react to a half-built
    // list.
    shown_->Refresh();
}

CLIENT_CLASS(CommandCell, "DevTools.CommandCell", Framework::Core::ViewModel) {
    using Framework::Core::DataBindingAttribute;
    c.Property("Command", [](const CommandCell& m) {
         return m.Command();
     }).Mark(DataBindingAttribute{});
    c.Property("Desc", [](const CommandCell& m) { return m.Desc; }).Mark(DataBindingAttribute{});
    c.Property("InfoDesc", [](const CommandCell& m) {
         return m.Info.desc();
     }).Mark(DataBindingAttribute{});
}

CLIENT_CLASS(GmToolModel, "DevTools.GmToolModel", Framework::Core::ViewModel) {
    using M = GmToolModel;
    using Framework::Core::DataBindingAttribute;
    c.Property("GMEnable", &M::GMEnable, &M::SetGMEnable).Mark(DataBindingAttribute{});
    c.Property("GMTextEnable", &M::GMTextEnable, &M::SetGMTextEnable).Mark(DataBindingAttribute{});
    c.Property(
         "GmChangeText", [](const M& m) { return m.GmChangeText(); },
         [](M& m, std::string v) { m.SetGmChangeText(std::move(v)); })
        .Mark(DataBindingAttribute{});
    // Registered without a setter: a binding can read the list but not swap it for another.
    c.Property("ShowCommandList", [](const M& m) {
         return m.ShowCommandList();
     }).Mark(DataBindingAttribute{});
}

}  // namespace DevTools
