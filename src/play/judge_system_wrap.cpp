/*
 * Owns a play's JudgeSession together with the input channel that feeds it. StartJudging builds
 * both from the controller's chart, LateUpdate drains the channel into the session and copies the
 * results to the controller, and StopJudging drops both. The session is handed this object and the
 * controller by reference. Without a session LateUpdate does nothing, so stopping and starting
 * again between frames is allowed.
 */
#include "play/judge_system_wrap.h"

#include "core/handover/global_static_info.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "play/game_control.h"
#include "play/judge_frame.h"

namespace zv {

namespace {
constexpr double kTouchPolling = 240.0;  // Hz
constexpr std::size_t kEventsReserved = 256;
}  // namespace

JudgeSystemWrap::JudgeSystemWrap() = default;
JudgeSystemWrap::~JudgeSystemWrap() = default;

float JudgeSystemWrap::JudgeTime() const { return gameControl ? gameControl->JudgeClock() : 0.0f; }

double JudgeSystemWrap::InputNow() const { return GetWorld().RealSeconds(); }

void JudgeSystemWrap::Start() { StartJudging(); }

void JudgeSystemWrap::StartJudging() {
    if (!gameControl || !gameControl->chart) return;
    World& world = GetWorld();
    InputSystem& input = world.Service<InputSystem>();
    input.SetPollingFrequency(kTouchPolling);
    channel_ = input.OpenChannel();
    frameEvents_.reserve(kEventsReserved);
    // The lambda captures the camera Ref and the world pointer by value, so it does not depend on
    // this function's locals once the session has it.
    Ref<Camera> camera = mainCamera;
    World* w = &world;
    auto normalise = [camera, w](glm::vec2 pixel) {
        if (!camera) return pixel;
        // The screen size is read per call, so a resize counts from the next touch. Without a
        // camera, a render system or a positive size the pixel passes through unconverted.
        const RenderSystem* render = w->TryService<RenderSystem>();
        if (render == nullptr || render->ScreenWidth() <= 0 || render->ScreenHeight() <= 0) return pixel;
        return JudgeFramePoint(*camera, pixel, render->ScreenWidth(), render->ScreenHeight());
    };
    JudgeOptions options;
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) {
        options.trackAddress = info->SelectedTrackAndChart().first.value_or("");
    }
    options.allowCVNotes = gameControl->specialNotes.AllowCVNotes;
    options.tslNotes = gameControl->specialNotes.TSLNotes;
    options.w4tSpShow = gameControl->specialNotes.W4tSpShow;
    options.battle = GlobalStaticInfo::IsBattleScene;
    options.earlyLateDisplay = GameControl::settings.earlyLateDisplay;
    session_ = std::make_unique<JudgeSession>(*gameControl->chart, *this, *gameControl, normalise, options);
    // Copied before onSessionMade runs, so a listener finds the controller's value already set.
    gameControl->all = session_->all;
    if (onSessionMade) onSessionMade(*session_);
}

void JudgeSystemWrap::StopJudging() {
    channel_ = InputChannel();
    session_.reset();
}

void JudgeSystemWrap::LateUpdate() {
    if (!session_ || !gameControl) return;
    // Clearing keeps the capacity reserved in StartJudging, so the buffer is reused from frame to
    // frame.
    frameEvents_.clear();
    channel_.Drain(frameEvents_);
    const FrameTime& time = GetWorld().Time();
    // missIndicator travels both ways: in before judging and back out afterwards, so a change by
    // the controller or by the session is kept.
    session_->missIndicator = gameControl->missIndicator;
    session_->Update(static_cast<float>(time.deltaTime), time.time);
    session_->Pump(frameEvents_);
    gameControl->hit = session_->hit;
    gameControl->missIndicator = session_->missIndicator;
    gameControl->targetScore = gameControl->trueScore = session_->trueScore;
}

void JudgeSystemWrap::OnDestroyed() { StopJudging(); }

}  // namespace zv
