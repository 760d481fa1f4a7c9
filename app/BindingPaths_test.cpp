// Every binding path of every shipped template and scene names something: the authoring lists
// (the choices a template author is offered) are run over each binding, list item templates and
// the bindings after a screen's first failure included, which opening a window never reaches:
// a path naming no widget property, view-model property, converter, widget event, view-model
// class or controller handler is reported with its file and object.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CompositionRoot.h"
#include "devtools/console/GmToolView.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/BindingComponents.h"
#include "shell/ui/viewmodel/BindingListing.h"
#include "shell/ui/viewmodel/BindingPath.h"
#include "shell/ui/viewmodel/ListBinding.h"

namespace {

namespace fs = std::filesystem;
using namespace Framework::Core;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Whether a path names one of the choices: same class and member (the type after " : " and the
// "ListTemplate@" prefix are the author's notes, not part of what is looked up).
bool Names(const std::string& path, const std::vector<std::string>& choices, bool property) {
    auto parse = [property](const std::string& p) {
        return property ? ParsePropertyPath(p) : ParseMemberPath(p);
    };
    auto wanted = parse(path);
    if (!wanted) return false;
    return std::any_of(choices.begin(), choices.end(), [&](const std::string& c) {
        auto choice = parse(c);
        return choice && choice->className == wanted->className && choice->member == wanted->member;
    });
}

std::string Where(const Platform::Component& c) {
    std::string path;
    for (const Platform::Transform* t = c.transform(); t; t = t->parent())
        path = "/" + t->gameObject()->name() + path;
    return path;
}

// The handler's method name must be one the screen's controller offers.
bool NamesHandler(const std::string& path, const std::vector<std::string>& choices) {
    auto wanted = ParseMethodPath(path);
    if (!wanted) return false;
    return std::any_of(choices.begin(), choices.end(), [&](const std::string& c) {
        auto choice = ParseMemberPath(c);
        return choice && choice->member == wanted->member;
    });
}

// Every binding path below `root` that names nothing, as "<file> <object>: <field> <path>".
std::vector<std::string> UnresolvedBindingPaths(Platform::GameObject& root,
                                                const std::string& file) {
    std::vector<std::string> out;
    auto report = [&](const Platform::Component& c, const char* field, const std::string& path) {
        out.push_back(file + " " + Where(c) + ": " + field + " \"" + path + "\"");
    };
    const auto modelPaths = DataBindingTypeResolve::GetAllViewModelPaths();
    const auto itemPaths = DataBindingTypeResolve::GetListItemAllViewModelPaths();
    for (auto* b : root.GetComponentsInChildren<MemberBindingAbstract>(true)) {
        b->GetPaths();
        if (!Names(b->ViewPath, b->ViewPaths, true)) report(*b, "ViewPath", b->ViewPath);
        if (!Names(b->ViewModelPath, b->IsListTemplate ? itemPaths : modelPaths, true))
            report(*b, "ViewModelPath", b->ViewModelPath);
        if (b->IsDataConvert && !Names(b->DataConverterMethodPath, b->ModelConvertMethods, false))
            report(*b, "DataConverterMethodPath", b->DataConverterMethodPath);
        if (auto* two = dynamic_cast<MemberBindingTwoWay*>(b))
            if (!Names(two->EventPath, two->EventPaths, false))
                report(*b, "EventPath", two->EventPath);
    }
    for (auto* e : root.GetComponentsInChildren<EventBinding>(true)) {
        e->GetPaths();
        if (!Names(e->ViewEvent, e->ViewEvents, false)) report(*e, "ViewEvent", e->ViewEvent);
        if (!NamesHandler(e->ViewModelMethod, e->ViewModelMethods))
            report(*e, "ViewModelMethod", e->ViewModelMethod);
    }
    for (auto* s : root.GetComponentsInChildren<ViewModelDataSource>(true)) {
        s->GetPaths();
        const auto& names = s->ViewModelClasses;
        if (std::find(names.begin(), names.end(), s->ViewModelPath) == names.end())
            report(*s, "ViewModelPath", s->ViewModelPath);
    }
    std::vector<std::string> lists;
    for (const auto& m : DataBindingTypeResolve::GetListViewModelProperties())
        lists.push_back(m.Path());
    for (auto* s : root.GetComponentsInChildren<ViewModelDataSourceTemplate>(true))
        if (!Names(s->ViewModelPath, lists, true)) report(*s, "ViewModelPath", s->ViewModelPath);
    for (auto* c : root.GetComponentsInChildren<ViewControllerContainer>(true)) {
        if (c->IsViewControllerClassNull()) continue;
        c->GetPaths();
        const auto& names = c->ViewControllerClasses;
        if (std::find(names.begin(), names.end(), c->ViewControllerClass) == names.end())
            report(*c, "ViewControllerClass", c->ViewControllerClass);
    }
    return out;
}

class BindingPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        // The composition root references every layer's registrations: keep them linked.
        [[maybe_unused]] volatile auto keep = &App::BuildClient;
        // The console's controller, which the client's own link keeps and this test's would drop.
        [[maybe_unused]] volatile auto keepConsole = &DevTools::GmToolView::OnGMBtn_Click;
        Platform::InstallEngineServices(engine);
    }

