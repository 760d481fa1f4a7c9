// The console panel with frames driven by hand: the frame-rate text over real time, the memory
// texts every 100 frames from scripted counters, and the GM button's drag with its edge snap.
#include "devtools/console/GmToolUI.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/diagnostics/MemoryCounters.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/events/PointerEventData.h"

namespace DevTools {
namespace {

using Platform::GameObject;
using Platform::Text;

// Builds the panel by hand under a canvas, without its prefab, so each test decides which texts
// exist.
class GmToolUITest : public ::testing::Test {
  protected:
    GmToolUITest() {
        // Must come before the panel is created, because its constructor reads the screen size.
        Platform::Screen::SetResolution(1080, 1920);
        Platform::MemoryCounters::SetSource(counters);
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        panel = GameObject::CreateUI("GmToolUI");
        panel->transform()->SetParent(canvas->transform(), false);
        Platform::RectTransform* rt = panel->rectTransform();
        // Stretched anchors with no extra size make the panel fill the canvas, which puts its
        // origin at the screen centre as the drag code expects.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        ui = panel->AddComponent<GmToolUI>();
        GameObject* button = GameObject::CreateUI("btn_gm");
        button->transform()->SetParent(panel->transform(), false);
        // The width of 100 gives the 50 that is taken off the half screen in the snap positions
        // below.
        button->rectTransform()->SetSizeDelta({100, 100});
        ui->btn_gm = button->rectTransform();
    }
    // The counter source is set globally, so it is taken back before the next test.
    ~GmToolUITest() override { Platform::MemoryCounters::SetSource(nullptr); }
    // Creates a text and binds it to the field, in place of the loading that would normally fill
    // it. A field not passed here stays empty.
    Text* AddText(Platform::Ref<Text>& field, const char* name) {
        GameObject* go = GameObject::CreateUI(name);
        go->transform()->SetParent(panel->transform(), false);
        Text* text = go->AddComponent<Text>();
        field = text;
        return text;
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }
    // Sets the position alone, which is all that the drag handlers read.
    Platform::PointerEventData At(float x, float y) {
        Platform::PointerEventData e(nullptr);
        e.position = {x, y};
        return e;
    }

    Platform::Engine engine;
    std::shared_ptr<Platform::ScriptedMemoryCounters> counters =
        std::make_shared<Platform::ScriptedMemoryCounters>();
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GmToolUI* ui = nullptr;
};

// The text is emptied after each read, so finding it filled means that it was written in that very
// frame.
TEST_F(GmToolUITest, FrameRateShowsAboutTwiceASecondAtSixtyFrames) {
    Text* fps = AddText(ui->fpsText, "fps");
    int updates = 0;
    std::string last;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (!fps->text().empty()) {  // written this frame
            ++updates;
            last = fps->text();
            fps->SetText("");
        }
    }
    EXPECT_EQ(last, "FPS : 60.00");
    EXPECT_GE(updates, 3);  // 2 s of frames: a read-out every ~0.52 s
    EXPECT_LE(updates, 4);
}

TEST_F(GmToolUITest, MemoryTextsAfter99FramesThenEvery100AndMissingTextsAreSkipped) {
    constexpr uint64_t MiB = 1048576;
    // The odd bytes check the rounding down: 12 MiB + 5 must read 12, and 37 MiB - 1 must read 36.
    counters->sample = {12 * MiB + 5, 3 * MiB, 3 * MiB, 40 * MiB, 37 * MiB - 1};
    Text* heap = AddText(ui->heapSizeText, "heap");
    Text* used = AddText(ui->usedSizeText, "used");
    Text* reserved = AddText(ui->reservedMemoryText, "reserved");
    Text* unused = AddText(ui->unusedReservedMemoryText, "unused");
    // allocatedMemoryText left out: skipped.
    Frames(98);
    // The counter starts at 1 and has reached 99 after 98 frames. The next frame brings it to 100
    // and triggers the write.
    EXPECT_EQ(heap->text(), "");
    Frames(1);
    EXPECT_EQ(heap->text(), "堆内存 : 12 Mb");
    EXPECT_EQ(used->text(), "使用大小 : 3 Mb");
    EXPECT_EQ(reserved->text(), "总内存 : 40 Mb");
    EXPECT_EQ(unused->text(), "未使用内存 : 36 Mb");
    counters->sample.managedHeapSize = 13 * MiB;
    Frames(99);
    // The changed sample must not show yet: after the write the counter restarted at 0, and 99
    // frames are one short.
    EXPECT_EQ(heap->text(), "堆内存 : 12 Mb");
    Frames(1);
    EXPECT_EQ(heap->text(), "堆内存 : 13 Mb");
    // A text bound later is picked up by the next write, since the reference is looked at each
    // time.
    Text* allocated = AddText(ui->allocatedMemoryText, "allocated");
    Frames(100);
    EXPECT_EQ(allocated->text(),
              std::string(Platform::MemoryCounters::kEngineName) + "分配 : 3 Mb");
}

TEST_F(GmToolUITest, ButtonFollowsThePointerAndSnapsToTheNearerEdge) {
    Frames(1);
    Platform::RectTransform* button = ui->btn_gm.get();
    struct Case {
        float dropX, dropY, snappedX;
    };
    // The panel's origin is the screen centre (540, 960); the edge is 540 - 50.
    for (const Case c : {Case{700, 1200, 490}, Case{100, 400, -490}, Case{540, 500, -490}}) {
        SCOPED_TRACE(c.dropX);
        const glm::vec3 start = button->localPosition();
        // The centre is added to turn the button's position into screen coordinates. From the
        // second round on the button starts at an edge, for instance at 540 + 490 = 1030.
        auto begin = At(540 + start.x, 960 + start.y);  // on the button
        ui->OnBeginDrag(begin);
        ASSERT_TRUE(ui->mIsDrag);
        auto drag = At(c.dropX, c.dropY);
        ui->OnDrag(drag);
        // The button's centre jumps to the pointer on both axes, and no edge limits it until the
        // drop.
        EXPECT_EQ(button->localPosition(), glm::vec3(c.dropX - 540, c.dropY - 960, 0));
        ui->OnEndDrag(drag);
        EXPECT_FALSE(ui->mIsDrag);
        // The snap changes x alone: a drop at height 1200 stays at 1200 - 960 = 240.
        EXPECT_EQ(button->localPosition(), glm::vec3(c.snappedX, c.dropY - 960, 0));
        Frames(1);
    }
    // A drag that begins off the button moves nothing.
    const glm::vec3 before = button->localPosition();
    // Relative to the centre this is (0, 840), far from the button, which the last case left at
    // (-490, -460).
    auto off = At(540, 1800);
    ui->OnBeginDrag(off);
    EXPECT_FALSE(ui->mIsDrag);
    ui->OnDrag(off);
    ui->OnEndDrag(off);
    EXPECT_EQ(button->localPosition(), before);
}

}  // namespace
}  // namespace DevTools
