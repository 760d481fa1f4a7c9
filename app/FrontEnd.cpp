/*
 * Turns the start options into an SDL front end, or none, and drives scripted runs from
 * end-of-frame hooks. StartFrontEnd picks the mode and size, wraps the created SDL object in a
 * client front end and then switches on the extras asked for. A click-through walks a list of
 * timed mouse actions from login to home and either quits or hands its hook over to the window
 * tour. Guide steps named during a frame are queued and saved as pictures when that frame ends.
 * Finish() gathers the results after the run, so it has to be called before the front end is
 * destroyed.
 */
#include "app/FrontEnd.h"
#include "app/FrameShot.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "platform/content/ContentRoot.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#ifdef CLIENT_HAS_SDL
#include <vector>

#include "app/GuidePlayer.h"
#include "app/WindowTour.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/sdl/SampleWindow.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"
#include "shell/GameRoot.h"
#include "shell/login/LoginWindow.h"
#include "shell/ui/kit/QuillInputModule.h"
#endif

namespace App {

#ifdef CLIENT_HAS_SDL
namespace {

// Clip names are content addresses below the content folder; anything that could leave it
// (absolute paths, "..") is refused.
std::optional<std::string> ReadClip(const std::string& name) {
    // The test for ".." looks at the whole string, so a name such as "a..b.wav" is refused as
    // well. An empty name would otherwise resolve to the folder itself.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
        Platform::Debug::LogWarning("audio: clip name \"" + name + "\" refused");
        return std::nullopt;
    }
    const std::filesystem::path root = Platform::Content::ContentRoot();
    // The first of the three places that opens wins: for "tap.wav" that is the root, then Audio,
    // then Resources. A clip in the root therefore hides one of the same name further down.
    for (const std::filesystem::path& path :
         {root / name, root / "Audio" / name, root / "Resources" / name}) {
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        // The file is read whole and in binary, so no byte is translated. An empty file gives an
        // empty string, which differs from the nullopt of a clip that was not found.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    return std::nullopt;
}

// The centre of a widget on the screen (overlay canvases lay out in screen pixels).
glm::vec2 ScreenCentre(const Platform::Component* widget) {
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    const auto corners = widget->gameObject()->rectTransform()->GetWorldCorners();
    return glm::vec2((corners[0] + corners[2]) * 0.5f);
}

// The login panel is up, its content update done and its fade-in over.
bool LoginPanelReady(const Login::LoginWindow& w) {
    if (!w.uiLoginWindow || !w.uiLoginWindow->activeInHierarchy()) return false;
    // An absent update window does not hold the login up; an active one does, even when the login
    // panel is already showing behind it.
    if (w.uiResUpdateWindow && w.uiResUpdateWindow->activeInHierarchy()) return false;
    const auto* group = w.uiLoginWindow->GetComponent<Platform::CanvasGroup>();
    // A panel without a CanvasGroup has no fade to wait for and counts as ready.
    return !group || group->alpha() >= 1.0f;
}

// Drives the client from the login window to the home state with mouse clicks on SDL's event
// queue (see FrontEndOptions::clickThrough), one step a few frames apart. Runs at the end of each
// frame, after it was drawn.
class ClickThrough {
  public:
    // `atHome`, when set, runs once the home state has settled instead of quitting.
    ClickThrough(Platform::SdlFrontEnd& fe, std::string loginShot, std::string homeShot,
                 std::function<void()> atHome = {})
        : fe_(fe),
          loginShot_(std::move(loginShot)),
          homeShot_(std::move(homeShot)),
          atHome_(std::move(atHome)) {}
    bool done() const { return step_ == Step::Done; }
    bool succeeded() const { return succeeded_; }

    void OnFrameEnd() {
        ++frames_;
        if (step_ == Step::Done) return;
        const double now = Platform::Engine::Current().realtimeSinceStartup();
        // The clock starts at the first finished frame, so time spent loading before it does not
        // count against the limit.
        if (frames_ == 1) startSeconds_ = now;
        // Tested before the frame gate below, so the limit also applies during a settling pause
        // and while a step polls for something that never comes.
        if (now - startSeconds_ > kMaxSeconds)
            return Fail("the home state was not reached within a minute");
        if (frames_ < nextFrame_) return;
        switch (step_) {
            case Step::WaitForLogin:
                return WaitForLogin();
            case Step::Click:
                return Click();
            case Step::WaitForHome:
                return WaitForHome();
            case Step::Done:
                return;
        }
    }

