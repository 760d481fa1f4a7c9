/*
 * Turns input events into per-frame answers by stamping changes with frame numbers. Feeding calls
 * take the stamp from FeedFrame and reading calls compare it with ReadFrame, so no reset runs at
 * the end of a frame: an old stamp just stops matching, and -1 matches no frame. Wheel, text and
 * movement totals restart on the first feed for a new frame. Devices stack through g_current, each
 * remembering the one it displaced.
 */
#include "platform/input/InputDevice.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace Platform {
namespace {
InputDevice* g_current = nullptr;
}  // namespace

InputDevice::InputDevice() : outer_(g_current) {
    g_current = this;
}

// With nested devices unwound in reverse order, each destructor hands the role back to the device
// it displaced.
InputDevice::~InputDevice() {
    if (g_current == this) g_current = outer_;
}

InputDevice& InputDevice::Current() {
    if (g_current) return *g_current;
    // The constructor also sets g_current, so later calls return on the first line until a newer
    // device takes over. It is allocated once and not deleted, which keeps it usable during static
    // destruction.
    static InputDevice* fallback = new InputDevice();  // the front end's; lives for the process
    return *fallback;
}

long InputDevice::ReadFrame() {
    const Engine* engine = Engine::TryCurrent();
    return engine ? engine->time().frameCount : 0;
}

// Without an engine this and ReadFrame both give 0, so a change fed then can be read back at once.
long InputDevice::FeedFrame() {
    const Engine* engine = Engine::TryCurrent();
    if (!engine) return 0;
    // Frame start has already advanced the frame count; events polled there belong to it.
    if (engine->phase() == FramePhase::FrameStart) return engine->time().frameCount;
    // In any other phase some readers of the current frame may already have run. A press fed in
    // the update of frame 1 is stamped 2, so all readers of frame 2 see it.
    return engine->time().frameCount + 1;
}

void InputDevice::Press_(Press& p) {
    // A repeated press, such as keyboard auto-repeat, must not move downFrame, or the key would
    // read as newly down again.
    if (p.held) return;
    p.held = true;
    p.downFrame = FeedFrame();
}

void InputDevice::Release_(Press& p) {
    if (!p.held) return;
    p.held = false;
    p.upFrame = FeedFrame();
}

namespace {
// Held from the down frame up to, but not including, the up frame. An up stamp older than the down
// stamp is left from an earlier press and is ignored: down 9, up 4 reads held at frame 10. A
// release stamped for the next frame leaves the current one held, and equal stamps read as not
// held.
bool HeldAt(long down, long up, long frame) {
    if (down < 0 || down > frame) return false;
    return !(up >= down && up <= frame);
}
}  // namespace

void InputDevice::MoveMouse(glm::vec2 position) {
    mousePresent_ = true;
    const long frame = FeedFrame();
    // Only the first move of a frame saves the base, so several moves add up to one delta.
    if (mouseMoveFrame_ != frame) {
        mouseBase_ = mouse_;
        mouseMoveFrame_ = frame;
    }
    mouse_ = position;
}

glm::vec2 InputDevice::mouseDelta() const {
    // Without a move stamped for this frame the saved base is stale, so the delta is zero.
    return mouseMoveFrame_ == ReadFrame() ? mouse_ - mouseBase_ : glm::vec2(0.0f);
}

void InputDevice::PressMouse(MouseButton button) {
    mousePresent_ = true;
    Press_(buttons_[static_cast<size_t>(button)]);
}

void InputDevice::ReleaseMouse(MouseButton button) {
    Release_(buttons_[static_cast<size_t>(button)]);
}

bool InputDevice::GetMouseButton(MouseButton button) const {
    const Press& p = buttons_[static_cast<size_t>(button)];
    return HeldAt(p.downFrame, p.upFrame, ReadFrame());
}

bool InputDevice::GetMouseButtonDown(MouseButton button) const {
    return buttons_[static_cast<size_t>(button)].downFrame == ReadFrame();
}

bool InputDevice::GetMouseButtonUp(MouseButton button) const {
    return buttons_[static_cast<size_t>(button)].upFrame == ReadFrame();
}

void InputDevice::ScrollWheel(glm::vec2 delta) {
    const long frame = FeedFrame();
    // The first scroll of a new frame drops the old total; later ones in that frame add to it.
    if (scrollFrame_ != frame) {
        scroll_ = glm::vec2(0.0f);
        scrollFrame_ = frame;
    }
    scroll_ += delta;
}

glm::vec2 InputDevice::mouseScrollDelta() const {
    return scrollFrame_ == ReadFrame() ? scroll_ : glm::vec2(0.0f);
}

// Finds only a finger that is still down. An ended record may stay in the list for a while, and
// skipping it lets the same id begin a new touch.
InputDevice::TouchRecord* InputDevice::FindTouch(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId && t.endFrame < 0) return &t;
    return nullptr;
}

// Keeps records ending in the current or a later frame, since readers have still to see them end.
// Called only from BeginTouch, which is enough to bound the list, because Live already hides
// finished records.
void InputDevice::DropFinishedTouches() {
    const long frame = ReadFrame();
    std::erase_if(touches_,
                  [frame](const TouchRecord& t) { return t.endFrame >= 0 && t.endFrame < frame; });
}

