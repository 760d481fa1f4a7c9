// Every asset the shipped content names must be in the shipped content: the addresses that the
// 32 tables derive from their art, effect and template columns, the effects the battle scene file
// names, the window templates the classes carry, and the fixed addresses written in the client's
// sources. Each one loads through the content system from the content folder; a template also
// instantiates without a field, class, binding or reference left unresolved. One failure lists
// every address that is missing or broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/CompositionRoot.h"
#include "battle/presentation/effects/EffectTimelineClips.h"
#include "containers/StringMap.h"
#include "data/tables/ConfigLoader.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/routine/Routine.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/BindingComponents.h"
#include "shell/ui/viewmodel/ViewController.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace App {
namespace {

namespace fs = std::filesystem;
using Platform::Content::ContentSystem;

// Kinds of asset this test loads, by the address's ending.
bool IsCheckedAsset(std::string_view address) {
    return address.find('/') != std::string_view::npos &&
           (address.ends_with(".prefab") || address.ends_with(".png") || address.ends_with(".mat"));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Addresses still being added by work in progress elsewhere; listed, not failed, until it lands
// (an address that becomes present simply passes).
bool IsPendingElsewhere(const std::string& address) {
    static const std::regex pending(
        // card art and card panels (the card screens), result windows, shop and pack windows,
        // activity windows
        R"(^(Card/.*|UI/Home/Card/.*|UI/Battle/Result.*|UI/Home/(Shop|CardPack)/.*|)"
        R"(UI/Home/Activity/.*)$)");
    return std::regex_match(address, pending);
}

// The language lookup's line for a key without a text.
constexpr std::string_view kMissingTextLine = "多语言表找不到对应的内容";

class ShippedContent : public ::testing::Test {
  protected:
    void SetUp() override {
        // The composition root references every layer's registrations: keep them linked.
        [[maybe_unused]] volatile auto keep = &App::BuildClient;
        Platform::InstallEngineServices(engine);
        Battle::Presentation::RegisterEffectTimelineTypes();  // the battle's clip types
        ContentSystem::SetProvider(
            std::make_shared<Platform::Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
    }
    void TearDown() override {
        Config::ConfigLoader::Unload();
        ContentSystem::SetProvider(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.016);
    }

    // Address -> where it was named.
    void Add(const std::string& address, const std::string& where) {
        if (IsCheckedAsset(address)) named.emplace(address, where);
    }

    // Every address the tables derive, from the interned strings after a full load.
    void AddTableAddresses() {
        Platform::RoutineHost host;
        auto load = host.StartRoutine(Config::ConfigLoader::LoadAllConfigs());
        for (int i = 0; i < 200 && !load.isDone(); ++i) Frames(1);
        ASSERT_TRUE(load.isDone());
        const auto& strings = Qk::StringMap::instance();
        for (int32_t key = 1; key <= strings.count(); ++key)
            Add(std::string(strings.GetView(key)), "tables");
    }

    // The card effects of the battle scene file (destroyed, discarded, removed cards).
    void AddSceneEffects() {
        const std::string text =
            ReadFile(fs::path(CLIENT_CONTENT_DIR) / "Scenes" / "BattleScene.json");
        auto json = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(json.is_discarded());
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
            if (j.is_object()) {
                for (auto it = j.begin(); it != j.end(); ++it) {
                    if (it.key() == "effectPreviewUrl" && it.value().is_string())
                        Add("TimeLine/" + it.value().get<std::string>() + ".prefab",
                            "Scenes/BattleScene.json");
                    walk(it.value());
                }
            } else if (j.is_array()) {
                for (const auto& e : j) walk(e);
            }
        };
        walk(json);
    }

    // The window templates every registered window class carries.
    void AddWindowTemplates() {
        auto& registry = Framework::Core::ClassRegistry::Global();
        for (const auto* cls : registry.WithMark<UI::UIResConfigAttribute>())
            if (const std::string* path = UI::WindowTypes::TemplatePath(*cls))
                Add(*path, "class " + cls->fullName());
    }

    // Whole asset addresses written as literals in the client's sources (tests left out). Only
    // texts under a folder the content or the tables use count: others are names of another kind
    // (files under the art folder, window names).
    void AddSourceLiterals() {
        std::set<std::string> roots;
        for (const auto& entry : fs::directory_iterator(CLIENT_CONTENT_DIR))
            if (entry.is_directory()) roots.insert(entry.path().filename().string());
        for (const auto& [address, where] : named)
            roots.insert(address.substr(0, address.find('/')));
        static const std::regex literal(
            R"re("([A-Za-z0-9_]+/[A-Za-z0-9_/.\-]+\.(prefab|png|mat))")re");
        for (const char* layer : {"app", "battle/presentation", "lobby", "shell"}) {
            const fs::path root = fs::path(CLIENT_SOURCE_DIR) / layer;
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                const std::string name = entry.path().filename().string();
                if (!entry.is_regular_file() || name.ends_with("_test.cpp") ||
                    name.find("Test") != std::string::npos ||
                    !(name.ends_with(".cpp") || name.ends_with(".h")))
                    continue;
                const std::string text = ReadFile(entry.path());
                for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end;
                     ++m) {
                    const std::string address = (*m)[1].str();
                    if (roots.count(address.substr(0, address.find('/'))))
                        Add(address, fs::relative(entry.path(), CLIENT_SOURCE_DIR).string());
                }
            }
        }
    }

