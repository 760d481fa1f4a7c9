// View-model binding: the time to bind a panel of 200 member bindings (resolution of every text
// path through the class registry, first sync, watcher chained), and the time one property change
// takes per bound widget when 100 widgets watch it, with heap allocations counted per change.
// Goals: a panel bound in under 1 ms, a change under 100 ns per bound widget, no allocation.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/common/CountingNew.h"
#include "bench/common/TakingTurns.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shell/ui/viewmodel/BindingComponents.h"
#include "shell/ui/viewmodel/ViewController.h"

using Bench::g_allocations;  // every operator new of the program, counted

namespace Bench {

using namespace Framework::Core;

class CounterModel : public ViewModel {
  public:
    int count() const { return count_; }
    void setCount(int v) {
        count_ = v;
        PropChanged("Count");
    }
    int other() const { return other_; }
    void setOther(int v) {
        other_ = v;
        PropChanged("Other");
    }

  private:
    int count_ = 0;
    int other_ = 0;
};
CLIENT_CLASS(CounterModel, "Bench.CounterModel", ViewModel) {
    c.Property("Count", &CounterModel::count, &CounterModel::setCount);
    c.Property("Other", &CounterModel::other, &CounterModel::setOther);
}

class Label : public Platform::Component {
  public:
    int value = 0;
    std::string text;
};
CLIENT_CLASS(Label, "Bench.Label", void) {
    c.Property("value", &Label::value);
    c.Property("text", &Label::text);
}

class BenchView : public ViewController {};
CLIENT_CLASS(BenchView, "Bench.BenchView", ViewController) {}

// A panel of `bindings` labels; the first `watching` watch Count, the rest watch Other.
struct Panel {
    Platform::GameObject* root = nullptr;
    ViewControllerContainer* container = nullptr;
    std::unique_ptr<ViewController> view;

    Panel(int bindings, int watching, bool converted = false) {
        root = Platform::GameObject::Create("Panel");
        container = root->AddComponent<ViewControllerContainer>();
        auto* source = root->AddComponent<ViewModelDataSource>();
        source->ViewModelPath = "Bench.CounterModel";
        container->ViewModels.push_back(source);
        for (int i = 0; i < bindings; ++i) {
            auto* go = Platform::GameObject::Create("Cell");
            go->transform()->SetParent(root->transform());
            go->AddComponent<Label>();
            auto* b = go->AddComponent<MemberBindingOneWay>();
            b->ViewPath = converted ? "Bench.Label/text : String" : "Bench.Label/value : Int32";
            b->IsDataConvert = converted;
            b->DataConverterMethodPath = "Framework.Core.DataConvertor/IntToLvString";
            b->ViewModelPath = i < watching ? "Bench.CounterModel/Count : Int32"
                                            : "Bench.CounterModel/Other : Int32";
        }
    }
    ~Panel() { Platform::DestroyImmediate(root); }
    void Bind() {
        view = std::make_unique<BenchView>();
        view->BindingViewModels(container);
        view->DataBindingConnect(container);
    }
    void Unbind() {
        view->DataBindingDisconnect(container);
        view.reset();
    }
};

void BM_BindPanelOf200(benchmark::State& state) {
    Platform::Engine engine;
    ViewModelManager::Instance().Initialize();
    Panel panel(200, 100);
    for (auto _ : state) {
        panel.Bind();
        state.PauseTiming();
        panel.Unbind();
        state.ResumeTiming();
    }
    state.counters["us_per_panel"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BindPanelOf200)->Unit(benchmark::kMicrosecond);

// range(0): 0 binds int to int; 1 converts through IntToLvString into a text.
void BM_ChangeSeenBy100(benchmark::State& state) {
    Platform::Engine engine;
    ViewModelManager::Instance().Initialize();
    Panel panel(200, 100, state.range(0) == 1);
    panel.Bind();
    auto vm = ViewModelManager::Instance().GetViewModel<CounterModel>();
    int v = 0;
    vm->setCount(++v);  // warm
    const size_t before = g_allocations.load();
    for (auto _ : state) vm->setCount(++v);
    const double allocs = static_cast<double>(g_allocations.load() - before) /
                          static_cast<double>(state.iterations());
    state.counters["allocs_per_change"] = allocs;
    state.counters["ns_per_widget"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 100,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    panel.Unbind();
}
BENCHMARK(BM_ChangeSeenBy100)->Arg(0)->Arg(1);

// The typed update against the boxed one it replaces, taking turns over the same 100 converted
// bindings (IntToLvString into a text), so that drift of the core's speed cancels.
void BM_TypedAgainstBoxedUpdate(benchmark::State& state) {
    Platform::Engine engine;
    ViewModelManager::Instance().Initialize();
    Panel panel(100, 100, true);
    panel.Bind();
    auto bindings = CollectOwnBelow<MemberBindingAbstract>(*panel.container);
    TakingTurns turns(2);
    size_t allocsTyped = 0, allocsBoxed = 0;
    for (auto _ : state) {
        size_t a = g_allocations.load();
        turns.Time(0, 100, [&] {
            for (auto* b : bindings) b->SyncFromViewModel();
        });
        size_t m = g_allocations.load();
        turns.Time(1, 100, [&] {
            for (auto* b : bindings) b->ViewProp->SetValue(b->ViewModelProp->GetValue());
        });
        allocsTyped += m - a;
        allocsBoxed += g_allocations.load() - m;
    }
    const double n = static_cast<double>(state.iterations()) * 100;
    state.counters["typed_ns"] = turns.Median(0);
    state.counters["boxed_ns"] = turns.Median(1);
    state.counters["typed_allocs"] = static_cast<double>(allocsTyped) / n;
    state.counters["boxed_allocs"] = static_cast<double>(allocsBoxed) / n;
    state.counters["gain_%"] = 100.0 * (1.0 - turns.Median(0) / turns.Median(1));
    panel.Unbind();
}
BENCHMARK(BM_TypedAgainstBoxedUpdate);

}  // namespace Bench

BENCHMARK_MAIN();
