#pragma once
// Components that fill or drive scroll views:
//   ScrollViewFiller    a recycling list of equal cells: only the cells the viewport shows exist,
//                       placed by index, each handed its data item;
//   CreatListItemNoLoop a non-recycling list: exactly the wanted number of instances of one
//                       template, named and ordered;
//   ScrollViewPage      a paged carousel: snaps to the nearest page after a drag, scales the
//                       current page up, and announces it on the event bus (20008).
#include <any>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/scroll/RecyclingListView.h"
#include "shell/ui/viewmodel/ListBinding.h"

namespace UI {

// A cell of a ScrollViewFiller; (empty, -1) when the cell is recycled.
class IScrollViewFillItem {
  public:
    virtual ~IScrollViewFillItem() = default;
    virtual void SetFillParam(const std::any& p, int idx) = 0;
};

class ScrollViewFiller : public Platform::Component {
  public:
    Platform::Ref<Platform::ScrollRect> ScrollView;
    float CellSize = 100.0f;
    float CellSpace = 0.0f;
    float BorderSpace = 0.0f;
    glm::vec2 Offset{0.0f};
    std::vector<std::any> ItemsParams;
    Platform::Ref<Platform::GameObject> Template;

    void RefreshItems();
    void DelayRefreshItems();
    void ForceShowItems();
    void ClearFreeItem();
    [[nodiscard]] int CurShowItemCount() const;
    void SkipToIndex(int index);
    void WidthSkipToIndex(int index);
    void WidthMoveToIndex(int index, float moverate);
    void WidthMoveToIndex2(int index, float moverate);
    [[nodiscard]] bool IsMoveToEnd(float intensity) const;

    struct Cell {
        Platform::Ref<Platform::GameObject> go;
        IScrollViewFillItem* item = nullptr;
    };
    const std::vector<Cell>& ActiveItems() const { return activeItems_; }
    int startIdx() const { return startIdx_; }
    size_t freeCount() const { return freeItems_.size(); }

  protected:
    void Awake() override;
    void Start() override { DelayRefreshItems(); }

  private:
    float step() const { return CellSize + CellSpace; }
    bool horizontal() const;
    Cell MakeCell(int index);
    void Recycle(Cell& cell);
    void Fill(const Cell& cell, int index) const;

    std::vector<Cell> activeItems_;
    std::vector<Cell> freeItems_;
    int startIdx_ = 0;
};

// Exactly `totalCount` instances of a template, from a template source.
class CreatListItemNoLoop : public Platform::Component,
                            public Framework::Core::IBindableNoLoopList {
  public:
    Platform::Ref<Platform::TemplateSource> source;
    Platform::Ref<Platform::Transform> itemParent;  // the source's parent object when empty
    int totalCount = 0;
    std::function<void(Platform::GameObject* item, int index)> OnCreatFunc;

    void NewItem() override;
    const std::vector<Platform::Ref<Platform::GameObject>>& ItemList() const { return mItemList; }
    int ItemTypeStart() const { return itemTypeStart_; }
    int ItemTypeEnd() const { return itemTypeEnd_; }

    void SetTotalCount(int count) override { totalCount = count; }
    void SetCreateItem(CreateItem create) override { OnCreatFunc = std::move(create); }

  private:
    std::vector<Platform::Ref<Platform::GameObject>> mItemList;
    int itemTypeStart_ = 0;
    int itemTypeEnd_ = 0;
};

enum class ScrollDirection { Vertical = 0, Horizontal = 1 };

class ScrollViewPage : public Platform::Component,
                       public Platform::IBeginDragHandler,
                       public Platform::IDragHandler,
                       public Platform::IEndDragHandler {
  public:
    static constexpr int kEventCardPackShowPage = 20008;

    ScrollDirection mDirection = ScrollDirection::Vertical;
    int pageCount = 1;
    float smooting = 0.2f;
    float sensitivity = 0.0f;
    glm::vec3 scalingFactor{1.0f};
    float scalingDuration = 0.1f;

    void ListPageValueInit();
    void MoveToPage(int nIndex);
    void ScrollToNext();
    void ScrollToIndex(int index);
    void RecordCurrPos();
    void SetScalingFactor();
    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData&) override {}
    void OnEndDrag(Platform::PointerEventData& eventData) override;

    int nowindex() const { return nowindex_; }
    const std::vector<float>& listPageValue() const { return listPageValue_; }
    float endDragPos = 0.0f;
    float beginDragPos = 0.0f;

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    float Position() const;

    Platform::Ref<Platform::ScrollRect> sRect_;
    std::vector<float> listPageValue_;
    float pageIndex_ = 0.0f;
    float targetPos_ = 0.0f;
    int nowindex_ = 0;
};

// A recycling list view as the list binding drives it.
class RecyclingListBindingAdapter : public Framework::Core::IBindableListView {
  public:
    explicit RecyclingListBindingAdapter(Platform::RecyclingListView* view) : view_(view) {}
    int totalCount() const override { return view_ ? view_->totalCount() : 0; }
    void SetTotalCount(int count) override;
    void RefillCells(int firstIndex) override;
    void RefillCellsFromEnd() override;
    void RefreshShownCells() override;
    int firstShownIndex() const override { return view_ ? view_->firstShownIndex() : -1; }
    int lastShownIndex() const override { return view_ ? view_->lastShownIndex() : -1; }
    void SetFillCell(FillCell fill) override;

  private:
    Platform::Ref<Platform::RecyclingListView> view_;
};

}  // namespace UI
