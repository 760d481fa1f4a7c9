/*
 * The filler turns the content's scroll offset into a range of data indexes, and RefreshItems
 * makes activeItems_ match it: cells that leave go to freeItems_, and MakeCell takes from there
 * before it instantiates. startIdx_ is the data index of activeItems_[0], so the two have to
 * change together. The plain list instead grows or shrinks mItemList to totalCount and runs its
 * callback over the result. The carousel needs ListPageValueInit before it can move, and its moves
 * start from endDragPos, which has to be recorded first.
 */
#include "shell/ui/scroll/ScrollFillers.h"

#include <algorithm>
#include <cmath>

#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "shell/framework/EventManager.h"

namespace UI {

using Qk::GLog;

// ---------------------------------------------------------------------------------------------
// ScrollViewFiller

bool ScrollViewFiller::horizontal() const {
    const Platform::ScrollRect* s = ScrollView.get();
    return s && s->horizontal;
}

void ScrollViewFiller::Awake() {
    Platform::ScrollRect* s = ScrollView.get();
    if (!s) return;
    // Held through a reference, so a scroll event that comes after the filler is destroyed does
    // nothing.
    s->onValueChanged.Add([self = Platform::Ref<ScrollViewFiller>(this)](glm::vec2) {
        if (self) self->RefreshItems();
    });
    if (!s->horizontal) return;
    if (auto* vp = s->viewRect()) vp->SetPivot({0.0f, 0.0f});
    if (auto* content = s->content.get()) {
        // The content hangs on the left edge at full height with its pivot at the bottom left.
        // Scrolling forward then makes its x negative, which RefreshItems relies on when it
        // negates p.x.
        content->SetAnchorMin({0.0f, 0.0f});
        content->SetAnchorMax({0.0f, 1.0f});
        content->SetPivot({0.0f, 0.0f});
    }
}

void ScrollViewFiller::DelayRefreshItems() {
    // The reference is a parameter, not a capture: a coroutine keeps copies of its parameters,
    // while captures would go with the lambda object when this method returns.
    auto wait = [](Platform::Ref<ScrollViewFiller> self) -> Platform::Routine {
        co_await Platform::WaitForEndOfFrame();
        if (self) self->RefreshItems();
    };
    (void)StartRoutine(wait(this));
}

// The index must lie within ItemsParams, which the callers ensure. A cell whose template has no
// fill interface is left as it is.
void ScrollViewFiller::Fill(const Cell& cell, int index) const {
    if (cell.item) cell.item->SetFillParam(ItemsParams[static_cast<size_t>(index)], index);
}

// Puts a copy of the cell on the free list; the caller must still take it out of activeItems_, or
// the same object would be in both lists.
void ScrollViewFiller::Recycle(Cell& cell) {
    if (cell.item) cell.item->SetFillParam(std::any(), -1);
    if (auto* go = cell.go.get()) go->SetActive(false);
    freeItems_.push_back(cell);
}

// Returns an active, placed and filled cell, which the caller inserts at the right end of
// activeItems_. RefreshItems has checked ScrollView, its content and Template before it calls
// this.
ScrollViewFiller::Cell ScrollViewFiller::MakeCell(int index) {
    Cell cell;
    while (!freeItems_.empty() && !cell.go) {  // a free cell destroyed meanwhile is skipped
        cell = freeItems_.back();
        freeItems_.pop_back();
    }
    Platform::RectTransform* content = ScrollView->content.get();
    if (!cell.go) {
        Platform::GameObject* go = Platform::Instantiate(Template.get(), content);
        go->transform()->SetLocalScale(glm::vec3(1.0f));
        // The cell stretches across the scroll direction, so its size delta is 0 there and
        // CellSize along it. The pivot sits in the corner where the cell starts, which makes the
        // position below that of its leading edge.
        if (auto* rt = go->rectTransform()) {
            if (horizontal()) {
                rt->SetAnchorMin({0, 0});
                rt->SetAnchorMax({0, 1});
                rt->SetPivot({0, 0});
                rt->SetSizeDelta({CellSize, 0});
            } else {
                rt->SetAnchorMin({0, 1});
                rt->SetAnchorMax({1, 1});
                rt->SetPivot({0, 1});
                rt->SetSizeDelta({0, CellSize});
            }
        }
        cell.go = go;
        // The first component with the fill interface wins. The search runs once per instance,
        // since the pointer stays in the cell while it is recycled and reused.
        for (const auto& c : go->components())
            if (auto* item = dynamic_cast<IScrollViewFillItem*>(c.get())) {
                cell.item = item;
                break;
            }
    }
    Platform::GameObject* go = cell.go.get();
    go->SetActive(true);
    go->SetName("item_" + std::to_string(index));
    // Vertical lists run downwards, hence the negative y. With CellSize 100, CellSpace 10,
    // BorderSpace 5 and no Offset, index 2 gives s = 220 and y = -225.
    const float s = step() * static_cast<float>(index);
    if (horizontal())
        go->transform()->SetLocalPosition({BorderSpace + Offset.x + s, -Offset.y, 0.0f});
    else
        go->transform()->SetLocalPosition({Offset.x, -BorderSpace - Offset.y - s, 0.0f});
    Fill(cell, index);
    return cell;
}

void ScrollViewFiller::RefreshItems() {
    Platform::ScrollRect* s = ScrollView.get();
    Platform::RectTransform* content = s ? s->content.get() : nullptr;
    const int count = static_cast<int>(ItemsParams.size());
    // With nothing to show, each active cell is recycled and the content keeps its size. startIdx_
    // may stay stale, because a refresh that finds no active cells sets it anew.
    if (!s || !content || count == 0 || !Template) {
        for (auto& cell : activeItems_) Recycle(cell);
        activeItems_.clear();
        return;
    }
    const bool h = horizontal();
    const float st = step();
    // There is one gap fewer than there are cells, so one CellSpace comes off: 3 cells of 100 with
    // gaps of 10 and no border or offset take 3 * 110 - 10 = 320.
    if (h)
        content->SetSizeDelta({Offset.x + 2 * BorderSpace + st * count - CellSpace, 0.0f});
    else
        content->SetSizeDelta({0.0f, Offset.y + 2 * BorderSpace - CellSpace + st * count});

    const glm::vec2 p = content->anchoredPosition();
    Platform::RectTransform* vp = s->viewRect();
    const glm::vec2 viewSize = vp ? glm::vec2(vp->rect().width, vp->rect().height) : glm::vec2(0);
    // How far the view's leading edge lies past the start of cell 0; negative while the border or
    // offset is still in view.
    const float from = h ? (-p.x - BorderSpace - Offset.x) : (p.y - BorderSpace - Offset.y);
    const float extent = h ? viewSize.x : viewSize.y;
    // The range is [first, end), with partly visible cells included. For a step of 50, from = 120
    // and extent = 200, first is floor(2.4) = 2 and end is ceil(6.4) = 7, so cells 2 to 6 show.
    // The clamps keep both within the data when the content is dragged past either end.
    const int first = std::clamp(static_cast<int>(std::floor(from / st)), 0, count - 1);
    const int end = std::clamp(static_cast<int>(std::ceil((from + extent) / st)), 0, count);

    int active = static_cast<int>(activeItems_.size());
    if (startIdx_ < first) {
        // Limited to the active cells, as the view may have jumped past all of them. With cells 0
        // to 4 active, first = 2 recycles two, while first = 20 recycles all five and continues at
        // 20.
        const int n = std::min(first - startIdx_, active);
        for (int i = 0; i < n; ++i) Recycle(activeItems_[static_cast<size_t>(i)]);
        activeItems_.erase(activeItems_.begin(), activeItems_.begin() + n);
        startIdx_ = first;
        active = static_cast<int>(activeItems_.size());
    }
    // The same at the far end, taken from the back so that startIdx_ stays right. With cells 2 to
    // 6 active and end = 5, cells 6 and 5 go.
    if (end < startIdx_ + active) {
        const int n = std::min(startIdx_ + active - end, active);
        for (int i = 0; i < n; ++i) {
            Recycle(activeItems_.back());
            activeItems_.pop_back();
        }
        active = static_cast<int>(activeItems_.size());
    }
    if (active > 0) {
        // Cells that stay are filled again, so changed data shows even when the range has not
        // moved. The trimming above left them below end, which is at most the data count.
        for (int i = 0; i < active; ++i) Fill(activeItems_[static_cast<size_t>(i)], startIdx_ + i);
        if (first < startIdx_) {
            // Built in ascending order and inserted in one go, so that position i in activeItems_
            // still stands for index startIdx_ + i.
            std::vector<Cell> front;
            for (int i = first; i < startIdx_; ++i) front.push_back(MakeCell(i));
            activeItems_.insert(activeItems_.begin(), front.begin(), front.end());
            startIdx_ = first;
        }
    } else {
        // No old cell overlaps the new range, so the loop below builds it whole from first.
        startIdx_ = first;
    }
    // Trimming comes before this loop, so cells recycled in the same refresh are reused here
    // before new ones are instantiated.
    for (int i = startIdx_ + static_cast<int>(activeItems_.size()); i < end; ++i)
        activeItems_.push_back(MakeCell(i));
}

void ScrollViewFiller::ForceShowItems() {
    // Neither moves nor creates cells. The bound matters when ItemsParams has shrunk since the
    // last refresh: active cells past its end keep their old content.
    for (size_t i = 0; i < activeItems_.size(); ++i)
        if (startIdx_ + static_cast<int>(i) < static_cast<int>(ItemsParams.size()))
            Fill(activeItems_[i], startIdx_ + static_cast<int>(i));
}

void ScrollViewFiller::ClearFreeItem() {
    // Only idle cells are destroyed; those on screen stay in activeItems_.
    for (auto& cell : freeItems_)
        if (auto* go = cell.go.get()) Platform::DestroyImmediate(go);
    freeItems_.clear();
}

int ScrollViewFiller::CurShowItemCount() const {
    const int count = static_cast<int>(ItemsParams.size());
    const Platform::ScrollRect* s = ScrollView.get();
    if (count == 0 || !s || horizontal() || !s->viewRect()) return 0;
    // How many cells a vertical view shows from its start, with a cut-off last one counted: a
    // height of 300 with a border of 20 and a step of 100 gives ceil(2.8) = 3. Horizontal lists
    // get 0.
    const int shown =
        static_cast<int>(std::ceil((s->viewRect()->rect().height - BorderSpace) / step()));
    return std::clamp(shown, 0, count);
}

void ScrollViewFiller::SkipToIndex(int index) {
    Platform::ScrollRect* s = ScrollView.get();
    if (!s || !s->content || !s->viewRect()) return;
    const float height = s->viewRect()->rect().height;
    const int count = static_cast<int>(ItemsParams.size());
    // Half the number of whole cells that fit. For a height of 500 and a step of 110 that is 4 / 2
    // = 2, so indexes up to 2 leave the list at its start.
    const int a = static_cast<int>(height / step()) / 2;
    auto* t = s->content->transform();
    glm::vec3 lp = t->localPosition();
    if (index <= a)
        lp = glm::vec3(0.0f);
    else if (index <= count - a)
        lp.y = BorderSpace + Offset.y + step() * static_cast<float>(index - a - 1);
    else
        lp.y = BorderSpace + Offset.x + step() * static_cast<float>(count) - height;
    t->SetLocalPosition(lp);
}

void ScrollViewFiller::WidthSkipToIndex(int index) {
    Platform::ScrollRect* s = ScrollView.get();
    if (!s || !s->content || !s->viewRect()) return;
    const float width = s->viewRect()->rect().width;
    const int count = static_cast<int>(ItemsParams.size());
    const int a = static_cast<int>(width / step()) / 2;
    auto* t = s->content->transform();
    glm::vec3 lp = t->localPosition();
    if (index <= a)
        lp = glm::vec3(0.0f);
    else if (index <= count - a)
        lp.x = -step() * static_cast<float>(index - a - 1);
    else
        lp.x = Offset.x - step() * static_cast<float>(count) - width;
    t->SetLocalPosition(lp);
}

void ScrollViewFiller::WidthMoveToIndex(int index, float) {
    Platform::ScrollRect* s = ScrollView.get();
    if (!s || !s->content || !s->viewRect()) return;
    const int count = static_cast<int>(ItemsParams.size());
    const int w = static_cast<int>(s->viewRect()->rect().width / step());
    // Indexes within the first half view keep the list at its start. Later ones put their own cell
    // at the left edge, up to the last w cells: with w = 4 and a step of 110, index 2 gives 0 and
    // index 3 gives -330.
    if (index <= w / 2)
        s->content->SetAnchoredPosition({0.0f, 0.0f});
    else if (index < count - w)
        s->content->SetAnchoredPosition({-step() * static_cast<float>(index), 0.0f});
    else
        s->content->SetAnchoredPosition({Offset.x - step() * static_cast<float>(count - w), 0.0f});
}

void ScrollViewFiller::WidthMoveToIndex2(int index, float) {
    Platform::ScrollRect* s = ScrollView.get();
    if (!s || !s->content || !s->viewRect()) return;
    const int count = static_cast<int>(ItemsParams.size());
    const int w = static_cast<int>(s->viewRect()->rect().width / step());
    index = std::max(index, 0);
    // Unlike WidthMoveToIndex there is no zone held at the start, so index 2 with a step of 110
    // gives -220. From count - w on, the position stays the same, so the list does not run on past
    // its last cells.
    if (index < count - w)
        s->content->SetAnchoredPosition({-step() * static_cast<float>(index), 0.0f});
    else
        s->content->SetAnchoredPosition({Offset.x - step() * static_cast<float>(count - w), 0.0f});
}

bool ScrollViewFiller::IsMoveToEnd(float intensity) const {
    const Platform::ScrollRect* s = ScrollView.get();
    const int count = static_cast<int>(ItemsParams.size());
    if (count == 0 || !s || !s->content || !s->viewRect()) return false;
    const auto* content = s->content.get();
    const glm::vec3 lp = content->transform()->localPosition();
    if (s->vertical && !s->horizontal) {
        // The offset at which the last cell, with the gap after it, ends at the bottom of the
        // view. For 20 cells with a step of 50 in a height of 400 and no border, e is 600, so an
        // intensity of 30 answers true only beyond 630.
        const float e = BorderSpace + Offset.y + step() * count - s->viewRect()->rect().height;
        GLog::Log("~~~end1 ScrollView.content.localPosition.y == " + std::to_string(lp.y) +
                  "---ScrollView.content.rect== " + std::to_string(content->rect().y) +
                  "---count rect ==" + std::to_string(e));
        return lp.y - e > intensity;
    }
    if (s->horizontal) {
        const float e = BorderSpace + Offset.x + step() * count - s->viewRect()->rect().width;
        GLog::Log("~~~end2 ScrollView.content.localPosition.x == " + std::to_string(lp.x) +
                  "---ScrollView.content.rect== " + std::to_string(content->rect().x) +
                  "---count rect ==" + std::to_string(e));
        return lp.x - e > intensity;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// CreatListItemNoLoop

void CreatListItemNoLoop::NewItem() {
    Platform::TemplateSource* src = source.get();
    if (totalCount < 0 || !src) return;
    // Instances destroyed elsewhere go first, so that the size counts living ones and Return is
    // not handed an empty reference.
    std::erase_if(mItemList, [](const auto& r) { return !r.get(); });
    Platform::Transform* parent = itemParent.get();
    while (static_cast<int>(mItemList.size()) < totalCount) {
        Platform::GameObject* item = src->Take(parent);
        // A source that yields nothing ends the growth, and the list stays shorter than
        // totalCount.
        if (!item) break;
        if (parent && item->transform()->parent() != parent)
            item->transform()->SetParent(parent, false);
        item->SetActive(true);
        mItemList.emplace_back(item);
    }
    // Surplus goes from the back, so the items that remain keep their indexes.
    while (static_cast<int>(mItemList.size()) > totalCount) {
        src->Return(mItemList.back().get());
        mItemList.pop_back();
    }
    itemTypeStart_ = 0;
    itemTypeEnd_ = static_cast<int>(mItemList.size());
    // Runs over the kept items as well as the new ones, so the callback sees each index again on
    // every call.
    for (size_t i = 0; i < mItemList.size(); ++i) {
        Platform::GameObject* item = mItemList[i].get();
        src->NameInstance(item, static_cast<int>(i));
        item->transform()->SetSiblingIndex(static_cast<int>(i));
        if (OnCreatFunc) OnCreatFunc(item, static_cast<int>(i));
    }
}

// ---------------------------------------------------------------------------------------------
// ScrollViewPage

void ScrollViewPage::Awake() {
    sRect_ = GetComponent<Platform::ScrollRect>();
    nowindex_ = 0;
}

void ScrollViewPage::OnDisable() {
    // An empty table makes MoveToPage do nothing and lets the next ListPageValueInit build it
    // anew.
    listPageValue_.clear();
    nowindex_ = 0;
}

float ScrollViewPage::Position() const {
    const Platform::ScrollRect* s = sRect_.get();
    if (!s) return 0.0f;
    return mDirection == ScrollDirection::Horizontal ? s->horizontalNormalizedPosition()
                                                     : s->verticalNormalizedPosition();
}

void ScrollViewPage::ListPageValueInit() {
    Platform::ScrollRect* s = sRect_.get();
    Platform::RectTransform* content = s ? s->content.get() : nullptr;
    const int children = content ? content->transform()->childCount() : 0;
    // With one child per page, a table as long as the child count is still current.
    if (static_cast<int>(listPageValue_.size()) == children) return;
    listPageValue_.clear();
    // The index of the last page. Division drops a remainder, so 7 children at 2 per page make 3
    // pages and the value 2.
    pageIndex_ = static_cast<float>((pageCount != 0 ? children / pageCount : 0) - 1);
    if (content && children > 0) {
        // Page 0 is added apart from the loop, so a single page, where pageIndex_ is 0, never
        // reaches the division. Three pages give 0, 0.5 and 1.
        listPageValue_.push_back(0.0f);
        for (int i = 1; i <= static_cast<int>(pageIndex_); ++i)
            listPageValue_.push_back(static_cast<float>(i) / pageIndex_);
    }
    MoveToPage(nowindex_);  // the same page: nothing moves (a new table keeps the position)
}

void ScrollViewPage::SetScalingFactor() {
    Platform::ScrollRect* s = sRect_.get();
    Platform::RectTransform* content = s ? s->content.get() : nullptr;
    if (!content) return;
    const auto& children = content->transform()->children();
    for (size_t i = 0; i < children.size(); ++i)
        Platform::Tweens::Scale(children[i],
                                static_cast<int>(i) == nowindex_ ? glm::vec3(1.0f) : scalingFactor,
                                scalingDuration);
}

void ScrollViewPage::MoveToPage(int nIndex) {
    // A request for the current page starts no tween and sends no event.
    if (listPageValue_.empty() || nIndex == nowindex_) return;
    nIndex = std::clamp(nIndex, 0, static_cast<int>(listPageValue_.size()) - 1);
    targetPos_ = listPageValue_[static_cast<size_t>(nIndex)];
    // Must precede SetScalingFactor, which picks the child to enlarge by this value.
    nowindex_ = nIndex;
    SetScalingFactor();
    Platform::Ref<Platform::ScrollRect> rect = sRect_;
    // Starts at endDragPos, so callers record the position first or the content would jump. The
    // tween holds a reference, as it may outlive the scroll view.
    Platform::Tweens::Value(endDragPos, targetPos_, smooting, [rect](float v) {
        if (auto* s = rect.get()) s->SetHorizontalNormalizedPosition(v);
    })->SetUpdate(true);
    // Sent when the move starts, not when the tween ends, and with the clamped index.
    Framework::Core::EventManager::Instance().Distribute(kEventCardPackShowPage, nowindex_);
}

void ScrollViewPage::RecordCurrPos() {
    endDragPos = Position();
}

void ScrollViewPage::OnBeginDrag(Platform::PointerEventData&) {
    beginDragPos = Position();
}

void ScrollViewPage::OnEndDrag(Platform::PointerEventData&) {
    RecordCurrPos();
    // Shifts the release point in the drag's direction, so a short drag can already turn the page.
    // With pages at 0, 0.5 and 1 and sensitivity 0.1, a drag from 0 to 0.2 aims at 0.3 and picks
    // page 1; without the shift it would pick page 0.
    const float sen = endDragPos + (beginDragPos < endDragPos ? sensitivity : -sensitivity);
    int best = 0;
    for (size_t i = 1; i < listPageValue_.size(); ++i)
        if (std::abs(listPageValue_[i] - sen) <
            std::abs(listPageValue_[static_cast<size_t>(best)] - sen))
            best = static_cast<int>(i);
    MoveToPage(best);
}

void ScrollViewPage::ScrollToNext() {
    RecordCurrPos();
    const int pages = static_cast<int>(listPageValue_.size());
    // After the last page it starts again at the first.
    MoveToPage(nowindex_ + 1 < pages ? nowindex_ + 1 : 0);
}

void ScrollViewPage::ScrollToIndex(int index) {
    RecordCurrPos();
    // An index past the end goes to the first page, not the last; a negative one is clamped to 0
    // in MoveToPage.
    MoveToPage(index < static_cast<int>(listPageValue_.size()) ? index : 0);
}

// ---------------------------------------------------------------------------------------------
// Recycling list adapter

void RecyclingListBindingAdapter::SetTotalCount(int count) {
    // The view is held by reference, so once it is destroyed this and the other forwarding calls
    // do nothing.
    if (auto* v = view_.get()) v->SetTotalCount(count);
}
void RecyclingListBindingAdapter::RefillCells(int firstIndex) {
    if (auto* v = view_.get()) v->RefillCells(firstIndex);
}
void RecyclingListBindingAdapter::RefillCellsFromEnd() {
    if (auto* v = view_.get()) v->RefillCellsFromEnd();
}
void RecyclingListBindingAdapter::RefreshShownCells() {
    if (auto* v = view_.get()) v->RefreshCells();
}
void RecyclingListBindingAdapter::SetFillCell(FillCell fill) {
    if (auto* v = view_.get()) v->fillCell = std::move(fill);
}

}  // namespace UI
