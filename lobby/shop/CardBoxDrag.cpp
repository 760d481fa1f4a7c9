/*
 * Turns pointer events on a pack cell into either a tap, a scroll of the strip or a lifted box,
 * and loads the box art the cell shows. A press followed by a release marks the box; once a drag
 * begins, its first real movement fixes the direction until the next drag. CardPackOpenModel is
 * the meeting point: the cell writes the lifted box and its position there, and the drag image
 * reads them every frame. Art loading is separate and is driven by the bound item id.
 */
#include "lobby/shop/CardBoxDrag.h"

#include <cmath>

#include "containers/StringMap.h"
#include "data/tables/ItemTemplateManager.h"
#include "lobby/dialogs/PooledNodeLoader.h"
#include "lobby/shop/CardPackOpenModel.h"
#include "lobby/shop/LinkAnchors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/events/ExecuteEvents.h"
#include "platform/ui/events/PointerEventData.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/kit/UIRootSeam.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Lobby {

namespace {

// Fetched at each use: the registry hands out fresh instances after a return to login.
std::shared_ptr<CardPackOpenModel> Model() {
    return Framework::Core::ViewModelManager::Instance().GetViewModel<CardPackOpenModel>();
}

// The strip above the cell takes the events the cell does not use.
Platform::GameObject* Strip(Platform::Component& cell) {
    Platform::Transform* parent = cell.transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

}  // namespace

// ---- CardBoxDrag --------------------------------------------------------------------------------

void CardBoxDrag::OnPointerDown(Platform::PointerEventData&) {
    mPointer = true;
}

void CardBoxDrag::OnPointerUp(Platform::PointerEventData&) {
    // A release counts as a tap only if the press began on this cell and no drag has started
    // since.
    if (!mPointer) return;
    mPointer = false;
    Model()->SetTargetIndex(ItemId);
}

void CardBoxDrag::OnBeginDrag(Platform::PointerEventData& e) {
    mPointer = false;  // a drag is never a tap
    // The direction is not known yet, so the strip is always told of the beginning; otherwise a
    // horizontal drag would reach it without a start.
    Platform::ExecuteEvents::ExecuteHierarchy(Strip(*this), e,
                                              &Platform::IBeginDragHandler::OnBeginDrag);
    mIsHorizontalDrag = false;
    mBeginDragInit = false;
}

void CardBoxDrag::OnDrag(Platform::PointerEventData& e) {
    if (!mBeginDragInit) {
        // Events with practically no movement (shorter than 0.00001) cannot settle a direction, so
        // the decision waits for the next one.
        if (e.delta.x * e.delta.x + e.delta.y * e.delta.y < 1e-10f) return;
        // Equal deltas count as vertical: the box is lifted.
        mIsHorizontalDrag = std::fabs(e.delta.x) > std::fabs(e.delta.y);
        // A delta of (3, -1) is horizontal and passes -1, meaning no box; (2, 2) is vertical and
        // passes this cell's ItemId. This event only decides: the strip or the box starts moving
        // with the next one.
        Model()->SetCardBoxBeginDrag(mIsHorizontalDrag ? -1 : ItemId);
        mBeginDragInit = true;
        return;
    }
    if (mIsHorizontalDrag) {
        Platform::ExecuteEvents::ExecuteHierarchy(Strip(*this), e, &Platform::IDragHandler::OnDrag);
        return;
    }
    // The finger's screen position is converted to the area's own coordinates, which the drag
    // image uses directly. With no area or a failed conversion the model keeps its last position.
    glm::vec2 local{0.0f};
    if (Platform::RectTransform* area = rect.get();
        area && Platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                    *area, e.position, Framework::UI::UIRootSeam::uiCamera(), local))
        Model()->SetCardBoxDrag(local);
}

void CardBoxDrag::OnEndDrag(Platform::PointerEventData& e) {
    // Sent for both directions, and in screen coordinates, unlike the local point given while
    // dragging. The strip gets its end too, matching the begin it was always sent.
    Model()->SetCardBoxEndDrag(e.position);
    Platform::ExecuteEvents::ExecuteHierarchy(Strip(*this), e,
                                              &Platform::IEndDragHandler::OnEndDrag);
}

