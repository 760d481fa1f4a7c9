// A steady-state frame of the window managers, the resource pools and the audio player: three
// managers with a window each, pools idle below their trimming time, a loaded sprite with its
// holder, music playing after its fade and a looping effect. Goal: no heap allocation per frame
// (counter "allocs/frame", every operator new inside the timed loop), beside the time of the
// same frame of a bare engine with the same number of objects.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/common/CountingNew.h"
#include "containers/StringMap.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "shell/ui/audio/AudioPlaySystem.h"
#include "shell/ui/pools/PoolResProcessor.h"
#include "shell/ui/pools/SplitResAutoReleasePool.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/SingleModeUIManager.h"
#include "shell/ui/windows/UIRoot.h"

using Bench::g_allocations;  // every operator new of the program, counted

namespace {

using namespace Platform;

class BenchWindow : public UI::SimpleModeUI {};
// The registered name must equal the component type in the JSON that TextOf returns, since the
// template refers to the window by that string alone.
CLIENT_CLASS(BenchWindow, "Bench.BenchWindow", void) {
    c.Mark(UI::ComponentClass::Of<BenchWindow>());
    // The ending of this path matters: TextOf picks its reply by suffix, so an address without
    // ".prefab" would get plain text instead of a template.
    c.Mark(UI::UIResConfigAttribute{"UI/Bench/Window.prefab"});
}

// Empty on purpose: only its type, which keys the decoder, and a non-null pointer to it matter
// here.
struct Sprite {};
class SpriteHolder : public Component {
  public:
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    // Null until a load delivers a sprite; SystemsRunning reads it to tell that the load has
    // finished.
    std::shared_ptr<Sprite> sprite;
};

// Serves every address at the next pump: templates, a wave and a sprite's bytes.
class InstantContent final : public Content::IContentProvider {
  public:
    // The request is returned unfinished and shared with the queue, so the caller sees its text
    // only after a later Pump.
    Content::TextAssetRequestPtr LoadTextAsync(std::string_view address) override {
        auto r = std::make_shared<Content::TextAssetRequest>(std::string(address));
        pending_.push_back(r);
        return r;
    }
    void Release(const Content::TextAssetRequestPtr& r) override {
        if (r) r->MarkReleased();
    }
    void Pump() override {
        // The queue is emptied before any request completes, so a load asked for during the loop
        // joins pending_ for the next pump and cannot invalidate the iteration.
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& r : pending) r->Succeed(TextOf(r->address()));
    }

  private:
    static std::string TextOf(const std::string& address) {
        if (address.ends_with(".prefab"))
            return R"({"rect": true, "components": [{"type": "Bench.BenchWindow"}],
                       "children": [{"name": "a"}, {"name": "b"}]})";
        if (address.ends_with(".wav")) {
            std::string s = "RIFF____WAVEfmt ";
            const unsigned char fmt[] = {16, 0, 0,    0,    1, 0, 1, 0, 0x40, 0x1F,
                                         0,  0, 0x80, 0x3E, 0, 0, 2, 0, 16,   0};
            s.append(reinterpret_cast<const char*>(fmt), sizeof fmt);
            s += "data";
            const unsigned char size[] = {0x00, 0x7D, 0x00, 0x00};  // 32000 bytes: 2 s
            // The length is passed explicitly because the array starts with a zero byte: appended
            // as a C string it would add nothing.
            s.append(reinterpret_cast<const char*>(size), 4);
            s.append(32000, '\0');
            return s;
        }
        return "sprite";
    }
    std::vector<Content::TextAssetRequestPtr> pending_;
};

