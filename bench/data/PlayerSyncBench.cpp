// The player records taking a login's syncs: a card sync of 2,000 owned cards (500 series of four
// levels, with the upgrade pass over every series that follows it) and a task list of 500 tasks
// (one change event per task), both applied into emptied records, and the event centre's
// delivery of what they queued. Goal: the whole in under 2 ms. Prints the median time per sync.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "containers/EventDispatcher.h"
#include "data/player/LogicDataManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace {

using LogicData::LogicDataManager;

constexpr int kSeries = 500;
constexpr int kLevels = 4;
constexpr int kTasks = 500;

template <typename T>
class Sink : public Qk::IEventHandler<T> {
  public:
    void OnRun(T) override { ++count; }
    size_t count = 0;
};

// Tables, root and the two messages, built once.
struct World {
    Platform::Engine engine;
    Config::ItemTemplateManager itemTable;
    Config::CardTemplateManager cardTable;
    Config::CardLevelManager cardLevelTable;
    Config::KingTemplateManager kingTable;
    Config::TaskItemTemplateManager taskTable;
    Sink<GameEvents::TaskItemEvent> taskSink;
    Sink<GameEvents::SingleParaEvent<int>> changeSink;
    msg::PlrCards cards;
    msg::RspTaskInfo tasks;
    LogicDataManager* root = nullptr;

    World() {
        Platform::LogCapture quiet;  // no language tables behind the task texts
        itemTable.ProcessCSV("ID\tType1\tType2\n501\t4\t0\n9901\t99\t9901\n");
        std::string cardText = "ID\tSeriesID\tLevel\tName\tArtResource\n";
        for (int s = 1; s <= kSeries; ++s)
            for (int l = 1; l <= kLevels; ++l)
                cardText += std::to_string(s * 10 + l) + "\t" + std::to_string(s) + "\t" +
                            std::to_string(l) + "\tc\ta_b\n";
        cardTable.ProcessCSV(cardText);
        cardLevelTable.ProcessCSV(
            "ID\tLevel\tConsumeCardLevel\tConsumeCardCount\tConsume_1_ItemID\t"
            "Consume_1_ItemCount\n1\t1\t1\t2\t501\t5\n2\t2\t1\t1\t501\t10\n3\t3\t2\t1\t501\t20\n"
            "4\t4\t0\t-1\t0\t0\n");
        kingTable.ProcessCSV("ID\tType\n1\t1\n");
        std::string taskText = "ID\tClass1\n";
        for (int t = 1; t <= kTasks; ++t)
            taskText += std::to_string(t) + "\t" + std::to_string(t % 4 + 1) + "\n";
        taskTable.ProcessCSV(taskText);

        root = LogicDataManager::Create();
        auto& dispatcher = LogicData::GameEventCenterSystem::s_instance->dispatcher();
        dispatcher.AddEventHandler<GameEvents::TaskItemEvent>(&taskSink);
        dispatcher.AddEventHandler<GameEvents::SingleParaEvent<int>>(&changeSink);

        for (int s = 1; s <= kSeries; ++s)
            for (int l = 1; l <= kLevels; ++l) {
                msg::PlrCard* c = cards.add_cards();
                c->set_id(s * 10 + l);
                c->set_count((s + l) % 3 + 1);
            }
        for (int t = 1; t <= kTasks; ++t) {
            msg::TaskInfo* info = tasks.add_tasks();
            info->set_taskid(t);
            info->set_curval(t % 7);
            info->set_maxval(10);
        }
        tasks.set_refreshnum(1);
    }

    // One login's worth: emptied records, the card sync, the task list, the delivery.
    void ApplyOnce() {
        root->itemDataManager().Clear();
        root->itemDataManager().ParseCards(cards, false);
        root->taskItemManager().OnTaskItemsReceive(tasks);
        LogicData::GameEventCenterSystem::s_instance->dispatcher().OnUpdate();
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_SyncCardsAndTasks(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        w.ApplyOnce();
        benchmark::DoNotOptimize(w.root->itemDataManager().cardDataArray().Count());
    }
    state.SetItemsProcessed(state.iterations() * (kSeries * kLevels + kTasks));
}
BENCHMARK(BM_SyncCardsAndTasks)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    World& w = TheWorld();
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        const auto start = std::chrono::steady_clock::now();
        w.ApplyOnce();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::nth_element(ms.begin(), ms.begin() + 100, ms.end());
    std::printf(
        "sync of %d owned cards and %d tasks applied: %.3f ms median (goal: under 2 ms); "
        "%d owned, %d tasks listed\n",
        kSeries * kLevels, kTasks, ms[100], w.root->itemDataManager().cardDataArray().Count(),
        w.root->taskItemManager().currentTaskList().Count());
    return 0;
}