  private:
    enum class Step { WaitForLogin, Click, WaitForHome, Done };
    // A press or release on a widget, or the check that both toggles are ticked.
    struct Action {
        enum class Kind { Press, Release, CheckToggles } kind;
        // Held as a Ref and tested again when the action runs, because the widget may have been
        // destroyed since the list was built.
        Platform::Ref<Platform::Component> widget;
        const char* name;
    };
    static constexpr double kMaxSeconds = 60.0;  // from the first frame to the home screen
    static constexpr long kSettleFrames = 15;
    static constexpr long kHomeSettleFrames = 90;

    // Sets the earliest frame for the next step: After(3) in frame 20 makes OnFrameEnd return
    // early in frames 21 and 22 and act in frame 23.
    void After(long frames) { nextFrame_ = frames_ + frames; }

    // Polls every frame until the panel is ready, then builds the whole action list once. Leaving
    // this step is what keeps the actions from being added twice.
    void WaitForLogin() {
        Login::LoginWindow* w = Login::LoginWindow::Find();
        if (!w || !LoginPanelReady(*w)) return;
        if (!w->ServiceToggle || !w->PrivacyToggle || !w->StartGameButton)
            return Fail("the login window has no agreement toggles or start button");
        window_ = w;
        using Kind = Action::Kind;
        // Press and release are separate entries, so they fall in different frames. With both
        // toggles, the check and the start button the list holds 2 * 2 + 1 + 2 = 7 actions.
        for (auto* t : {w->ServiceToggle.get(), w->PrivacyToggle.get()}) {
            actions_.push_back({Kind::Press, t, "an agreement toggle"});
            actions_.push_back({Kind::Release, t, "an agreement toggle"});
        }
        // Placed ahead of the start button so that a missed tick is reported as such, and not
        // later as a home state that never came.
        actions_.push_back({Kind::CheckToggles, nullptr, "the agreement toggles"});
        actions_.push_back({Kind::Press, w->StartGameButton.get(), "the start button"});
        actions_.push_back({Kind::Release, w->StartGameButton.get(), "the start button"});
        Platform::Debug::Log("click-through: the login panel is up");
        step_ = Step::Click;
        After(kSettleFrames);
    }

