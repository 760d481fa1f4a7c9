// One frame of a scroll view over 1,000 list items: the wheel moves the content every frame, the
// scroll rect reports the move, the recycling list moves its cells (only the ones in view
// exist), and the canvas rebuild makes the frame's draw list. Goal: under 100 us per frame and no
// heap allocation per frame once every cell has been made (counted by the counting operator new;
// printed as allocs/frame).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/common/CountingNew.h"
#include "platform/core/Engine.h"
#include "platform/input/InputDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "platform/ui/events/InputModule.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/scroll/RecyclingListView.h"

namespace {

using namespace Platform;

constexpr int kItems = 1'000;
constexpr double kDt = 1.0 / 60.0;

struct ScrollScene {
    Engine engine;
    InputDevice input;
    ScrollRect* scroll = nullptr;
    RecyclingListView* list = nullptr;
    float direction = -1.0f;

    ScrollScene() {
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();

        GameObject* view = GameObject::CreateUI("view");
        view->transform()->SetParent(canvas->transform(), false);
        view->rectTransform()->SetSizeDelta({800, 1200});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->scrollSensitivity = 7.0f;
        GameObject* content = GameObject::CreateUI("content");
        content->transform()->SetParent(view->transform(), false);
        scroll->content = content->rectTransform();

        GameObject* cell = GameObject::CreateUI("cell");
        cell->rectTransform()->SetSizeDelta({800, 96});
        cell->AddComponent<Image>();
        GameObject* icon = GameObject::CreateUI("icon");
        icon->transform()->SetParent(cell->transform(), false);
        icon->rectTransform()->SetSizeDelta({80, 80});
        icon->AddComponent<Image>();

        list = view->AddComponent<RecyclingListView>();
        list->spacing = 8;
        list->AddCellTemplate("cell", cell);
        list->fillCell = [](GameObject* go, int index) {
            go->GetComponent<Image>()->SetColor(Color(float(index % 7) / 7.0f, 0.5f, 0.5f, 1.0f));
        };
        list->SetTotalCount(kItems);
        input.MoveMouse({540, 960});
        engine.Tick(kDt);
        // Once down and back so that every cell and every buffer has been made.
        for (int guard = 0; turns < 2 && guard < 100'000; ++guard) Frame();
    }
    // One frame of wheel scrolling (down, then back up at the end, and so on).
    void Frame() {
        const float y = scroll->content->anchoredPosition().y;
        const float end = scroll->content->rect().height - scroll->viewRect()->rect().height;
        if (direction < 0 && y >= end - 0.5f) {
            direction = 1.0f;
            ++turns;
        } else if (direction > 0 && y <= 0.5f) {
            direction = -1.0f;
            ++turns;
        }
        input.ScrollWheel({0.0f, direction});
        engine.Tick(kDt);
    }
    int turns = 0;
};

void BM_ScrollFrame(benchmark::State& state) {
    ScrollScene scene;
    const size_t before = Bench::Allocations();
    long long frames = 0;
    size_t maxQuads = 0;
    for (auto _ : state) {
        scene.Frame();
        ++frames;
        maxQuads = std::max(maxQuads, UISystem::Current().drawList().size());
    }
    const double allocsPerFrame =
        frames ? double(Bench::Allocations() - before) / double(frames) : 0.0;
    state.counters["items"] = kItems;
    state.counters["cells"] = scene.list->createdCellCount();
    state.counters["quads_max"] = double(maxQuads);
    state.counters["allocs/frame"] = allocsPerFrame;
    std::printf(
        "scroll frame over %d items: %d cells made, at most %zu quads drawn, %.3f allocations per "
        "frame\n",
        kItems, scene.list->createdCellCount(), maxQuads, allocsPerFrame);
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