// ---- CreatCardBox -------------------------------------------------------------------------------

void CreatCardBox::SetItemId(int32_t id) {
    // Stored before the routine starts, because CreatRun reads mItemId. Stopping the earlier run
    // first leaves one run at a time working on the box object.
    mItemId = id;
    StopRoutine(CardBoxCoroutine);
    CardBoxCoroutine = StartRoutine(CreatRun());
}

void CreatCardBox::SetCardBoxActive(bool active) {
    mCardBoxActive = active;
    if (Platform::GameObject* box = cardBoxObj_.get()) box->SetActive(active);
}

Platform::Routine CreatCardBox::CreatRun() {
    const auto* items = Config::ItemTemplateManager::instance();
    const Config::ItemConfig* row = items ? items->dataIdMap().Find(mItemId) : nullptr;
    if (!row) co_return;  // whatever is loaded stays
    if (Platform::GameObject* shown = cardBoxObj_.get()) {
        if (cardBoxObjID_ == mItemId) co_return;  // already this kind
        // With box 5 shown, asking for 5 returns above, while asking for 7 destroys it here. Both
        // fields are cleared before the load, so a failed load leaves an empty cell and not a
        // reference to the old box.
        Platform::Destroy(shown);
        cardBoxObj_ = nullptr;
        cardBoxObjID_ = 0;
    }
    // A row without art gives key -1; otherwise the key stands for the folder, the art name and
    // the template suffix joined together.
    const int32_t key = row->ArtResource.empty()
                            ? -1
                            : Qk::StringMap::instance().GetKey(
                                  "UI/Common/Element/" + std::string(row->ArtResource) +
                                  std::string(UI::kObjectTemplateSuffix));
    co_await PooledNodeLoader::Load(key, [this](Platform::GameObject* made) {
        // Nothing was made, so the cell stays empty and a later SetItemId with the same id tries
        // again.
        if (!made) return;
        cardBoxObj_ = made;
        made->transform()->SetParent(transform(), false);
        made->transform()->SetAsFirstSibling();
        cardBoxObjID_ = mItemId;
    });
}

CLIENT_CLASS(CardBoxDrag, "Lobby.CardBoxDrag", void) {
    c.Mark(UI::ComponentClass::Of<CardBoxDrag>());
    c.Property(
        "ItemId", [](const CardBoxDrag& m) { return m.ItemId; },
        [](CardBoxDrag& m, int32_t v) { m.ItemId = v; });
    c.Property(
        "rect", [](const CardBoxDrag& m) { return m.rect; },
        [](CardBoxDrag& m, Platform::Ref<Platform::RectTransform> v) { m.rect = v; });
}

void CardBoxDragImage::Update() {
    const std::shared_ptr<CardPackOpenModel> model = Model();
    // The image moves only while a box is lifted; otherwise it stays where it last stood.
    Platform::RectTransform* self = gameObject()->rectTransform();
    if (model && self && model->CardBoxDragActive())
        self->SetAnchoredPosition(model->CardBoxDragPos());
}

CLIENT_CLASS(CardBoxDragImage, "Lobby.CardBoxDragImage", void) {
    c.Mark(UI::ComponentClass::Of<CardBoxDragImage>());
}

CLIENT_CLASS(CreatCardBox, "Lobby.CreatCardBox", void) {
    c.Mark(UI::ComponentClass::Of<CreatCardBox>());
    // Bound through the setter, so every write restarts the art load, whereas the ItemId of
    // CardBoxDrag is a plain field write.
    c.Property("ItemId", &CreatCardBox::ItemId, &CreatCardBox::SetItemId);
    c.Property("CardBoxActive", &CreatCardBox::CardBoxActive, &CreatCardBox::SetCardBoxActive);
}

// Empty on purpose: a reference to it makes the linker keep this object file, and with it the
// class registrations above.
void LinkCardBoxCell() {}

}  // namespace Lobby
