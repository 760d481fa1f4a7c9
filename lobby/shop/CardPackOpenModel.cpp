/*
 * Carries the pack screen's state from the inventory to the draw answer. InitCardBox turns the
 * owned packs into a sorted strip; a drag then lowers a box's shown count, and a release above the
 * line flies the drag image to MoveEnd before UseItem2Ser asks the inventory again and sends the
 * request. Two ids link these steps: dragItemId_ names the box last picked up until the send
 * clears it, and sentItemId_ names the box whose answer is awaited. ShowEffect ends the round by
 * rebuilding the strip, DrawRefused by restoring that box.
 */
#include "lobby/shop/CardPackOpenModel.h"

#include "containers/GLog.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/HomeMsgProxy.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "shell/ShellHooks.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

namespace {

// Null while there is no data manager: InitCardBox then leaves the strip empty, and UseItem2Ser
// treats the packs as gone.
LogicData::ItemDataManager* Inventory() {
    auto* root = LogicData::LogicDataManager::s_instance;
    return root ? &root->itemDataManager() : nullptr;
}

}  // namespace

// ---- CardBoxItem ----------------------------------------------------------------------------

void CardBoxItem::SetItemId(int32_t v) {
    // The announced name has to match the string registered in CLIENT_CLASS below, which the
    // compiler cannot check. An unchanged value is announced too.
    itemId_ = v;
    PropChanged("ItemId");
}
void CardBoxItem::SetItemCount(int32_t v) {
    itemCount_ = v;
    PropChanged("ItemCount");
}
void CardBoxItem::SetItemRealCount(int32_t v) {
    realCount_ = v;
    PropChanged("ItemRealCount");
}
void CardBoxItem::SetCardBoxActive(bool v) {
    active_ = v;
    PropChanged("CardBoxActive");
}

// ---- CardPackOpenModel: properties -------------------------------------------------------------

CardPackOpenModel::CardPackOpenModel() = default;

CardPackOpenModel::~CardPackOpenModel() {
    alive_.reset();  // a fly still running writes nothing more
}

void CardPackOpenModel::SetTargetIndexValue(int32_t v) {
    targetIndex_ = v;
    PropChanged("TargetIndex");
}
void CardPackOpenModel::SetCardBoxDragItemId(int32_t v) {
    dragItemId_ = v;
    PropChanged("CardBoxDragItemId");
}
void CardPackOpenModel::SetCardBoxDragActive(bool v) {
    dragActive_ = v;
    PropChanged("CardBoxDragActive");
}
void CardPackOpenModel::SetCardBoxDragPos(glm::vec2 v) {
    dragPos_ = v;
    PropChanged("CardBoxDragPos");
}

// The pointer is borrowed from the list. InitCardBox drops the old boxes, so it must not be kept
// across a rebuild.
CardBoxItem* CardPackOpenModel::FindBox(int32_t itemId) const {
    const CardBoxItemPtr* box =
        list_->Find([itemId](const CardBoxItemPtr& b) { return b->ItemId() == itemId; });
    return box ? box->get() : nullptr;
}

// ---- CardPackOpenModel: the strip and the drag
// ---------------------------------------------------

void CardPackOpenModel::InitCardBox() {
    list_->Clear();
    if (LogicData::ItemDataManager* items = Inventory()) {
        for (const auto& [row, count] : items->GetItemByType2(kPackType2)) {
            auto box = std::make_shared<CardBoxItem>();
            box->mItemConfig = row;
            box->SetItemId(row->ID);
            box->SetItemCount(count);
            box->SetItemRealCount(count);
            list_->Add(std::move(box));
        }
    }
    // The comparator answers by sign, 1 to place `a` after `b`: ids 5 and 3 end up as 3, 5.
    list_->Sort([](const CardBoxItemPtr& a, const CardBoxItemPtr& b) {
        return a->ItemId() > b->ItemId() ? 1 : -1;
    });
    // Refreshing after the fill and the sort shows listeners the finished strip rather than a
    // half-built one.
    list_->Refresh();
    PropChanged("CardBoxList");  // fixed cell arrays rebuild on the announcement
}

// The whole draw is taken off the shown count, even below zero: 3 owned in five-pack mode gives -2
// and hides the box. ItemRealCount stays as it was, since the release check and RestoreBox both
// read it.
void CardPackOpenModel::SetCardBoxBeginDrag(int32_t nItemId) {
    // Moved away before the image is switched on below, so it does not appear at the last drag's
    // position.
    SetCardBoxDragPos(kHiddenPos);
    SetCardBoxDragItemId(nItemId);
    if (CardBoxItem* box = FindBox(nItemId)) {
        box->SetItemCount(box->ItemCount() - CardOpenCount);
        if (box->ItemCount() <= 0) box->SetCardBoxActive(false);
    }
    SetCardBoxDragActive(nItemId >= 0);
}