    void Click() {
        // Reached three frames after the last release. No new pause is set, so polling for the
        // home state begins in the next frame.
        if (next_ >= actions_.size()) {
            step_ = Step::WaitForHome;
            return;
        }
        const Action& a = actions_[next_++];
        // A click is only queued here and takes effect in a later frame. The gap lets the
        // interface handle one event before the next is sent or the toggles are read.
        After(3);
        if (a.kind == Action::Kind::CheckToggles) return CheckToggles();
        Platform::Component* widget = a.widget.get();
        if (!widget) return Fail(std::string(a.name) + " is gone");
        // Aims at the graphic a selectable names as its target, since that may lie elsewhere than
        // the middle of the widget's own rectangle.
        auto* selectable = dynamic_cast<Platform::Selectable*>(widget);
        const Platform::Component* target =
            selectable && selectable->targetGraphic ? selectable->targetGraphic.get() : widget;
        // Worked out anew for the press and for the release, so the release follows a widget that
        // moved in between.
        const glm::vec2 at = ScreenCentre(target);
        const bool down = a.kind == Action::Kind::Press;
        if (down)
            Platform::Debug::Log("click-through: clicking " + std::string(a.name) + " at " +
                                 std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
        if (!fe_.PushMouseButton(at, down)) Fail("SDL's event queue refused a click");
    }

    void CheckToggles() {
        Login::LoginWindow* w = window_.get();
        if (!w || !w->ServiceToggle || !w->PrivacyToggle) return Fail("the login window is gone");
        if (!w->ServiceToggle->isOn() || !w->PrivacyToggle->isOn())
            return Fail("the clicks did not tick both agreement toggles");
        Platform::Debug::Log("click-through: both agreement toggles are ticked");
        // Taken while the ticked toggles are still on screen, before the start button is pressed.
        // If writing fails, Shot() ends the run and the start button is never clicked.
        Shot(loginShot_, "login");
    }

    void WaitForHome() {
        auto* root = Game::GameRoot::s_instance();
        if (!root || root->currentStateType() != Game::StateType::HOME) return;
        // The first sight of home only starts the pause: seen in frame 400, the picture is due in
        // frame 490. The state is tested again then, and if it is no longer home the polling goes
        // on.
        if (!homeSeen_) {
            homeSeen_ = true;
            Platform::Debug::Log("click-through: the home state is reached");
            return After(kHomeSettleFrames);
        }
        Shot(homeShot_, "home");
        // Shot() may just have failed and ended the run; without this test the lines below would
        // turn that failure into a success.
        if (step_ == Step::Done) return;
        succeeded_ = true;
        step_ = Step::Done;
        Platform::Debug::Log("click-through: done");
        if (atHome_)
            atHome_();
        else
            Platform::Engine::Current().RequestQuit();
    }

    void Shot(const std::string& path, const char* screen) {
        // No path means no picture was asked for, which is not a failure.
        if (path.empty()) return;
        if (!fe_.SaveScreenshot(path))
            return Fail(std::string("the ") + screen + " screenshot could not be written");
        Platform::Debug::Log(std::string("click-through: ") + screen + " screen written to " +
                             path);
    }

    void Fail(const std::string& why) {
        Platform::Debug::LogError("click-through: FAILED: " + why);
        // Done is final: OnFrameEnd does nothing more, so one failure is logged once and later
        // steps cannot overwrite the result.
        step_ = Step::Done;
        succeeded_ = false;
        Platform::Engine::Current().RequestQuit();
    }

    Platform::SdlFrontEnd& fe_;
    std::string loginShot_, homeShot_;
    std::function<void()> atHome_;
    Step step_ = Step::WaitForLogin;
    long frames_ = 0, nextFrame_ = 0;
    double startSeconds_ = 0.0;
    Platform::Ref<Login::LoginWindow> window_;
    std::vector<Action> actions_;
    size_t next_ = 0;
    bool homeSeen_ = false;
    bool succeeded_ = false;
};

// Owns the SDL front end and whatever runs on it. Its hooks and callbacks capture `this`, so the
// object must stay at one address until the destructor has taken them out.
class SdlClientFrontEnd final : public FrontEnd {
  public:
    SdlClientFrontEnd(Platform::Engine& engine, std::unique_ptr<Platform::SdlFrontEnd> fe,
                      std::string screenshot)
        : engine_(engine), fe_(std::move(fe)), screenshot_(std::move(screenshot)) {
        // Captures the raw pointer from the member, as the parameter has already been moved from.
        // It stays valid until fe_ is destroyed, and the destructor clears the writer before that.
        SetFrameShotWriter(
            [fe = fe_.get()](const std::string& path) { return fe->SaveScreenshot(path); });
        // The event system reads the input device for every scene's canvases.
        Framework::UI::QuillInputModule::EnsureEventSystem();
    }
    ~SdlClientFrontEnd() override {
        SetFrameShotWriter({});
        // Runs before the members are destroyed, so no hook can reach a dead object. A zero token
        // means the hook was not added.
        if (clickHook_) engine_.RemovePhaseHook(clickHook_);
        if (guideHook_) {
            engine_.RemovePhaseHook(guideHook_);
            SetGuideShotTaker({});
        }
    }
    void StartClickThrough(const FrontEndOptions& options) {
        // Left empty without a tour folder, which makes the click-through quit by itself once it
        // is home.
        std::function<void()> atHome;
        if (!options.tourDir.empty())
            atHome = [this, dir = options.tourDir] {
                // Created from inside the end-of-frame hook. The folder was copied into the lambda
                // because `options` need not live that long.
                tour_ = std::make_unique<WindowTour>(*fe_, dir);
            };
        clickThrough_ = std::make_unique<ClickThrough>(*fe_, options.loginShot, options.homeShot,
                                                       std::move(atHome));
        // One hook serves both runs in turn: once tour_ exists the click-through is no longer
        // called, and the tour gets its first call in the following frame.
        clickHook_ = engine_.AddPhaseHook(Platform::FramePhase::EndOfFrame, [this] {
            if (tour_)
                tour_->OnFrameEnd();
            else
                clickThrough_->OnFrameEnd();
        });
    }
    // The guide player's steps, each pictured at the end of the frame that shows it.
    void StartGuideShots(const std::string& dir) {
        guideShotDir_ = dir;
        // Only notes the name, because the frame is not drawn yet at that moment. A step
        // "01-home-guided" is later saved under that name with ".png" in the folder.
        SetGuideShotTaker([this](const std::string& step) { guideShots_.push_back(step); });
        guideHook_ = engine_.AddPhaseHook(Platform::FramePhase::EndOfFrame, [this] {
            for (const std::string& step : guideShots_) {
                const std::string path = guideShotDir_ + "/" + step + ".png";
                // A picture that cannot be written is logged and the rest go on; Finish() does not
                // take it into account.
                if (fe_->SaveScreenshot(path))
                    Platform::Debug::Log("client: guide shot " + path);
                else
                    Platform::Debug::LogError("client: guide shot " + path + " not written");
            }
            guideShots_.clear();
        });
    }
    void ShowSampleWindow() {
        window_ = Platform::BuildSampleWindow(
            Platform::SampleArt::Load((Platform::Content::ContentRoot() / "Art").string()));
        // Kept across the client's scene loads.
        Platform::DontDestroyOnLoad(window_->canvas->gameObject());
        if (window_->eventSystem) Platform::DontDestroyOnLoad(window_->eventSystem);
        window_->startButton->onClick.Add(
            [] { Platform::Debug::Log("sample window: start pressed"); });
        // The index is captured by value since the callbacks outlive the loop; indexes 0 and 1 are
        // logged as toggles 1 and 2.
        for (int i = 0; i < 2; ++i)
            window_->toggles[i]->onValueChanged.Add([i](bool on) {
                Platform::Debug::Log("sample window: toggle " + std::to_string(i + 1) +
                                     (on ? " on" : " off"));
            });
    }
    bool Finish() override {
        bool ok = true;
        if (clickThrough_ && !clickThrough_->succeeded()) {
            // A step that failed has already logged its reason, so only a run cut short is
            // reported here. Both make the result false.
            if (!clickThrough_->done())
                Platform::Debug::LogError(
                    "click-through: FAILED: the run ended before the home "
                    "state was reached");
            ok = false;
        }
        // tour_ stays null when home was not reached; the click-through's own result covers that
        // case.
        if (tour_ && !tour_->succeeded()) {
            if (!tour_->done())
                Platform::Debug::LogError("window-tour: FAILED: the run ended early");
            ok = false;
        }
        // The save stands left of && so that the picture is still written after an earlier
        // failure, when it is of most use.
        if (!screenshot_.empty()) ok = fe_->SaveScreenshot(screenshot_) && ok;
        return ok;
    }

