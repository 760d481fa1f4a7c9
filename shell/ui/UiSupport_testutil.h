#pragma once
// Test support of the UI kit's tests: a content provider whose assets are scripted per address
// (text, latency in frames, failure or never), and an engine fixture that pumps it each frame.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/content/ContentSystem.h"
#include "platform/core/Engine.h"
#include "shell/ui/pools/AssetLoader.h"
#include "shell/ui/pools/PoolResProcessor.h"

namespace UI::Testing {

class ScriptedContent final : public Platform::Content::IContentProvider {
  public:
    static constexpr int kNever = -1;
    struct Asset {
        std::string text;
        int latency = 1;  // pumps until it completes; kNever: never
        bool fail = false;
    };

    void Add(const std::string& address, std::string text, int latency = 1) {
        assets_[address] = Asset{std::move(text), latency, false};
    }
    void AddFailing(const std::string& address, int latency = 1) {
        assets_[address] = Asset{{}, latency, true};
    }

    Platform::Content::TextAssetRequestPtr LoadTextAsync(std::string_view address) override {
        auto request = std::make_shared<Platform::Content::TextAssetRequest>(std::string(address));
        ++loads_[std::string(address)];
        auto it = assets_.find(std::string(address));
        const int latency = it == assets_.end() ? 1 : it->second.latency;
        pending_.push_back({request, latency});
        return request;
    }
    void Release(const Platform::Content::TextAssetRequestPtr& request) override {
        if (!request || request->isReleased()) return;
        request->MarkReleased();
        ++releases_[request->address()];
    }
    void Pump() override {
        for (size_t i = 0; i < pending_.size();) {
            auto& p = pending_[i];
            if (p.left == kNever || --p.left > 0) {
                ++i;
                continue;
            }
            auto it = assets_.find(p.request->address());
            if (it == assets_.end() || it->second.fail) {
                p.request->Fail("no asset at \"" + p.request->address() + "\"");
            } else {
                p.request->Succeed(it->second.text);
            }
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    int loads(const std::string& address) const {
        auto it = loads_.find(address);
        return it == loads_.end() ? 0 : it->second;
    }
    int releases(const std::string& address) const {
        auto it = releases_.find(address);
        return it == releases_.end() ? 0 : it->second;
    }

  private:
    struct Pending {
        Platform::Content::TextAssetRequestPtr request;
        int left;
    };
    std::map<std::string, Asset> assets_;
    std::deque<Pending> pending_;
    std::map<std::string, int> loads_;
    std::map<std::string, int> releases_;
};

// Installs a scripted content provider for as long as it lives.
struct ScriptedContentInstall {
    ScriptedContentInstall() : content(std::make_shared<ScriptedContent>()) {
        Platform::Content::ContentSystem::SetProvider(content);
        AssetLoader::SetSource(nullptr);
    }
    ~ScriptedContentInstall() { Platform::Content::ContentSystem::SetProvider(nullptr); }
    std::shared_ptr<ScriptedContent> content;
};

// An engine whose frames pump the scripted content first, as the client's frame does. The engine
// goes before the provider, so objects releasing content on destruction still reach it.
class ContentFixture : public ::testing::Test {
  protected:
    ContentFixture() : content(install_.content) {
        PoolResProcessor::Clear(false);
        engine.AddFrameHook([] { Platform::Content::ContentSystem::Pump(); });
    }
    ~ContentFixture() override { PoolResProcessor::Clear(false); }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }

  private:
    ScriptedContentInstall install_;

  protected:
    std::shared_ptr<ScriptedContent> content;
    Platform::Engine engine;
};

}  // namespace UI::Testing
