// User interface benchmarks. A window of 500 widgets (a column of rows, each a horizontal group
// of texts and images, plus a grid footer) under one overlay canvas.
//  - LayoutFromScratch: a newly built window laid out in full (every group and every text
//    measured for the first time; the font's glyph cache is warm, as in a running client).
//    Goal: under 1 ms.
//  - IdleFrame: one Engine::Tick with nothing changed (scaler, layout checks, draw check).
//    Goal: under 20 us and no heap allocation ("allocs/frame" counts every operator new).
//  - RedrawFrame: one Tick after a colour change, which rebuilds the draw list (for reference).
//  - ClippedRedrawFrame: 1,000 cells (image and text) in a column under a RectMask2D viewport,
//    the column moved every frame: the draw list is rebuilt with only the visible cells. The
//    table casts (platform/ui/UICast.h) and the plain dynamic_cast path take turns in one run;
//    "plain_us" and "table_us" are their medians per frame.
// Run: build/release/bench/ui/ui_bench (pin it: taskset -c 3 ...).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/common/CountingNew.h"
#include "bench/common/TakingTurns.h"
#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UICast.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/layout/LayoutRebuilder.h"

namespace {

using namespace Platform;

constexpr int kRows = 54;
constexpr int kFooterCells = 11;
constexpr double kDt = 1.0 / 60.0;

RectTransform* Add(Transform* parent, const char* name) {
    GameObject* go = GameObject::CreateUI(name);
    go->transform()->SetParent(parent, false);
    return go->rectTransform();
}

struct Window {
    RectTransform* root = nullptr;
    Image* firstImage = nullptr;
    int widgets = 0;
};

// 1 window + 1 title + 54 rows x (row + 4 texts + 4 images) + footer grid + 11 cells = 500.
Window BuildWindow(Transform* canvas) {
    Window w;
    w.root = Add(canvas, "Window");
    w.root->SetSizeDelta({1000.0f, 1800.0f});
    auto* column = w.root->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetPadding({20, 20, 30, 30});
    column->SetSpacing(6.0f);
    column->SetChildForceExpandHeight(false);
    ++w.widgets;
    auto* title = Add(w.root, "Title")->gameObject()->AddComponent<Text>();
    title->SetFontSize(40);
    title->SetText("背包 Inventory");
    ++w.widgets;
    for (int r = 0; r < kRows; ++r) {
        RectTransform* row = Add(w.root, "Row");
        auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->SetSpacing(8.0f);
        h->SetChildForceExpandWidth(false);
        ++w.widgets;
        for (int c = 0; c < 4; ++c) {
            RectTransform* icon = Add(row, "Icon");
            auto* img = icon->gameObject()->AddComponent<Image>();
            if (!w.firstImage) w.firstImage = img;
            auto* e = icon->gameObject()->AddComponent<LayoutElement>();
            e->SetPreferredWidth(24.0f);
            e->SetPreferredHeight(24.0f);
            auto* t = Add(row, "Label")->gameObject()->AddComponent<Text>();
            t->SetFontSize(22);
            t->SetText(c % 2 ? "卡牌 " + std::to_string(r * 4 + c) : "Card #" + std::to_string(r));
            w.widgets += 2;
        }
    }
    RectTransform* footer = Add(w.root, "Footer");
    auto* grid = footer->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({90.0f, 40.0f});
    grid->SetSpacing({4.0f, 4.0f});
    ++w.widgets;
    for (int i = 0; i < kFooterCells; ++i) {
        Add(footer, "Cell")->gameObject()->AddComponent<Image>();
        ++w.widgets;
    }
    return w;
}

struct Scene {
    Engine engine;
    Canvas* canvas;
    Scene() {
        Screen::SetResolution(1080, 1920);
        canvas = GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        engine.Tick(kDt);
    }
};

void LayoutFromScratch(benchmark::State& state) {
    Scene scene;
    int widgets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Window w = BuildWindow(scene.canvas->transform());
        widgets = w.widgets;
        state.ResumeTiming();
        LayoutRebuilder::ForceRebuildLayoutImmediate(w.root);
        state.PauseTiming();
        benchmark::DoNotOptimize(w.root->rect());
        DestroyImmediate(w.root->gameObject());
        state.ResumeTiming();
    }
    state.counters["widgets"] = widgets;
}

void IdleFrame(benchmark::State& state) {
    Scene scene;
    Window w = BuildWindow(scene.canvas->transform());
    for (int i = 0; i < 3; ++i) scene.engine.Tick(kDt);  // laid out, drawn, steady
    const auto layouts = UISystem::Current().layoutRebuilds();
    const auto draws = UISystem::Current().drawRebuilds();
    const size_t before = Bench::Allocations();
    for (auto _ : state) scene.engine.Tick(kDt);
    const size_t allocs = Bench::Allocations() - before;
    state.counters["widgets"] = w.widgets;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["rebuilds"] =
        static_cast<double>(UISystem::Current().layoutRebuilds() - layouts +
                            UISystem::Current().drawRebuilds() - draws);
    state.counters["quads"] = static_cast<double>(UISystem::Current().drawList().size());
}

void RedrawFrame(benchmark::State& state) {
    Scene scene;
    Window w = BuildWindow(scene.canvas->transform());
    for (int i = 0; i < 3; ++i) scene.engine.Tick(kDt);
    bool flip = false;
    const size_t before = Bench::Allocations();
    for (auto _ : state) {
        flip = !flip;
        w.firstImage->SetColor(flip ? Color(1, 0, 0, 1) : Color(1, 1, 1, 1));
        scene.engine.Tick(kDt);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
    state.counters["quads"] = static_cast<double>(UISystem::Current().drawList().size());
}

void ClippedRedrawFrame(benchmark::State& state) {
    Scene scene;
    RectTransform* viewport = Add(scene.canvas->transform(), "Viewport");
    viewport->SetSizeDelta({600.0f, 800.0f});
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = Add(viewport, "Content");
    content->SetSizeDelta({600.0f, 80000.0f});
    auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetChildForceExpandHeight(false);
    for (int i = 0; i < 1000; ++i) {
        RectTransform* cell = Add(content, "Cell");
        cell->gameObject()->AddComponent<Image>();
        cell->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(80.0f);
        Add(cell, "Label")
            ->gameObject()
            ->AddComponent<Text>()
            ->SetText("Item " + std::to_string(i));
    }
    for (int i = 0; i < 3; ++i) scene.engine.Tick(kDt);
    Bench::TakingTurns turns(2);
    float y = 0.0f;
    size_t allocs = 0;  // inside the frames only (the timer's own lists grow meanwhile)
    for (auto _ : state) {
        for (size_t path = 0; path < 2; ++path) {
            ui_cast::SetPlainPathForBenchmarks(path == 0);
            y = y > 40000.0f ? 0.0f : y + 7.0f;
            content->SetAnchoredPosition({0.0f, y});
            turns.Time(path, 1.0, [&] {
                const size_t before = Bench::Allocations();
                scene.engine.Tick(kDt);
                allocs += Bench::Allocations() - before;
            });
        }
    }
    ui_cast::SetPlainPathForBenchmarks(false);
    state.counters["plain_us"] = turns.Median(0) / 1000.0;
    state.counters["table_us"] = turns.Median(1) / 1000.0;
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(allocs) / static_cast<double>(2 * state.iterations()));
    state.counters["quads"] = static_cast<double>(UISystem::Current().drawList().size());
}

BENCHMARK(LayoutFromScratch)->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClippedRedrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
