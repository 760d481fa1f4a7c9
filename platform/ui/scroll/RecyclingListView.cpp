/*
 * Shows a long list with a handful of cells and, separately, lends out instances of a template.
 * For the list, SetTotalCount() computes each item's template and offset and sizes the content;
 * after that every scroll event, jump or refill ends in UpdateCells(), which finds the visible
 * range by binary search and moves cells from items that left the view to items that entered it.
 * Cells pass from active_ to a template's released list, then to its pool, and back through
 * MakeCell(). Templates have to be added before the count is set, because offsets are computed
 * only there. TemplateSource is independent of the list and keeps its own idle instances.
 */
#include "platform/ui/scroll/RecyclingListView.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/ui/controls/ScrollRect.h"

namespace Platform {

// The item count, cells and listener are not copied: the copy is empty until SetTotalCount() is
// called on it, and it registers its own listener on its first Bind(). fillCell and
// templateForIndex are copied with whatever they captured.
RecyclingListView::RecyclingListView(const RecyclingListView& other)
    : Component(other),
      scrollRect(other.scrollRect),
      spacing(other.spacing),
      paddingStart(other.paddingStart),
      paddingEnd(other.paddingEnd),
      fillCell(other.fillCell),
      templateForIndex(other.templateForIndex) {
    // The extent is carried over, so the copy need not measure the template again. The pools stay
    // empty because their objects belong to the source list.
    for (const auto& t : other.templates_)
        templates_.push_back(Template{t.name, t.object, t.extent, {}, {}});
}

void RecyclingListView::OnCloned(const CloneMap& map) {
    scrollRect = map.Map(scrollRect);
    for (auto& t : templates_) t.object = map.Map(t.object);
}

void RecyclingListView::Awake() {
    Bind();
}

// The listener captures this, so it must not outlive the component. It is removed from bound_,
// where it was registered, since scrollRect is public and may have been reassigned since.
void RecyclingListView::OnDestroy() {
    if (ScrollRect* sr = bound_.get()) sr->onValueChanged.Remove(listener_);
}

// Cheap to repeat, so the public methods call it first and a scrollRect assigned at run time is
// picked up on the next call. When the scroll rect changes, the listener moves from the old one to
// the new one.
void RecyclingListView::Bind() {
    if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
    if (bound_ == scrollRect) return;
    if (ScrollRect* old = bound_.get()) old->onValueChanged.Remove(listener_);
    bound_ = scrollRect;
    listener_ = 0;
    ScrollRect* sr = scrollRect.get();
    if (!sr) return;
    listener_ = sr->onValueChanged.Add([this](glm::vec2) { UpdateCells(); });
    // Pins the content to the leading edge and stretches it across the other axis, so that its
    // anchored position is 0 at the start of the list and scrollOffset() can read it directly. The
    // size along the axis is kept here; RebuildOffsets() sets it.
    if (RectTransform* c = contentRect()) {
        if (verticalAxis()) {
            c->SetAnchorMin({0.0f, 1.0f});
            c->SetAnchorMax({1.0f, 1.0f});
            c->SetPivot({0.5f, 1.0f});
            c->SetSizeDelta({0.0f, c->sizeDelta().y});
        } else {
            c->SetAnchorMin({0.0f, 0.0f});
            c->SetAnchorMax({0.0f, 1.0f});
            c->SetPivot({0.0f, 0.5f});
            c->SetSizeDelta({c->sizeDelta().x, 0.0f});
        }
    }
}

// Horizontal needs a scroll rect that scrolls horizontally and not vertically. With both
// directions on, both off, or no scroll rect, the list is vertical.
bool RecyclingListView::verticalAxis() const {
    const ScrollRect* sr = scrollRect.get();
    return !(sr && sr->horizontal && !sr->vertical);
}

RectTransform* RecyclingListView::contentRect() const {
    const ScrollRect* sr = scrollRect.get();
    return sr ? sr->content.get() : nullptr;
}

float RecyclingListView::viewExtent() const {
    const ScrollRect* sr = scrollRect.get();
    const RectTransform* view = sr ? sr->viewRect() : nullptr;
    if (!view) return 0.0f;
    return verticalAxis() ? view->rect().height : view->rect().width;
}

float RecyclingListView::scrollOffset() const {
    const RectTransform* c = contentRect();
    if (!c) return 0.0f;
    // Scrolling forward moves the content up (+y) in a vertical list but left (-x) in a horizontal
    // one, hence the sign; both give an offset that grows towards the end of the list.
    return verticalAxis() ? c->anchoredPosition().y : -c->anchoredPosition().x;
}

void RecyclingListView::SetScrollOffset(float offset) {
    RectTransform* c = contentRect();
    if (!c) return;
    glm::vec2 p = c->anchoredPosition();
    if (verticalAxis())
        p.y = offset;
    else
        p.x = -offset;
    c->SetAnchoredPosition(p);
    // Movement still running would otherwise carry the content away from the position just set.
    // SetTotalCount() comes through here too, so it also stops a scroll in progress.
    if (ScrollRect* sr = scrollRect.get()) sr->StopMovement();
}

void RecyclingListView::AddCellTemplate(std::string name, GameObject* templateObject) {
    if (!templateObject || !templateObject->rectTransform()) {
        Debug::LogError("RecyclingListView: cell template " + name + " needs a rect transform");
        return;
    }
    templateObject->SetActive(false);
    // The axis depends on the scroll rect, so it has to be bound before choosing height or width.
    // The extent is measured once here; resizing the template later has no effect on the layout.
    Bind();
    const Rect r = templateObject->rectTransform()->rect();
    const float extent = verticalAxis() ? r.height : r.width;
    for (auto& t : templates_) {
        // Replaced in place: cells refer to templates by index, so entries must keep their
        // positions.
        if (t.name == name) {
            t.object = templateObject;
            t.extent = extent;
            return;
        }
    }
    templates_.push_back(Template{std::move(name), templateObject, extent, {}, {}});
}

void RecyclingListView::RebuildOffsets() {
    // Items start on template 0, and a name that matches nothing leaves it that way. With a single
    // template the chooser isn't called at all.
    itemTemplate_.assign(static_cast<size_t>(count_), 0);
    offsets_.assign(static_cast<size_t>(count_) + 1, 0.0f);
    if (templateForIndex && templates_.size() > 1) {
        for (int i = 0; i < count_; ++i) {
            const std::string name = templateForIndex(i);
            for (size_t t = 0; t < templates_.size(); ++t)
                if (templates_[t].name == name)
                    itemTemplate_[static_cast<size_t>(i)] = static_cast<std::uint16_t>(t);
        }
    }
    // With padding 10, spacing 5 and three items of extent 100 the offsets are 10, 115 and 220,
    // and the extra last entry is 320, the end of the last item without spacing after it. With no
    // items the only entry is the start padding.
    float at = paddingStart;
    for (int i = 0; i < count_; ++i) {
        offsets_[static_cast<size_t>(i)] = at;
        at += templates_.empty() ? 0.0f : templates_[itemTemplate_[static_cast<size_t>(i)]].extent;
        if (i + 1 < count_) at += spacing;
    }
    offsets_[static_cast<size_t>(count_)] = at;
    if (RectTransform* c = contentRect()) {
        const float total = at + paddingEnd;
        glm::vec2 size = c->sizeDelta();
        (verticalAxis() ? size.y : size.x) = total;
        c->SetSizeDelta(size);
    }
}

float RecyclingListView::ItemOffset(int index) const {
    if (index < 0 || index >= count_) return 0.0f;
    return offsets_[static_cast<size_t>(index)];
}

// Gives an inclusive range, empty when first > last. With offsets 10, 115, 220 and extent 100, a
// view from 110 to 210 finds item 0 as the last one starting at or before 110; it ends exactly at
// 110, so first moves to 1. The last item starting before 210 is also 1. A view lying wholly in
// spacing or padding gives an empty range. The binary searches rely on ascending offsets.
void RecyclingListView::VisibleRange(int& first, int& last) const {
    first = 0;
    last = -1;
    if (count_ == 0 || templates_.empty()) return;
    const float start = scrollOffset();
    const float end = start + viewExtent();
    const auto begin = offsets_.begin();
    // Leaves out the extra end entry, so the searches see only the starts of items.
    const auto stop = offsets_.begin() + count_;
    // Items whose span [offset, offset + extent) meets [start, end).
    int f = static_cast<int>(std::upper_bound(begin, stop, start) - begin) - 1;
    f = std::max(f, 0);
    const auto extentOf = [&](int i) {
        return templates_[itemTemplate_[static_cast<size_t>(i)]].extent;
    };
    if (offsets_[static_cast<size_t>(f)] + extentOf(f) <= start) ++f;
    const int l = static_cast<int>(std::lower_bound(begin, stop, end) - begin) - 1;
    first = f;
    last = std::min(l, count_ - 1);
}

// Needs offsets_ to cover cell.index, so after a count change cells past the end must be dropped
// before this runs. It anchors the cell to the content's leading edge in the same way as the
// content to the viewport, which makes the offset the position directly.
void RecyclingListView::PlaceCell(const Cell& cell) {
    RectTransform* rt = cell.object ? cell.object->rectTransform() : nullptr;
    if (!rt) return;
    const float extent = templates_[static_cast<size_t>(cell.templateIndex)].extent;
    const float at = offsets_[static_cast<size_t>(cell.index)];
    if (verticalAxis()) {
        rt->SetAnchorMin({0.0f, 1.0f});
        rt->SetAnchorMax({1.0f, 1.0f});
        rt->SetPivot({0.5f, 1.0f});
        rt->SetSizeDelta({0.0f, extent});
        rt->SetAnchoredPosition({0.0f, -at});
    } else {
        rt->SetAnchorMin({0.0f, 0.0f});
        rt->SetAnchorMax({0.0f, 1.0f});
        rt->SetPivot({0.0f, 0.5f});
        rt->SetSizeDelta({extent, 0.0f});
        rt->SetAnchoredPosition({at, 0.0f});
    }
}

RecyclingListView::Cell RecyclingListView::MakeCell(int index) {
    Cell cell;
    cell.index = index;
    cell.templateIndex = itemTemplate_[static_cast<size_t>(index)];
    Template& t = templates_[static_cast<size_t>(cell.templateIndex)];
    bool active = false;
    // Released cells come first because they are still active and cost no activation. References
    // whose object was destroyed meanwhile are popped and the loop goes on to the next.
    while (!t.released.empty() && !cell.object) {
        cell.object = t.released.back();
        t.released.pop_back();
        active = true;
    }
    while (!t.pool.empty() && !cell.object) {
        cell.object = t.pool.back();
        t.pool.pop_back();
    }
    if (!cell.object) {
        RectTransform* c = contentRect();
        cell.object = Instantiate(t.object.get(), c, false);
        if (cell.object) {
            cell.object->SetName(t.name);
            ++created_;
        }
    }
    // If instantiation failed, the cell keeps its index but has no object. It still takes its
    // place in active_, which keeps the run contiguous, and the other methods check for the
    // missing object.
    if (!cell.object) return cell;
    PlaceCell(cell);
    if (!active) cell.object->SetActive(true);
    // Runs after the cell is placed. A new cell is not in active_ yet at this point, so
    // CellAt(index) called from the callback returns null.
    if (fillCell) fillCell(cell.object.get(), index);
    return cell;
}

void RecyclingListView::Recycle(Cell& cell) {
    if (GameObject* go = cell.object.get()) {
        go->SetActive(false);
        templates_[static_cast<size_t>(cell.templateIndex)].pool.push_back(cell.object);
    }
    // SetTotalCount() recognises recycled cells by the empty reference.
    cell.object.reset();
}

// Unlike Recycle(), leaves the object active, so that MakeCell() can reuse it within the same
// update without switching it off and on. DeactivateReleased() deals with what is left over.
void RecyclingListView::Release(Cell& cell) {
    if (cell.object)
        templates_[static_cast<size_t>(cell.templateIndex)].released.push_back(cell.object);
    cell.object.reset();
}

void RecyclingListView::DeactivateReleased(size_t keepSpare) {
    const glm::vec2 parked = verticalAxis() ? glm::vec2(0.0f, 1e6f) : glm::vec2(-1e6f, 0.0f);
    for (auto& t : templates_) {
        // Destroyed objects have to go first, since the loops below dereference each entry.
        std::erase_if(t.released, [](const Ref<GameObject>& r) { return !r; });
        while (t.released.size() > keepSpare) {
            t.released.back()->SetActive(false);
            t.pool.push_back(t.released.back());
            t.released.pop_back();
        }
        // Spares remain active and would show at their old place, so they are moved far off the
        // content's leading edge. Those already parked are skipped to avoid a needless transform
        // change.
        for (auto& go : t.released)
            if (RectTransform* rt = go->rectTransform(); rt && rt->anchoredPosition() != parked)
                rt->SetAnchoredPosition(parked);
    }
}

void RecyclingListView::RecycleAll() {
    for (auto& cell : active_) Recycle(cell);
    active_.clear();
    // Zero spares: cells released by earlier updates are switched off as well, not only those in
    // view.
    DeactivateReleased(0);
}

void RecyclingListView::UpdateCells() {
    Bind();
    if (!contentRect()) return;
    int first = 0, last = -1;
    VisibleRange(first, last);
    if (first > last) {
        RecycleAll();
        return;
    }
    // Cells out of view go back to their pools; the rest stay contiguous.
    size_t keepFrom = 0, keepTo = active_.size();
    while (keepFrom < keepTo && active_[keepFrom].index < first) Release(active_[keepFrom++]);
    while (keepTo > keepFrom && active_[keepTo - 1].index > last) Release(active_[--keepTo]);
    // The new list is built in scratch_: new cells before the kept run, the kept run, new cells
    // after it. With cells 3..7 and a new range 5..9, cells 3 and 4 were released above, 5..7 are
    // moved over without a fill, and 8 and 9 take the objects of 4 and 3, the last released being
    // reused first.
    scratch_.clear();
    if (keepFrom == keepTo) {
        for (int i = first; i <= last; ++i) scratch_.push_back(MakeCell(i));
    } else {
        for (int i = first; i < active_[keepFrom].index; ++i) scratch_.push_back(MakeCell(i));
        for (size_t k = keepFrom; k < keepTo; ++k) scratch_.push_back(std::move(active_[k]));
        for (int i = scratch_.back().index + 1; i <= last; ++i) scratch_.push_back(MakeCell(i));
    }
    // Swapping instead of assigning keeps the storage of both vectors for the next update.
    active_.swap(scratch_);
    scratch_.clear();
    // Must come after the new cells are made; earlier it would switch off objects that MakeCell()
    // is about to reuse.
    DeactivateReleased(kSpareCells);
}

void RecyclingListView::SetTotalCount(int count) {
    Bind();
    count_ = std::max(0, count);
    // Has to precede the loop below, which compares each cell's template with the newly chosen
    // one.
    RebuildOffsets();
    // Cells of items that are gone, or whose template changed, are recycled.
    for (auto& cell : active_)
        if (cell.index >= count_ ||
            cell.templateIndex != itemTemplate_[static_cast<size_t>(cell.index)])
            Recycle(cell);
    std::erase_if(active_, [](const Cell& c) { return !c.object; });
    // Keep the remaining run contiguous: anything after a gap is refilled.
    for (size_t i = 1; i < active_.size(); ++i) {
        // UpdateCells() adds cells only before and after the kept run, so a hole inside it would
        // never be filled. If items 2..5 are shown and the template of 3 changed, only 2 is kept,
        // and 3..5 are made and filled again.
        if (active_[i].index != active_[i - 1].index + 1) {
            for (size_t k = i; k < active_.size(); ++k) Recycle(active_[k]);
            active_.resize(i);
            break;
        }
    }
    // The furthest offset that still fills the view: content length 330 with a view of 200 gives
    // 130. Content shorter than the view gives 0.
    const float maxOffset = std::max(0.0f, offsets_.back() + paddingEnd - viewExtent());
    SetScrollOffset(std::clamp(scrollOffset(), 0.0f, maxOffset));
    // Items may have moved, for example through a changed spacing or template, and UpdateCells()
    // doesn't reposition the cells it keeps.
    for (const auto& cell : active_) PlaceCell(cell);
    UpdateCells();
}

void RecyclingListView::JumpToIndex(int index) {
    Bind();
    if (count_ == 0) return;
    index = std::clamp(index, 0, count_ - 1);
    const float maxOffset = std::max(0.0f, offsets_.back() + paddingEnd - viewExtent());
    // The item's own leading edge is aligned with the view's, so jumping to index 0 scrolls past
    // the start padding if the content is long enough.
    SetScrollOffset(std::min(offsets_[static_cast<size_t>(index)], maxOffset));
    UpdateCells();
}

void RecyclingListView::RefillCells(int index) {
    Bind();
    // With no cells left to keep, the update that follows has to make each cell through
    // MakeCell(), which is what runs fillCell for all of them.
    RecycleAll();
    if (count_ == 0) return;
    JumpToIndex(index);
}

void RecyclingListView::RefillCellsFromEnd() {
    Bind();
    RecycleAll();
    if (count_ == 0) return;
    SetScrollOffset(std::max(0.0f, offsets_.back() + paddingEnd - viewExtent()));
    UpdateCells();
}

void RecyclingListView::RefreshCells() {
    // Iterates over active_ directly, so the callback must not call methods that change the list
    // of cells.
    if (!fillCell) return;
    for (const auto& cell : active_)
        if (cell.object) fillCell(cell.object.get(), cell.index);
}

GameObject* RecyclingListView::CellAt(int index) const {
    for (const auto& cell : active_)
        if (cell.index == index) return cell.object.get();
    return nullptr;
}

// ---- TemplateSource ----------------------------------------------------------------------------

std::string TemplateSource::instanceBaseName() const {
    if (!baseName.empty()) return baseName;
    return templateObject ? templateObject->name() : std::string();
}

// Reuses the most recently returned instance first. A reused instance gets only its parent and
// active state set; its name and content are as the last user left them.
GameObject* TemplateSource::Take(Transform* parent) {
    Transform* under = parent ? parent : transform();
    while (!idle_.empty()) {
        Ref<GameObject> go = idle_.back();
        idle_.pop_back();
        if (!go) continue;
        if (go->transform()->parent() != under) go->transform()->SetParent(under, false);
        go->SetActive(true);
        return go.get();
    }
    if (!templateObject) {
        Debug::LogError("TemplateSource " + name() + " has no template");
        return nullptr;
    }
    GameObject* go = Instantiate(templateObject.get(), under, false);
    if (!go) return nullptr;
    // Destroyed instances are dropped before a new one is recorded, so made_ doesn't keep growing
    // when instances are destroyed instead of returned.
    std::erase_if(made_, [](const Ref<GameObject>& r) { return !r; });
    made_.emplace_back(go);
    go->SetActive(true);
    return go;
}

void TemplateSource::Return(GameObject* instance) {
    if (!instance) return;
    if (std::find(made_.begin(), made_.end(), Ref<GameObject>(instance)) == made_.end()) {
        Debug::LogWarning("TemplateSource " + name() + " was given " + instance->name() +
                          ", which it did not make");
        return;
    }
    // A second return of the same instance is ignored without a warning; two entries in idle_
    // would hand one object to two callers.
    if (std::find(idle_.begin(), idle_.end(), Ref<GameObject>(instance)) != idle_.end()) return;
    instance->SetActive(false);
    instance->transform()->SetParent(transform(), false);
    idle_.emplace_back(instance);
}

void TemplateSource::NameInstance(GameObject* instance, int index) const {
    // Base name "Item" and index 3 give "Item3".
    if (instance) instance->SetName(instanceBaseName() + std::to_string(index));
}

}  // namespace Platform