void InputDevice::BeginTouch(int fingerId, glm::vec2 position) {
    DropFinishedTouches();
    if (FindTouch(fingerId)) return;  // that finger is already down
    TouchRecord t;
    t.fingerId = fingerId;
    // Equal positions make the first move measure from where the finger landed.
    t.position = t.basePosition = position;
    t.beganFrame = FeedFrame();
    touches_.push_back(t);
}

void InputDevice::MoveTouch(int fingerId, glm::vec2 position) {
    TouchRecord* t = FindTouch(fingerId);
    if (!t) return;
    const long frame = FeedFrame();
    if (t->moveFrame != frame) {
        t->basePosition = t->position;
        t->moveFrame = frame;
    }
    t->position = position;
}

// Only marks the record, which stays readable through its end frame. A tap begun and ended for
// frame 1 gets end frame 2.
void InputDevice::EndTouch(int fingerId) {
    TouchRecord* t = FindTouch(fingerId);
    if (!t) return;
    // A touch must be seen down for one frame before it ends.
    t->endFrame = std::max(FeedFrame(), t->beganFrame + 1);
}

void InputDevice::CancelTouch(int fingerId) {
    TouchRecord* t = FindTouch(fingerId);
    if (!t) return;
    t->endFrame = std::max(FeedFrame(), t->beganFrame + 1);
    t->canceled = true;
}

// The end frame counts as live, so that Ended or Canceled can be reported; a touch fed for a later
// frame does not count yet.
bool InputDevice::Live(const TouchRecord& t, long frame) const {
    return t.beganFrame <= frame && (t.endFrame < 0 || t.endFrame >= frame);
}

int InputDevice::touchCount() const {
    const long frame = ReadFrame();
    return static_cast<int>(std::count_if(touches_.begin(), touches_.end(),
                                          [&](const TouchRecord& t) { return Live(t, frame); }));
}

Touch InputDevice::GetTouch(int index) const {
    const long frame = ReadFrame();
    for (const auto& t : touches_) {
        if (!Live(t, frame)) continue;
        // Counts down over live touches only, so indexes match touchCount.
        if (index-- > 0) continue;
        Touch out;
        out.fingerId = t.fingerId;
        out.position = t.position;
        out.deltaPosition = t.moveFrame == frame ? t.position - t.basePosition : glm::vec2(0.0f);
        // Order matters when several stamps match: a touch that began and moved in one frame
        // reports Began, yet still carries its movement in deltaPosition.
        if (t.beganFrame == frame)
            out.phase = TouchPhase::Began;
        else if (t.endFrame == frame)
            out.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        else if (t.moveFrame == frame)
            out.phase = TouchPhase::Moved;
        else
            out.phase = TouchPhase::Stationary;
        return out;
    }
    return Touch{};
}

void InputDevice::PressKey(KeyCode key) {
    // The key value indexes keys_ directly, so Count and above would run past the array.
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    Press_(keys_[static_cast<size_t>(key)]);
}

void InputDevice::ReleaseKey(KeyCode key) {
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    Release_(keys_[static_cast<size_t>(key)]);
}

bool InputDevice::GetKey(KeyCode key) const {
    if (key >= KeyCode::Count) return false;
    const Press& p = keys_[static_cast<size_t>(key)];
    return HeldAt(p.downFrame, p.upFrame, ReadFrame());
}

bool InputDevice::GetKeyDown(KeyCode key) const {
    return key < KeyCode::Count && key != KeyCode::None &&
           keys_[static_cast<size_t>(key)].downFrame == ReadFrame();
}

bool InputDevice::GetKeyUp(KeyCode key) const {
    return key < KeyCode::Count && key != KeyCode::None &&
           keys_[static_cast<size_t>(key)].upFrame == ReadFrame();
}

bool InputDevice::anyKey() const {
    const long frame = ReadFrame();
    for (const Press& p : keys_)
        if (HeldAt(p.downFrame, p.upFrame, frame)) return true;
    for (const Press& p : buttons_)
        if (HeldAt(p.downFrame, p.upFrame, frame)) return true;
    return false;
}

void InputDevice::TypeText(std::string_view utf8) {
    const long frame = FeedFrame();
    if (typedFrame_ != frame) {
        typed_.clear();
        typedFrame_ = frame;
    }
    typed_.append(utf8);
}

// The view points into typed_, so it lasts only until the next TypeText or Clear; copy the text to
// keep it.
std::string_view InputDevice::inputString() const {
    return typedFrame_ == ReadFrame() ? std::string_view(typed_) : std::string_view();
}

void InputDevice::Clear() {
    buttons_ = {};
    keys_ = {};
    touches_.clear();
    scroll_ = glm::vec2(0.0f);
    scrollFrame_ = -1;
    typed_.clear();
    typedFrame_ = -1;
    // The position stays, but the pending delta is dropped.
    mouseMoveFrame_ = -1;
}

}  // namespace Platform
