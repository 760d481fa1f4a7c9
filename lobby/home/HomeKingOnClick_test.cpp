// The home screen's king: a tap attacks only from the idle loop, every completion returns to it,
// and nothing is heard after the component is gone.
#include "lobby/home/HomeKingOnClick.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Lobby {
namespace {

struct RecordingSkeleton : IKingSkeleton {
    std::string current = "idle_main";
    std::vector<std::string> set;
    std::string CurrentAnimationName() const override { return current; }
    void SetAnimation(int track, const std::string& name, bool loop) override {
        set.push_back(std::to_string(track) + ":" + name + (loop ? ":loop" : ":once"));
        current = name;
    }
};

TEST(HomeKingOnClick, ATapAttacksOnlyFromIdleAndACompletionReturnsToIdle) {
    Platform::Engine engine;
    RecordingSkeleton skeleton;
    Platform::GameObject* object = Platform::GameObject::CreateUI("King");
    auto* button = object->AddComponent<Platform::Button>();
    auto* king = object->AddComponent<HomeKingOnClick>();
    king->mSpineBtn = button;
    king->skeleton = &skeleton;
    engine.Tick(0.1);  // Start

    button->onClick.Invoke();
    button->onClick.Invoke();  // during the attack: nothing
    EXPECT_EQ(skeleton.set, (std::vector<std::string>{"0:atk_main:once"}));
    skeleton.complete.Invoke();
    EXPECT_EQ(skeleton.set.back(), "0:idle_main:loop");
    button->onClick.Invoke();
    EXPECT_EQ(skeleton.set.back(), "0:atk_main:once");

    Platform::DestroyImmediate(object);
    const size_t before = skeleton.set.size();
    skeleton.complete.Invoke();
    EXPECT_EQ(skeleton.set.size(), before);
}

}  // namespace
}  // namespace Lobby
