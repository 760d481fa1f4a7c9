// Bound lists under repeated announcements: a recycling list of 20 shown cells, each bound to its
// item, and 10,000 announcements of the list-valued property (each one rebinds the list and
// refreshes the shown cells). Goal: a flat cost per announcement, the last thousand no slower
// than 1.2 times the first (counters "first_1000_ns", "last_1000_ns", "last/first"): the list's
// change handler keeps one entry per data source however often the list is rebound.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shell/ui/viewmodel/BindingComponents.h"
#include "shell/ui/viewmodel/ListBinding.h"
#include "shell/ui/viewmodel/ListModels_testutil.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Bench {

using namespace Framework::Core;

// The list-binding tests' models: named items in an observable list held by a view model.
using ListTest::ItemList;
using ListTest::NamedItem;

class RowCell : public Platform::Component {
  public:
    std::string text;
};
CLIENT_CLASS(RowCell, "Bench.RowCell", void) {
    c.Property("text", &RowCell::text);
}

class RowsView : public ViewController {};
CLIENT_CLASS(RowsView, "Bench.RowsView", ViewController) {}

// A list widget that shows every item in its own cell, reusing the cells.
class AllShownList : public Platform::Component, public IBindableListView {
  public:
    int total = 0;
    std::vector<Platform::GameObject*> cells;
    FillCell fill;

    int totalCount() const override { return total; }
    void SetTotalCount(int count) override { total = count; }
    void RefillCells(int) override { Show(); }
    void RefillCellsFromEnd() override { Show(); }
    void RefreshShownCells() override { Show(); }
    int firstShownIndex() const override { return 0; }
    int lastShownIndex() const override { return total - 1; }
    void SetFillCell(FillCell f) override { fill = std::move(f); }

  private:
    void Show() {
        while (static_cast<int>(cells.size()) < total) {
            auto* go = Platform::GameObject::Create("cell");
            go->transform()->SetParent(transform());
            go->AddComponent<RowCell>();
            auto* b = go->AddComponent<MemberBindingOneWay>();
            b->IsListTemplate = true;
            b->ViewPath = "Bench.RowCell/text : String";
            b->ViewModelPath = "ListTemplate@ListTest.NamedItem/Name : String";
            cells.push_back(go);
        }
        for (int i = 0; i < total; ++i)
            if (fill) fill(cells[static_cast<size_t>(i)], i);
    }
};

void BM_AnnouncementsOfABoundList(benchmark::State& state) {
    constexpr int kCells = 20, kAnnouncements = 10000, kBlock = 1000;
    Platform::Engine engine;
    ViewModelManager::Instance().Initialize();
    auto bag = ViewModelManager::Instance().GetViewModel<ItemList>();
    for (int i = 0; i < kCells; ++i) {
        auto item = std::make_shared<NamedItem>();
        item->setName("row" + std::to_string(i));
        bag->items->Add(item);
    }
    auto* root = Platform::GameObject::Create("RowsPanel");
    auto* container = root->AddComponent<ViewControllerContainer>();
    auto* listGo = Platform::GameObject::Create("List");
    listGo->transform()->SetParent(root->transform());
    listGo->AddComponent<AllShownList>();
    listGo->AddComponent<ViewModelDataSourceList>()->ViewModelPath =
        "ListTest.ItemList/Items : Object";
    RowsView controller;
    controller.DataBindingConnect(container);

    std::vector<double> blockNs;
    for (auto _ : state) {
        blockNs.clear();
        for (int done = 0; done < kAnnouncements; done += kBlock) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBlock; ++i) bag->Replace(bag->items);  // the same list again
            const std::chrono::duration<double, std::nano> spent =
                std::chrono::steady_clock::now() - start;
            blockNs.push_back(spent.count() / kBlock);
        }
    }
    controller.DataBindingDisconnect(container);
    Platform::DestroyImmediate(root);
    ViewModelManager::Instance().ClearAllViewModels();

    const double first = blockNs.front(), last = blockNs.back();
    state.counters["first_1000_ns"] = first;
    state.counters["last_1000_ns"] = last;
    state.counters["last/first"] = last / first;
    std::printf("per announcement (ns), by thousand:");
    for (double ns : blockNs) std::printf(" %.0f", ns);
    std::printf("\n");
}
BENCHMARK(BM_AnnouncementsOfABoundList)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace Bench

BENCHMARK_MAIN();
