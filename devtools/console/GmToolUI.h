#pragma once
// The console panel: the draggable GM button (follows the pointer, snaps to the nearer side
// edge when dropped), and read-outs of the frame rate (about twice a second, over real time) and
// of the engine's memory (every 100 frames). Read-out texts the panel lacks are skipped.
#include <string>

#include "platform/core/RectTransform.h"
#include "platform/core/Ref.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/panels/DoTweenMode.h"

namespace DevTools {

class GmToolUI : public UI::DoTweenMode,
                 public Platform::IBeginDragHandler,
                 public Platform::IDragHandler,
                 public Platform::IEndDragHandler {
  public:
    static constexpr float Kb = 1024.0f;
    static constexpr float Mb = 1048576.0f;

    GmToolUI();

    Platform::Ref<Platform::RectTransform> btn_gm;
    Platform::Ref<Platform::Text> fpsText;
    Platform::Ref<Platform::Text> heapSizeText;
    Platform::Ref<Platform::Text> usedSizeText;
    Platform::Ref<Platform::Text> allocatedMemoryText;
    Platform::Ref<Platform::Text> reservedMemoryText;
    Platform::Ref<Platform::Text> unusedReservedMemoryText;

    float ScreenW = 0.0f;
    float ScreenH = 0.0f;
    bool mIsDrag = false;

    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;

    float fps() const { return _fps; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void WriteMemory();

    int _index = 1;
    int _indexCount = 100;
    int _framesIndex = 0;
    float _fps = 0.0f;
    float _curTime = 0.0f;
    float _lastTime = 0.0f;
    float _fpsDelay = 0.5f;
};

// The text of one memory read-out: label + whole MiB + " Mb".
[[nodiscard]] std::string MemoryReadout(const std::string& label, uint64_t bytes);

}  // namespace DevTools
