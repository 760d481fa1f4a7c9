/*
 * Moves the GM button with the pointer and refreshes the panel's read-outs frame by frame. The
 * three drag handlers work in sequence and share `mIsDrag`: only a drag that begins on the button
 * raises it, and without it the other two do nothing. `Update` keeps two separate rhythms, real
 * time for the frame rate and a count of frames for the memory texts. Widgets are reached through
 * references that may be empty, so each is checked before use.
 */
#include "devtools/console/GmToolUI.h"

#include <cstdio>

#include "platform/diagnostics/MemoryCounters.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/events/PointerEventData.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/kit/UIRootSeam.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/WidgetEvent.h"

namespace DevTools {

// Integer division drops the remainder: 12 MiB and 5 bytes read 12, and one byte less than 37 MiB
// reads 36.
std::string MemoryReadout(const std::string& label, uint64_t bytes) {
    return label + std::to_string(bytes / 1048576u) + " Mb";
}

// The screen size is read once, at construction, and the drag handlers calculate with these
// values.
GmToolUI::GmToolUI()
    : ScreenW(static_cast<float>(Platform::Screen::width())),
      ScreenH(static_cast<float>(Platform::Screen::height())) {}

void GmToolUI::OnBeginDrag(Platform::PointerEventData& eventData) {
    Platform::RectTransform* button = btn_gm.get();
    if (!button) return;
    glm::vec2 local{};
    const Platform::Camera* camera = Framework::UI::UIRootSeam::uiCamera();
    if (!Platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *button, eventData.position, camera, local))
        return;
    // The point has been converted to the button's own space, so it can be tested against `rect()`
    // directly wherever the button stands.
    mIsDrag = button->rect().Contains(local);
}

void GmToolUI::OnDrag(Platform::PointerEventData& eventData) {
    Platform::RectTransform* button = btn_gm.get();
    if (!mIsDrag || !button) return;
    // The panel's origin is the screen centre.
    button->SetLocalPosition(
        {eventData.position.x - ScreenW * 0.5f, eventData.position.y - ScreenH * 0.5f, 0.0f});
}

void GmToolUI::OnEndDrag(Platform::PointerEventData&) {
    Platform::RectTransform* button = btn_gm.get();
    if (!mIsDrag || !button) return;
    const glm::vec3 at = button->localPosition();
    // The x at which the button touches the side: a 1080 wide screen and a 100 wide button give
    // 540 - 50 = 490.
    const float edge = ScreenW * 0.5f - button->rect().width * 0.5f;
    // An x of exactly 0 goes to the left edge. The height at which the button was dropped is kept.
    button->SetLocalPosition({at.x > 0.0f ? edge : -edge, at.y, 0.0f});
    mIsDrag = false;
}

void GmToolUI::Start() {
    _fpsDelay = 0.5f;
    // Both times start equal, so the first interval is measured from here and not from the start
    // of the program.
    _curTime = _lastTime = Platform::Time::realtimeSinceStartup();
}

void GmToolUI::Update() {
    ++_framesIndex;
    _curTime = Platform::Time::realtimeSinceStartup();
    if (_curTime - _lastTime > _fpsDelay) {
        // Divides by the time that really passed, which is longer than the delay and so never
        // zero. At 60 frames a second, 31 frames in about 0.517 s give 60.
        _fps = static_cast<float>(_framesIndex) / (_curTime - _lastTime);
        _lastTime = _curTime;
        _framesIndex = 0;
        if (Platform::Text* text = fpsText.get()) {
            char buffer[48];
            std::snprintf(buffer, sizeof buffer, "FPS : %.2f", static_cast<double>(_fps));
            text->SetText(buffer);
        }
    }
    // `_index` starts at 1, so the first write comes on the 99th update and later ones every 100.
    if (++_index >= _indexCount) {
        _index = 0;
        WriteMemory();
    }
}

void GmToolUI::WriteMemory() {
    // One sample serves all five texts, so they describe the same moment.
    const Platform::MemorySample s = Platform::MemoryCounters::Sample();
    const auto write = [](const Platform::Ref<Platform::Text>& ref, const std::string& label,
                          uint64_t bytes) {
        if (Platform::Text* text = ref.get()) text->SetText(MemoryReadout(label, bytes));
    };
    write(heapSizeText, "堆内存 : ", s.managedHeapSize);
    write(usedSizeText, "使用大小 : ", s.managedUsedSize);
    write(allocatedMemoryText,
          std::string(Platform::MemoryCounters::kEngineName) + "分配 : ", s.totalAllocated);
    write(reservedMemoryText, "总内存 : ", s.totalReserved);
    write(unusedReservedMemoryText, "未使用内存 : ", s.totalUnusedReserved);
}

// Only the widget references are registered; the drag state and the counters stay internal.
CLIENT_CLASS(GmToolUI, "DevTools.GmToolUI", UI::DoTweenMode) {
    c.Mark(UI::ComponentClass::Of<GmToolUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/GmTool/GmToolUI.prefab"});
    c.Property("btn_gm", &GmToolUI::btn_gm);
    c.Property("fpsText", &GmToolUI::fpsText);
    c.Property("heapSizeText", &GmToolUI::heapSizeText);
    c.Property("usedSizeText", &GmToolUI::usedSizeText);
    c.Property("allocatedMemoryText", &GmToolUI::allocatedMemoryText);
    c.Property("reservedMemoryText", &GmToolUI::reservedMemoryText);
    c.Property("unusedReservedMemoryText", &GmToolUI::unusedReservedMemoryText);
}

}  // namespace DevTools