void CardPackOpenModel::SetCardBoxEndDrag(glm::vec2 screenPos) {
    CardBoxItem* box = FindBox(dragItemId_);
    // A scrolling drag left -1 as the id, so no box is held and none needs restoring.
    if (!box) return;
    // On a screen 1920 pixels high the line is at 640; a release at exactly 640 still counts as
    // below.
    const bool aboveLine = screenPos.y > static_cast<float>(Platform::Screen::height()) / 3.0f;
    if (aboveLine && box->ItemRealCount() >= CardOpenCount) {
        // Two flies at once would both write the drag position, and each would end in UseItem2Ser.
        StopFly();
        // Captured weakly: a strong copy inside the tween would keep the token alive past the
        // model and defeat the check.
        std::weak_ptr<char> alive = alive_;
        auto fly = Platform::Tweens::To<glm::vec2>(
            [this, alive] { return alive.expired() ? glm::vec2(0.0f) : dragPos_; },
            [this, alive](const glm::vec2& v) {
                if (!alive.expired()) SetCardBoxDragPos(v);
            },
            MoveEnd, kFlyDuration);
        fly->OnComplete([this, alive] {
            if (!alive.expired()) UseItem2Ser();
        });
        fly_ = fly;
        return;
    }
    RestoreBox(dragItemId_);
    if (aboveLine) Game::ShellHooks::tips().Open(kTooFewPacksTip, "", {});
}

void CardPackOpenModel::UseItem2Ser() {
    if (dragItemId_ <= 0) return;
    LogicData::ItemDataManager* items = Inventory();
    // ItemRealCount dates from the last InitCardBox, so the inventory itself decides whether the
    // packs are still there after the fly.
    if (items && items->ItemIsHas(dragItemId_, CardOpenCount)) {
        if (HomeMsgProxy* proxy = LobbyRequests::Proxy("REQ_DRAW_CARD_PACKAGE")) {
            proxy->ReqDragCardPackge(dragItemId_, CardOpenCount);
            sentItemId_ = dragItemId_;
        } else {
            RestoreBox(dragItemId_);  // nothing was sent: the box must not stay lowered
        }
        // Cleared only after sentItemId_ has taken the id over, so a refusal can still find its
        // box.
        SetCardBoxDragItemId(-1);
        return;
    }
    // The packs went meanwhile: the box comes back as after a refused release.
    RestoreBox(dragItemId_);
    SetCardBoxDragItemId(-1);
    Game::ShellHooks::tips().Open(kTooFewPacksTip, "", {});
}

// The drag image is hidden even when no box has this id.
void CardPackOpenModel::RestoreBox(int32_t itemId) {
    SetCardBoxDragActive(false);
    if (CardBoxItem* box = FindBox(itemId)) {
        box->SetItemCount(box->ItemRealCount());
        box->SetCardBoxActive(true);
    }
}

void CardPackOpenModel::StopFly() {
    // The handle is weak, so a tween that is already gone locks to null and needs no Kill.
    if (auto fly = fly_.lock()) fly->Kill();
    fly_.reset();
}

void CardPackOpenModel::SetTargetIndex(int32_t nItemId) {
    if (nItemId < 0) return;
    // The target is a position in the strip, not an item id; an id the strip lacks gives -1.
    SetTargetIndexValue(
        list_->FindIndex([nItemId](const CardBoxItemPtr& b) { return b->ItemId() == nItemId; }));
}

// ---- CardPackOpenModel: the draw answer
// ------------------------------------------------------------

void CardPackOpenModel::ShowEffect() {
    sentItemId_ = -1;
    if (auto* fixed = UI::FixedUIManager::Instance())
        fixed->AddCurrentShow("Lobby.CardBoomPanelUI");
    SetCardBoxDragActive(false);
    InitCardBox();
}

void CardPackOpenModel::DrawRefused() {
    // Without a draw awaiting its answer there is no box to restore.
    if (sentItemId_ < 0) return;
    RestoreBox(sentItemId_);
    sentItemId_ = -1;
}

CLIENT_CLASS(CardBoxItem, "Lobby.CardBoxItem", Framework::Core::ViewModel) {
    using M = CardBoxItem;
    const Framework::Core::DataBindingAttribute b{};
    c.Property("ItemId", &M::ItemId, &M::SetItemId).Mark(b);
    c.Property("ItemCount", &M::ItemCount, &M::SetItemCount).Mark(b);
    c.Property("ItemRealCount", &M::ItemRealCount, &M::SetItemRealCount).Mark(b);
    c.Property("CardBoxActive", &M::CardBoxActive, &M::SetCardBoxActive).Mark(b);
}

CLIENT_CLASS(CardPackOpenModel, "Lobby.CardPackOpenModel", Framework::Core::ViewModel) {
    using M = CardPackOpenModel;
    const Framework::Core::DataBindingAttribute b{};
    c.Property("CardBoxList", [](const M& m) { return m.CardBoxList(); }).Mark(b);
    // Computed from the list and never announced by itself, so it is tied to CardBoxList, which
    // InitCardBox announces.
    c.Property("IsCardBoxEmpty", &M::IsCardBoxEmpty)
        .Mark(b)
        .Mark(Framework::Core::DataBindingRelatedAttribute{"CardBoxList"});
    c.Property("TargetIndex", &M::TargetIndex).Mark(b);
    c.Property("CardBoxDragItemId", &M::CardBoxDragItemId, &M::SetCardBoxDragItemId).Mark(b);
    c.Property("CardBoxDragActive", &M::CardBoxDragActive, &M::SetCardBoxDragActive).Mark(b);
    c.Property("CardBoxDragPos", &M::CardBoxDragPos, &M::SetCardBoxDragPos).Mark(b);
}

}  // namespace Lobby
