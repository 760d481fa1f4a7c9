/*
 * Runs coroutines frame by frame through one shared record per started routine, which names the
 * innermost frame to resume next and what it waits for. Starting registers that record with the
 * scheduler and its owner, then runs the body at once to its first suspension, where the awaiter
 * stamps the wait. Each later pass tests the stamped waits and resumes those that are over. Nested
 * routines hand control to each other directly and share the root's record. Ending destroys the
 * root frame first and leaves the record listed until no pass is walking the list.
 */
#include "platform/routine/Routine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace Platform {

namespace {
RoutineScheduler* g_current = nullptr;
// Absorbs rounding in summed frame times: ten steps of 0.1 add up to 0.9999999999999999, which
// must still satisfy a wait until 1.0.
constexpr double kTimeTolerance = 1e-6;

// Rethrows the exception being handled to learn its type, so it may only be called from inside a
// handler; with no active exception the bare throw would terminate the program.
void LogCurrentException() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("routine ended by an exception that is not a std::exception");
    }
}
}  // namespace

namespace detail {

Routine RoutinePromise::get_return_object() noexcept {
    return Routine(RoutineCoro::from_promise(*this));
}

// A finished child makes its parent the top frame before control jumps there, so the parent's next
// wait resumes the parent and not the ended child. The root has no parent: it marks the record
// done and returns a no-op handle, which brings control back to whoever called resume.
std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineCoro h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.task) {
            p.task->top = p.parent;
            p.task->wait.Reset();
        }
        return p.parent;
    }
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

// After this returns the coroutine goes on to its final suspension, so a failed child hands
// control to its parent just as a normal end does.
void RoutinePromise::unhandled_exception() noexcept {
    LogCurrentException();
}

RoutineWait& BeginWait(RoutineCoro h, WaitKind kind) {
    RoutineTask* task = h.promise().task;
    if (!task || !task->scheduler) {
        static thread_local RoutineWait scratch;
        scratch.Reset();
        return scratch;
    }
    RoutineWait& w = task->wait;
    w.Reset();
    w.kind = kind;
    w.frame = task->scheduler->frame();
    if (kind == WaitKind::EndOfFrame) {
        // Here the frame field holds the frame to resume in, not the one the wait began in, so
        // RunEndOfFrame compares it differently from Ready.
        w.frame = task->scheduler->EndOfFrameTarget();
        task->scheduler->NoteEndOfFrameWaiter();
    }
    return w;
}

RoutineScheduler* SchedulerOf(RoutineCoro h) {
    RoutineTask* task = h.promise().task;
    return task ? task->scheduler : nullptr;
}

}  // namespace detail

using detail::RoutineTask;
using detail::RoutineWait;
using detail::WaitKind;

// ---- Routine ----------------------------------------------------------------------------------

Routine::Routine(Routine&& other) noexcept
    : handle_(std::exchange(other.handle_, {})), stepTask_(std::move(other.stepTask_)) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
        stepTask_ = std::move(other.stepTask_);
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The record made here has no scheduler, so waits are written to the scratch record and ignored.
// For a body with a single NextFrame, the first call returns true at the await and the second runs
// to the end and returns false.
bool Routine::Step() {
    if (!handle_) return false;
    if (!stepTask_) {
        // The promise keeps a raw pointer to this record; being on the heap, it keeps its address
        // when the Routine is moved.
        stepTask_ = std::make_unique<RoutineTask>();
        stepTask_->root = handle_;
        stepTask_->top = handle_;
        handle_.promise().task = stepTask_.get();
    }
    if (stepTask_->done) return false;
    stepTask_->wait.Reset();
    stepTask_->top.resume();
    return !stepTask_->done;
}

bool Routine::done() const {
    if (!handle_) return true;
    return stepTask_ ? stepTask_->done : handle_.done();
}

// The child joins the parent's record and becomes its top before it runs, so a wait inside the
// child later resumes the child. Returning its handle starts it at once, within the same resume
// call.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(detail::RoutineCoro parent) noexcept {
    auto& cp = child.promise();
    RoutineTask* task = parent.promise().task;
    cp.task = task;
    cp.parent = parent;
    if (task) {
        task->top = child;
        task->wait.Reset();
    }
    return child;
}

// Runs when the await expression is over or when the waiting parent frame is destroyed, so
// destroying a root takes down the whole chain beneath it.
Routine::NestedAwaiter::~NestedAwaiter() {
    if (child) child.destroy();
}

void RoutineHandle::Stop() const {
    if (task_ && !task_->done && task_->scheduler) task_->scheduler->Stop(task_);
}

