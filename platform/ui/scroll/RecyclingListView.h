#pragma once
// A recycling list over a scroll rect: `totalCount` items laid out one after another along the
// scroll rect's axis (vertical unless it scrolls only horizontally), each from a cell template
// chosen by name. Only the items that the viewport shows have cells; a cell that scrolls out of
// view goes back to its template's pool (inactive) and is reused for the next item that comes
// into view. Every time a cell is given an item, fillCell(cell, index) runs.
//
// Layout: padding before the first item and after the last, `spacing` between items; an item's
// extent is its template's size along the axis. The content is anchored to the viewport's top
// (vertical) or left (horizontal) edge and sized to hold every item; cells stretch across it.
//
// Steady-state scrolling allocates nothing: the item offsets are computed when the count changes,
// and the cell lists and pools keep their storage.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/RectTransform.h"

namespace Platform {

class ScrollRect;

class RecyclingListView : public Component {
  public:
    using FillCell = std::function<void(GameObject* cell, int index)>;
    // The template name of an item; empty or unknown names use the first template.
    using TemplateChooser = std::function<std::string(int index)>;

    RecyclingListView() = default;
    // A copy has no cells of its own; its templates are mapped to the copied tree.
    RecyclingListView(const RecyclingListView& other);

    Ref<ScrollRect> scrollRect;  // found on the same object when not set
    float spacing = 0.0f;
    float paddingStart = 0.0f;
    float paddingEnd = 0.0f;
    FillCell fillCell;
    TemplateChooser templateForIndex;

    // Adds a cell template (kept inactive; its size along the axis is an item's extent). A second
    // template of the same name replaces the first for cells made from now on.
    void AddCellTemplate(std::string name, GameObject* templateObject);

    int totalCount() const { return count_; }
    // Sets the item count, keeps the scroll position where it is still valid, and updates the
    // cells in view (items that stay in view keep their cells without a new fill).
    void SetTotalCount(int count);
    // Scrolls so that item `index` is first in view (as far as the content allows) and fills every
    // cell in view anew.
    void RefillCells(int index = 0);
    // Scrolls to the end and fills every cell in view anew.
    void RefillCellsFromEnd();
    // Fills the cells in view again, in place.
    void RefreshCells();
    // Scrolls so that item `index` is first in view (clamped), keeping the cells still in view.
    void JumpToIndex(int index);
    // Brings the cells in line with the content's current position (the scroll rect's
    // value-changed event calls it).
    void UpdateCells();

    // The first and last item with a cell, or -1 without any.
    int firstShownIndex() const { return active_.empty() ? -1 : active_.front().index; }
    int lastShownIndex() const { return active_.empty() ? -1 : active_.back().index; }
    int activeCellCount() const { return static_cast<int>(active_.size()); }
    // Cells made so far (in view and pooled).
    int createdCellCount() const { return created_; }
    // The cell of an item in view, or null.
    GameObject* CellAt(int index) const;
    // Offset of an item's leading edge from the content's leading edge.
    float ItemOffset(int index) const;

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

  private:
    static constexpr size_t kSpareCells = 2;
    struct Template {
        std::string name;
        Ref<GameObject> object;
        float extent = 0.0f;
        std::vector<Ref<GameObject>> pool;
        // Cells out of view that are still active, reused first: those that left during the
        // current update, and up to kSpareCells parked far outside the content afterwards, so
        // that a steady scroll (where the count in view changes by one now and then) moves cells
        // without switching them off and on (each switch costs the engine allocations).
        std::vector<Ref<GameObject>> released;
    };
    struct Cell {
        int index = 0;
        int templateIndex = 0;
        Ref<GameObject> object;
    };

    bool verticalAxis() const;
    RectTransform* contentRect() const;
    float viewExtent() const;
    // Current scroll offset: how far the content's leading edge lies before the view's.
    float scrollOffset() const;
    void SetScrollOffset(float offset);
    void RebuildOffsets();
    void VisibleRange(int& first, int& last) const;
    void Recycle(Cell& cell);
    void Release(Cell& cell);
    void DeactivateReleased(size_t keepSpare);
    Cell MakeCell(int index);
    void PlaceCell(const Cell& cell);
    void RecycleAll();
    void Bind();

    std::vector<Template> templates_;
    std::vector<std::uint16_t> itemTemplate_;
    std::vector<float> offsets_;  // count + 1 leading edges; the last is the end of the last item
    std::vector<Cell> active_;    // in index order, contiguous
    std::vector<Cell> scratch_;
    int count_ = 0;
    int created_ = 0;
    ListenerToken listener_ = 0;
    Ref<ScrollRect> bound_;
};

// Hands out instances of one template, takes them back (kept inactive under its own object for
// reuse) and names them: baseName followed by an index.
class TemplateSource : public Component {
  public:
    TemplateSource() = default;
    TemplateSource(const TemplateSource& other)
        : Component(other), templateObject(other.templateObject), baseName(other.baseName) {}

    Ref<GameObject> templateObject;
    // The instances' base name; the template's name when empty.
    std::string baseName;

    // An active instance under `parent` (the source's object when null), reused when one is idle.
    GameObject* Take(Transform* parent = nullptr);
    // Takes an instance back: inactive, under the source's object. Null and foreign objects (not
    // made by this source) are ignored with a warning for the latter.
    void Return(GameObject* instance);
    void NameInstance(GameObject* instance, int index) const;
    std::string instanceBaseName() const;
    int idleCount() const { return static_cast<int>(idle_.size()); }

  protected:
    void OnCloned(const CloneMap& map) override { templateObject = map.Map(templateObject); }

  private:
    std::vector<Ref<GameObject>> idle_;
    std::vector<Ref<GameObject>> made_;
};

}  // namespace Platform