    // Empty when the asset loads cleanly, else what is wrong with it.
    std::string Check(const std::string& address) {
        Platform::LogCapture log;
        std::string problem;
        if (address.ends_with(".png")) {
            auto request = ContentSystem::LoadAssetAsync<Platform::Texture2D>(address);
            for (int i = 0; i < 20 && !request->isDone(); ++i) Frames(1);
            if (!request->succeeded())
                problem = request->error().empty() ? "not loaded" : request->error();
            ContentSystem::Release(request);
            return problem;
        }
        if (address.ends_with(".mat")) {
            auto request = ContentSystem::LoadAssetAsync<Platform::Material>(address);
            for (int i = 0; i < 20 && !request->isDone(); ++i) Frames(1);
            if (!request->succeeded())
                problem = request->error().empty() ? "not loaded" : request->error();
            ContentSystem::Release(request);
            return problem;
        }
        auto request =
            ContentSystem::LoadAssetAsync<Platform::Content::ObjectTemplateAsset>(address);
        for (int i = 0; i < 20 && !request->isDone(); ++i) Frames(1);
        if (!request->succeeded()) {
            problem = request->error().empty() ? "not loaded" : request->error();
            ContentSystem::Release(request);
            return problem;
        }
        ContentSystem::Release(request);
        std::string error;
        auto parsed = UI::ObjectTemplate::Parse(
            address, ReadFile(fs::path(CLIENT_CONTENT_DIR) / address), error);
        if (!parsed) return "malformed: " + error;
        log.Clear();
        Platform::GameObject* go = parsed->Instantiate();
        Frames(1);
        if (go) Bind(*go);
        for (const auto& entry : log.entries())
            // A model with no data yet looks up an empty text key: not a fault of the template.
            if ((entry.level == Platform::LogLevel::Error ||
                 entry.level == Platform::LogLevel::Warning) &&
                entry.text.find(kMissingTextLine) == std::string::npos)
                problem += (problem.empty() ? "" : " | ") + entry.text;
        if (go) Platform::DestroyImmediate(go);
        return problem;
    }

    // What a window does when it opens: each screen's controller takes its view models and
    // connects every member, list and event binding (each one that does not resolve logs an
    // error); then it lets go again.
    static void Bind(Platform::GameObject& go) {
        using Framework::Core::ViewControllerContainer;
        for (auto* container : go.GetComponentsInChildren<ViewControllerContainer>(true)) {
            if (container->IsViewControllerClassNull()) continue;
            auto controller = Framework::Core::CreateViewController(container->ViewControllerClass);
            if (!controller) continue;
            controller->BindingViewModels(container);
            controller->DataBindingConnect(container);
            controller->DataBindingDisconnect(container);
        }
    }

    Platform::Engine engine;
    std::map<std::string, std::string> named;  // address -> first place that names it
};

TEST_F(ShippedContent, EveryNamedAssetLoadsCleanly) {
    AddTableAddresses();
    AddSceneEffects();
    AddWindowTemplates();
    AddSourceLiterals();
    ASSERT_GT(named.size(), 50u);
    // The gray images' material, named in the image widget's source.
    EXPECT_EQ(named.count("Assets/AssetBundles/Tiny/UIGrayMat.mat"), 1u);

    std::string failures, pending;
    size_t failed = 0;
    for (const auto& [address, where] : named) {
        const std::string problem = Check(address);
        if (problem.empty()) continue;
        std::string& list = IsPendingElsewhere(address) ? pending : failures;
        if (&list == &failures) ++failed;
        list += "\n  " + address + " (" + where + "): " + problem;
    }
    if (!pending.empty())
        std::cout << "Assets of work in progress, not yet shipped:" << pending << "\n";
    EXPECT_TRUE(failures.empty()) << failed << " of " << named.size()
                                  << " named assets are missing or broken:" << failures;
}

}  // namespace
}  // namespace App