// ---- awaitables -------------------------------------------------------------------------------

void NextFrame::await_suspend(detail::RoutineCoro h) const {
    detail::BeginWait(h, WaitKind::NextFrame);
}

void WaitForSeconds::await_suspend(detail::RoutineCoro h) const {
    RoutineWait& w = detail::BeginWait(h, WaitKind::Seconds);
    RoutineScheduler* s = detail::SchedulerOf(h);
    w.until = (s ? s->scaledTime() : 0.0) + seconds;
}

void WaitForSecondsRealtime::await_suspend(detail::RoutineCoro h) const {
    RoutineWait& w = detail::BeginWait(h, WaitKind::RealSeconds);
    RoutineScheduler* s = detail::SchedulerOf(h);
    w.until = (s ? s->realtime() : 0.0) + seconds;
}

void WaitForEndOfFrame::await_suspend(detail::RoutineCoro h) const {
    detail::BeginWait(h, WaitKind::EndOfFrame);
}

void WaitUntil::await_suspend(detail::RoutineCoro h) {
    // Only a pointer into the suspended coroutine frame is kept, so the wait must be dropped
    // before that frame is destroyed; Finish keeps that order.
    detail::BeginWait(h, WaitKind::Condition).condition = this;
}

void WaitForOperation::await_suspend(detail::RoutineCoro h) {
    detail::BeginWait(h, WaitKind::Operation).operation = std::move(operation);
}

void WaitForRoutine::await_suspend(detail::RoutineCoro h) {
    // Sharing the awaited record keeps its done flag readable after the scheduler has dropped it
    // from its list.
    detail::BeginWait(h, WaitKind::Routine).routine = handle.task();
}

// ---- RoutineOwner -----------------------------------------------------------------------------

RoutineOwner::~RoutineOwner() {
    StopAllRoutines();
    // A routine still running here (it destroyed its own owner) ends at its next suspension; it
    // must not find its way back to this owner.
    for (auto& task : tasks_) task->owner = nullptr;
}

RoutineHandle RoutineOwner::StartRoutine(Routine routine) {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    if (!routine.valid()) return {};
    if (!scheduler) {
        Debug::LogWarning("a routine cannot start: no engine is running");
        return {};
    }
    if (!CanStartRoutines()) {
        Debug::LogWarning("a routine cannot start: its object is inactive");
        return {};
    }
    return scheduler->Start(std::move(routine), this);
}

void RoutineOwner::StopRoutine(const RoutineHandle& handle) {
    const auto& task = handle.task();
    if (!task || task->done || task->owner != this || !task->scheduler) return;
    task->scheduler->Stop(task);
}

void RoutineOwner::StopAllRoutines() {
    if (tasks_.empty()) return;
    auto tasks = tasks_;  // Stop edits the list
    for (auto& task : tasks) {
        // A routine that is running now is only flagged by Stop, so it can remain in the owner's
        // list after this loop.
        if (!task->done && task->scheduler) task->scheduler->Stop(task);
    }
    std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) { return t->done; });
}

size_t RoutineOwner::runningRoutineCount() const {
    return static_cast<size_t>(std::count_if(
        tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->done && !t->stopRequested; }));
}

// ---- RoutineScheduler -------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(const TimeState& time, std::function<double()> realtime)
    : time_(time), realtime_(std::move(realtime)) {}

RoutineScheduler::~RoutineScheduler() {
    auto tasks = std::move(tasks_);
    tasks_.clear();
    for (auto& task : tasks) {
        if (!task->done) Finish(*task);
        // Handles may outlive the scheduler; with this pointer cleared, their Stop does nothing.
        task->scheduler = nullptr;
    }
    if (g_current == this) g_current = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() {
    return g_current;
}
void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) {
    g_current = scheduler;
}

long RoutineScheduler::frame() const {
    return time_.frameCount;
}
double RoutineScheduler::scaledTime() const {
    return time_.time;
}

long RoutineScheduler::EndOfFrameTarget() const {
    const long frame = time_.frameCount;
    // In frame 5 with the last started phase at 4, the target is 5; once RunEndOfFrame has set it
    // to 5, the target is 6. Before the first frame both are 0, which gives 1.
    return endOfFrameStarted_ < frame ? frame : frame + 1;
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineOwner* owner) {
    if (!routine.valid()) return {};
    // The record comes from the frame pool as well (one block with its shared count).
    auto task = std::allocate_shared<RoutineTask>(detail::FramePoolAllocator<RoutineTask>{});
    task->root = routine.Release();
    task->top = task->root;
    task->scheduler = this;
    task->owner = owner;
    task->id = nextId_++;
    task->root.promise().task = task.get();
    // Registered before the first resume, because the body may stop itself, stop its owner's
    // routines or end during that run, and Finish then has to find it in the owner's list.
    tasks_.push_back(task);
    if (owner) owner->tasks_.push_back(task);
    Resume(*task);
    return RoutineHandle(std::move(task));
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineTask>& task) {
    if (!task || task->done || task->scheduler != this) return;
    // A coroutine may only be destroyed while suspended, so a running one cannot be finished here.
    if (task->running) {
        task->stopRequested = true;  // ends at its next suspension
        return;
    }
    Finish(*task);
}