  private:
    Platform::Engine& engine_;
    // Declared before the click-through and the tour, which hold references to it: members are
    // destroyed in reverse order, so this one outlives them.
    std::unique_ptr<Platform::SdlFrontEnd> fe_;
    std::unique_ptr<ClickThrough> clickThrough_;
    std::unique_ptr<WindowTour> tour_;
    Platform::HookToken clickHook_ = 0;
    Platform::HookToken guideHook_ = 0;
    std::string guideShotDir_;
    std::vector<std::string> guideShots_;
    std::string screenshot_;
    std::unique_ptr<Platform::SampleWindow> window_;
};

}  // namespace
#endif

std::unique_ptr<FrontEnd> StartFrontEnd(Platform::Engine& engine, const FrontEndOptions& options) {
    if (options.mode == FrontEndOptions::Mode::Headless) return nullptr;
#ifdef CLIENT_HAS_SDL
    Platform::FrontEndOptions o;
    o.mode = options.mode == FrontEndOptions::Mode::Window
                 ? Platform::FrontEndOptions::Mode::Window
                 : Platform::FrontEndOptions::Mode::Offscreen;
    if (o.mode == Platform::FrontEndOptions::Mode::Offscreen) {
        o.width = 1080;
        // The offscreen size is fixed and any window size in the options is ignored. For a window
        // both sides must be positive: 720 x 0 keeps the default for both.
        o.height = 1920;
    } else if (options.windowWidth > 0 && options.windowHeight > 0) {
        o.width = options.windowWidth;
        o.height = options.windowHeight;
    }
    o.clipLoader = &ReadClip;
    o.allowFullScreen = options.fullScreen && o.mode == Platform::FrontEndOptions::Mode::Window;
    auto fe = Platform::SdlFrontEnd::Create(engine, o);
    // A failed start is not an error: the caller gets null, as for a headless run, and none of the
    // extras below are started.
    if (!fe) {
        Platform::Debug::LogWarning("client: no display; running headless");
        return nullptr;
    }
    auto client =
        std::make_unique<SdlClientFrontEnd>(engine, std::move(fe), options.screenshotPath);
    // These extras are independent and may be combined; each needs the finished client object, as
    // it stores its state there.
    if (options.sampleWindow) client->ShowSampleWindow();
    if (options.clickThrough) client->StartClickThrough(options);
    if (!options.guideShots.empty()) client->StartGuideShots(options.guideShots);
    return client;
#else
    (void)engine;
    Platform::Debug::LogWarning("client: built without SDL; running headless");
    return nullptr;
#endif
}

}  // namespace App