    // The unresolved paths of one object entry, built and destroyed again.
    std::vector<std::string> Check(const nlohmann::json& entry, const std::string& file) {
        std::string error;
        auto parsed = UI::ObjectTemplate::Parse(file, entry.dump(), error);
        if (!parsed) return {file + ": malformed: " + error};
        Platform::GameObject* go = parsed->Instantiate();
        if (!go) return {file + ": not made"};
        auto out = UnresolvedBindingPaths(*go, file);
        Platform::DestroyImmediate(go);
        return out;
    }

    Platform::Engine engine;
    Platform::LogCapture log;
};

TEST_F(BindingPaths, APathNamingNothingIsReportedInListTemplatesAndAfterAScreensFirstFailure) {
    // A screen whose first member binding names no widget property (opening it stops binding
    // there), followed by a binding naming no view-model property, and a list item template
    // whose binding names no item property and whose event names no handler.
    const auto screen = nlohmann::json::parse(R"({
      "name": "Screen", "rect": true,
      "components": [{"type": "Framework.Core.ViewControllerContainer",
                      "ViewControllerClass": "Lobby.MailView"}],
      "children": [
        {"name": "First", "rect": true, "components": [
          {"type": "Framework.UI.DefText"},
          {"type": "Framework.Core.MemberBindingOneWay",
           "ViewPath": "Framework.UI.DefText/textt : String",
           "ViewModelPath": "Lobby.MailModel/MailItemList : Object"}]},
        {"name": "Second", "rect": true, "components": [
          {"type": "Framework.UI.DefText"},
          {"type": "Framework.Core.MemberBindingOneWay",
           "ViewPath": "Framework.UI.DefText/text : String",
           "ViewModelPath": "Lobby.MailModel/NoSuchTitle : String"}]},
        {"name": "Item", "rect": true, "components": [
          {"type": "Framework.UI.DefText"},
          {"type": "Framework.UI.DefButton"},
          {"type": "Framework.Core.MemberBindingOneWay", "IsListTemplate": true,
           "ViewPath": "Framework.UI.DefText/text : String",
           "ViewModelPath": "ListTemplate@Lobby.ItemModel/NoSuchName : String"},
          {"type": "Framework.Core.EventBinding", "IsListTemplate": true,
           "ViewEvent": "Framework.UI.DefButton/onClick",
           "ViewModelMethod": "Lobby.MailView/NoSuchHandler"}]}]
    })");
    const auto bad = Check(screen, "Fixture.prefab");
    const std::vector<std::string> expected = {
        "Fixture.prefab /Screen/First: ViewPath \"Framework.UI.DefText/textt : String\"",
        "Fixture.prefab /Screen/Second: ViewModelPath \"Lobby.MailModel/NoSuchTitle : String\"",
        "Fixture.prefab /Screen/Item: ViewModelPath "
        "\"ListTemplate@Lobby.ItemModel/NoSuchName : String\"",
        "Fixture.prefab /Screen/Item: ViewModelMethod \"Lobby.MailView/NoSuchHandler\"",
    };
    EXPECT_EQ(bad, expected);
}

TEST_F(BindingPaths, EveryBindingPathOfEveryShippedTemplateAndSceneNamesSomething) {
    const fs::path content(CLIENT_CONTENT_DIR);
    std::vector<std::string> bad;
    size_t templates = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        const auto ext = entry.path().extension();
        const bool scene = ext == ".json" && entry.path().parent_path().filename() == "Scenes";
        if (!entry.is_regular_file() || (ext != ".prefab" && !scene)) continue;
        const std::string file = fs::relative(entry.path(), content).string();
        const auto doc = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        if (doc.is_discarded()) {
            bad.push_back(file + ": not JSON");
            continue;
        }
        ++templates;
        std::vector<nlohmann::json> entries;
        if (scene && doc.contains("objects")) {
            for (const auto& o : doc["objects"]) entries.push_back(o);
        } else {
            entries.push_back(doc);
        }
        for (const auto& e : entries)
            for (auto& line : Check(e, file)) bad.push_back(std::move(line));
    }
    EXPECT_GT(templates, 100u);
    std::string lines;
    for (const auto& l : bad) lines += "\n  " + l;
    EXPECT_TRUE(bad.empty()) << bad.size() << " binding paths name nothing:" << lines;
}

}  // namespace