void RoutineScheduler::StopAll(RoutineOwner& owner) {
    owner.StopAllRoutines();
}

void RoutineScheduler::Finish(RoutineTask& task) {
    // Marked done before anything is destroyed: destructors of the frame's locals may call Stop
    // again, and that call then returns early.
    task.done = true;
    task.wait.Reset();
    if (task.root) {
        auto root = std::exchange(task.root, {});
        task.top = {};
        root.destroy();  // destroys nested children through their awaiters
    }
    if (RoutineOwner* owner = std::exchange(task.owner, nullptr)) {
        auto& list = owner->tasks_;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == &task) {
                // Fills the gap with the last entry, so the owner's list does not keep start
                // order: removing A from A, B, C leaves C, B.
                list[i] = std::move(list.back());
                list.pop_back();
                break;
            }
        }
    }
    dirty_ = true;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    if (task.done) return;
    task.running = true;
    // Only the kind is cleared; the other fields may be stale until the next Reset, and Ready does
    // not read them while the kind is None.
    task.wait.kind = WaitKind::None;  // the awaiter that suspends it next stamps a new wait
    task.top.resume();
    task.running = false;
    // Covers both a root that reached its end, whose frame still has to be destroyed, and a stop
    // requested while it ran.
    if (task.done || task.stopRequested) Finish(task);
}

// Requiring a later frame keeps a wait begun in this frame from ending in the same one.
// End-of-frame waits are left to RunEndOfFrame.
bool RoutineScheduler::Ready(RoutineTask& task) {
    const RoutineWait& w = task.wait;
    const long frame = time_.frameCount;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::EndOfFrame:
            return false;
        case WaitKind::NextFrame:
            return frame > w.frame;
        case WaitKind::Seconds:
            return frame > w.frame && time_.time >= w.until - kTimeTolerance;
        case WaitKind::RealSeconds:
            return frame > w.frame && realtime_() >= w.until - kTimeTolerance;
        case WaitKind::Operation:
            return frame > w.frame && (!w.operation || w.operation->isDone());
        case WaitKind::Routine:
            return frame > w.frame && (!w.routine || w.routine->done);
        case WaitKind::Condition: {
            if (frame <= w.frame) return false;
            if (!w.condition) return true;
            try {
                return w.condition->Holds();
            } catch (...) {
                LogCurrentException();
                Finish(task);
                // The frame is already destroyed, so the caller must not resume it.
                return false;
            }
        }
    }
    return false;
}

// Tasks are only erased by Compact, which waits for the outermost pass: a raw pointer taken from
// the list stays valid through the resumes of one pass.
void RoutineScheduler::RunFramePhase() {
    ++passDepth_;
    // Routines started during the pass are appended past this count; they have had their first run
    // and wait for a later pass. Indexing also survives the reallocation such an append can cause.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask* task = tasks_[i].get();
        if (task->done || task->running) continue;
        if (Ready(*task)) Resume(*task);
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    const long frame = time_.frameCount;
    // Set even when nobody waits, so that a wait begun later in this frame targets the next one.
    endOfFrameStarted_ = frame;
    // Stopping a waiter does not lower the count, so at worst one pass finds nothing to resume and
    // corrects it.
    if (endOfFrameWaiters_ == 0) return;
    endOfFrameWaiters_ = 0;  // recounted: waiters for a later frame note themselves again below
    ++passDepth_;
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask* task = tasks_[i].get();
        if (task->done || task->running || task->wait.kind != WaitKind::EndOfFrame) continue;
        if (task->wait.frame <= frame)
            Resume(*task);
        else
            ++endOfFrameWaiters_;
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::Compact() {
    if (!dirty_ || passDepth_ > 0) return;
    // The erase keeps the remaining order, on which resuming in start order depends.
    std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) { return t->done; });
    dirty_ = false;
}

// Ended records can linger until Compact, so they are filtered out; unlike the owner's count, this
// one includes routines asked to stop.
size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->done; }));
}

}  // namespace Platform