void Populate(bool withSystems) {
    if (!withSystems) {
        // Returns before any manager, pool or audio object is made, leaving 40 plain objects as
        // the baseline.
        for (int i = 0; i < 40; ++i) GameObject::CreateUI("filler");
        return;
    }
    auto* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->AddComponent<AudioSource>();
    camera->AddComponent<AudioListener>();
    UI::UIRoot::Create();
    UI::FixedUIManager::Instance()->AddCurrentShow<BenchWindow>();
    // The decoder ignores the loaded bytes, so the text "sprite" serves. The result must hold
    // exactly a shared_ptr<Sprite>, as std::any matches types without conversion.
    UI::AssetLoader::RegisterDecoder(typeid(Sprite),
                                     [](const std::string&, const std::string&, std::string&) {
                                         return std::any(std::make_shared<Sprite>());
                                     });
    auto* pool = GameObject::Create("res")->AddComponent<UI::SplitResAutoReleasePool>();
    auto* holder = GameObject::Create("holder")->AddComponent<SpriteHolder>();
    holder->StartRoutine(
        pool->YieldLoadSprite<Sprite>(Qk::StringMap::instance().GetKey("Atlas/x.png"), holder));
    auto* audio = GameObject::Create("audio")->AddComponent<UI::AudioPlaySystem>();
    audio->PlayBGM(Qk::StringMap::instance().GetKey("Audio/home.wav"), 1, false);
    UI::AudioLoadNode loop;
    loop.resPath = Qk::StringMap::instance().GetKey("Audio/loop.wav");
    // Looping keeps the effect alive through the warm-up: the wave lasts 2 s, while 600 ticks of
    // 1/60 s make 10 s.
    loop.isLoop = true;
    audio->PlayEffect(loop);
    for (int i = 0; i < 5; ++i)
        UI::PoolResProcessor::PreheatNode("UI/Bench/Pool" + std::to_string(i) + ".prefab");
}

// Holds only after Populate(true) and enough ticks for the loads. The && order guards the audio
// and camera pointers before their use; "holder" is looked up unguarded, relying on Populate
// having made it.
bool SystemsRunning() {
    auto* camera = GameObject::FindWithTag("MainCamera");
    auto* audio = UI::AudioPlaySystem::s_instance;
    return UI::FixedUIManager::Instance()->GetInstance<BenchWindow>() && audio &&
           audio->playingEffects().size() == 1 && camera &&
           camera->GetComponent<AudioSource>()->isPlaying() &&
           GameObject::Find("holder")->GetComponent<SpriteHolder>()->sprite;
}

// The library may call this several times per argument while choosing an iteration count, so each
// call builds its own engine and scene.
void BM_SteadyFrame(benchmark::State& state) {
    const bool withSystems = state.range(0) != 0;
    Content::ContentSystem::SetProvider(std::make_shared<InstantContent>());
    UI::PoolResProcessor::s_freeTime = 1e9f;  // trimming visits, never trims
    {
        Engine engine;
        // Loads advance only inside Tick. The hook runs in both variants, so its cost is part of
        // the baseline too.
        engine.AddFrameHook([] { Content::ContentSystem::Pump(); });
        Populate(withSystems);
        for (int i = 0; i < 600; ++i) engine.Tick(1.0 / 60);  // past loads and fades
        if (withSystems && !SystemsRunning()) {
            state.SkipWithError("the window, the music or the effect is not running");
            return;
        }
        // Read after the warm-up, so that building and loading stay out of the count.
        const size_t before = g_allocations.load();
        for (auto _ : state) engine.Tick(1.0 / 60);
        // Divided as doubles so that rare allocations still show: 3 in 1000 frames give 0.003.
        state.counters["allocs/frame"] =
            benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                               static_cast<double>(state.iterations()));
        // Runs inside the engine's scope, so the pools are cleared while the engine still exists;
        // the provider is removed only after the engine is gone.
        UI::PoolResProcessor::Clear(false);
    }
    Content::ContentSystem::SetProvider(nullptr);
}
BENCHMARK(BM_SteadyFrame)->Arg(0)->Arg(1)->ArgNames({"systems"});

}  // namespace

BENCHMARK_MAIN();
