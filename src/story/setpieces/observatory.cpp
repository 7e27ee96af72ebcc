/*
 * Runs a timed set-piece over one song: a rule object counts points and losses in phases, a pure
 * function turns the song time into a look, and a driver component joins the two on screen. Each
 * frame the driver ticks the rules with the play's draw clock and then draws, while judgements
 * reach the rules through the judge session's events. The phases feed each other, as points from
 * the prepare phase lower the fill at which the towers start. The plugin owns the rules and builds
 * the pictures. The same song times stand in the rules, the look and the drawing, so they must be
 * changed together.
 */
#include "story/setpieces/observatory.h"

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "content/chart/note_event.h"
#include "play/game_control.h"
#include "play/judge/judge_session.h"
#include "play/judge_system_wrap.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <cmath>

namespace zv::story {

namespace {

// Limits from above only, which is enough because the gains added to the points are zero or more.
int Cap(int v) { return std::min(v, ObservatorySetPiece::kFull); }

}  // namespace

// Help grows with failed tries while the stored progress is negative: 0 to 2 failures give level
// 0, 3 to 5 give 1, 6 to 10 give 2 and more give 3. With progress at 0 or above the failures are
// ignored.
ObservatorySetPiece::ObservatorySetPiece(int obsProgress, int failedTimes, int difficulty) : difficulty_(difficulty) {
    if (obsProgress >= 0) {
        helpLevel_ = 0;
    } else {
        const int f = failedTimes;
        helpLevel_ = f <= 2 ? 0 : f <= 5 ? 1 : f <= 10 ? 2 : 3;
    }
    // Each of the nine ropes is worth helpLevel_ + 1 losses, so the store starts at 9, 18, 27 or
    // 36. RopeAlpha relies on the same product.
    ropePoint_ = 9 * (helpLevel_ + 1);
    // Tick runs these in the order they are added, also when one long frame makes several due at
    // once, so keep them sorted by time or the wrong phase may be left standing.
    When(31, [this] { state_ = State::Prepare; });
    When(113, [this] { state_ = State::Immune; });
    // The towers start with what the prepare phase fell short by. With no points gathered they
    // start at kFull, which has no effect while the phase is immune but fails on the tick that
    // enters the tower phase at 118 s.
    When(113, [this] { towerL_ = towerR_ = towerFar_ = kFull - preparePoint_; });
    When(118, [this] { state_ = State::Tower; });
    When(147, [this] { state_ = State::Immune; });
    When(150, [this] { state_ = State::Rope; });
    When(209, [this] { ended_ = true; });
}

void ObservatorySetPiece::When(float time, std::function<void()> action) { events_.push_back({time, std::move(action)}); }

// The running phase decides what a judgement means. Results without a branch, and all results in
// the immune phase, change nothing.
void ObservatorySetPiece::OnJudge(EJudgeResult judge, int direction) {
    const int h = helpLevel_;
    switch (state_) {
        case State::Immune: return;
        case State::Prepare: {
            int gain = 0;
            // At difficulty 1 and help level 2, a Decrypted gives 13 * 3 = 39 points and a
            // Received 2 * 3 = 6.
            if (judge == EJudgeResult::Decrypted) gain = (difficulty_ == 0 ? 15 : difficulty_ == 1 ? 13 : 10) * (h + 1);
            else if (judge == EJudgeResult::Received) gain = (difficulty_ == 0 ? 3 : 2) * (h + 1);
            preparePoint_ = Cap(preparePoint_ + gain);
            return;
        }
        case State::Tower: {
            int gain = 0;
            // Points count against the player here, so help divides instead of multiplying. The
            // integer division rounds down: for help levels 0 to 3 a Received adds 100, 50, 33 or
            // 25 and a Lost 500, 250, 166 or 125.
            if (judge == EJudgeResult::Received) gain = 100 / (h + 1);
            else if (judge == EJudgeResult::Lost) gain = 500 / (h + 1);
            // Direction -1 goes to towerL_, 0 to towerR_ and 1 to towerFar_; any other value is
            // dropped.
            if (direction == -1) towerL_ = Cap(towerL_ + gain);
            else if (direction == 0) towerR_ = Cap(towerR_ + gain);
            else if (direction == 1) towerFar_ = Cap(towerFar_ + gain);
            return;
        }
        case State::Rope:
            if (judge == EJudgeResult::Lost) {
                // Logged before the decrement, so the line shows the count the loss was taken
                // from.
                log_.push_back("Lost:" + std::to_string(ropePoint_) + "!!");
                --ropePoint_;
            }
            return;
    }
}

void ObservatorySetPiece::Tick(float now, float dt) {
    for (Event& event : events_) {
        // An event fires once, on the first tick at or after its time. If the clock steps back
        // past it, it does not fire again.
        if (event.done || now < event.time) continue;
        event.done = true;
        log_.push_back("TIME: " + std::to_string(static_cast<int>(event.time)));
        event.action();
    }
    // Checked after the events, so a phase entered in this tick is tested at once. One full tower
    // is enough, and later ticks do not clear the failure.
    if ((state_ == State::Tower && (towerL_ >= kFull || towerR_ >= kFull || towerFar_ >= kFull)) ||
        (state_ == State::Rope && ropePoint_ <= 0)) {
        failed_ = true;
    }
    // The tick that fails already counts with its whole dt.
    if (failed_) sinceFailure_ += dt;
}

int ObservatorySetPiece::PreparePercent() const {
    // In the default rounding mode a tie goes to the even number, so 12.5 shows as 12 and 13.5 as
    // 14.
    return static_cast<int>(std::nearbyint(100.0 * preparePoint_ / kFull));
}

float ObservatorySetPiece::RopeAlpha(int rope) const {
    const int h = helpLevel_ + 1;
    // Rope 0 fades first and rope 8 last. With h = 2 and 17 points left, rope 0 gets (17 - 16) / 2
    // = 0.5 and the others stay at 1. The clamp holds ropes that are whole or gone at 1 or 0.
    return static_cast<float>(std::clamp(ropePoint_ - (8 - rope) * h, 0, h)) / static_cast<float>(h);
}

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Progress of a tween that starts at `start` and lasts `duration`, eased.
float Progress(float now, float start, float duration) { return Clamp01((now - start) / duration); }
float OutCubic(float t) { return 1 - std::pow(1 - t, 3.0f); }
float InCubic(float t) { return t * t * t; }
// The max keeps a rounding error near t = 1 from handing sqrt a negative number.
float InCirc(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }
float OutCirc(float t) { return std::sqrt(std::max(0.0f, 1 - (t - 1) * (t - 1))); }
float OutSine(float t) { return std::sin(t * 1.5707963f); }
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// Ropes 2 and 5 are also the two that drive the squares in ObservatoryLookAt.
float RopeBaseAlpha(int rope) { return rope == 2 || rope == 5 ? 1.0f : 0.7f; }

// Depends on the time alone, so a dropped frame or a jump of the clock still gives the picture for
// that moment. The blocks run in time order and later ones overwrite what earlier ones set, so
// they cannot be reordered.
ObservatoryLook ObservatoryLookAt(float now) {
    ObservatoryLook look;
    if (now < 31) return look;
    // 31 s: the prepare phase opens.
    const float open = OutCubic(Progress(now, 31, 2));
    look.sides = now < 149;
    look.canvasAlpha = open;
    look.baseFill = open;
    // The bases show as a dim blue track, so the empty bar reads against the night.
    look.baseColor = Color{0.22f, 0.28f, 0.45f, 0.5f * open};
    // 109 s: the hidden towers fade; 112 s they rise.
    const float fade = Progress(now, 109, 2.9f);
    look.towerAlpha = (1 - fade) * 0.32f;
    look.bottomGrey = (1 - fade) * 0.25f;
    look.towerAt = {glm::vec2{-14.8f, 3.56f}, glm::vec2{14.8f, 3.56f}, glm::vec2{-0.51f, 83.07f}, glm::vec2{-0.1f, 3}};
    if (now >= 112) {
        look.towers = true;
        const float p = Progress(now, 112, 0.7f);
        // The factor 0.5 stops the blend halfway: at p = 1 the colour is 0.75 grey with alpha 0.5.
        look.barColor = Lerp(Color{1, 1, 1, 1}, Color{0.5f, 0.5f, 0.5f, 0}, p * 0.5f);
        look.glitch = 3 * InCirc(p);
        const float a = OutSine(p);
        // The move ends at heights 1.56, 63.07 and -1.8, which are the starting heights of the 113
        // s block. Change both together, or the towers jump.
        look.towerAt = {glm::vec2{-14.8f, 3.56f - 2 * a}, glm::vec2{14.8f, 3.56f - 2 * a},
                        glm::vec2{-0.51f, 83.07f - 20 * a}, glm::vec2{-0.1f, 3 - 4.8f * a}};
        look.towerAlpha = 0.25f * p;
        look.bottomGrey = 0.25f * p;
    }
    if (now >= 113) {
        // 113 s: the prepare phase closes; the bars flicker into their tower look and the towers sink.
        look.barColor = Color{1, 1, 1, 1};
        const float g1 = Progress(now, 113, 0.5f);
        // Climbs to 3 by 113.5 s, then settles at 3 - 2.7 = 0.3 from 114.3 s on.
        look.glitch = now < 113.5f ? 3 * InCirc(g1) : 3 - 2.7f * OutCirc(Progress(now, 113.5f, 0.8f));
        // How long each of the alternating looks lasts, 0.95 s in all. At 113.15 s the first 0.1
        // is used up, so step is 1 and the prepare look shows; at 113.25 s step is 2 and the tower
        // look is back. After the last entry the tower look stays.
        static constexpr float kFlicker[] = {0.1f, 0.1f, 0.1f, 0.15f, 0.3f, 0.2f};
        float t = now - 113;
        int step = 0;
        while (step < 6 && t >= kFlicker[step]) t -= kFlicker[step++];
        look.towerLook = step >= 6 || step % 2 == 0;
        const float sink = Progress(now, 113, 2);
        look.towerAt = {glm::vec2{-14.8f, 1.56f - 16.56f * sink}, glm::vec2{14.8f, 1.56f - 16.56f * sink},
                        glm::vec2{-0.51f, 63.07f - 113.07f * sink}, glm::vec2{-0.1f, -1.8f - 18.2f * sink}};
        look.towerAlpha = (1 - sink) * 0.32f;
        look.bottomGrey = look.towerAlpha;
        look.station = true;
        // Reaches 1 at 118 s, the moment the rules enter the tower phase.
        look.stationNoise = InCubic(Progress(now, 113, 5));
    }
    if (now >= 115) {
        // The sunk towers give way to the clean ones, which rise with the far bar.
        look.towers = false;
        look.cleanTowers = true;
        // Starts half a second after the block opens, so until 115.5 s the clean towers are active
        // with alpha 0. The move ends at 118 s, when the tower phase begins.
        const float a = OutCirc(Progress(now, 115.5f, 2.5f));
        const float p = a;
        look.cleanAt = {glm::vec2{-6.49f, 10 - 9.48f * a}, glm::vec2{6.49f, 10 - 9.48f * a}, glm::vec2{0, 7 - a}};
        look.cleanAlphaSide = 0.75f * p;
        look.cleanAlphaFar = 0.375f * p;
        look.farBarAlpha = 0.4f + 0.6f * a;
    }
    if (now >= 147) {
        // 147 s: the towers close; the three bars fill up, then flicker out.
        look.ropes = true;
        // A value of zero or more tells Draw to stretch the bars from the fills it caught to full.
        look.closeFill = OutCirc(Progress(now, 147, 2));
        if (now >= 149) {
            look.baseColor = Color{0, 0, 0, 0};
            const float p = OutCirc(Progress(now, 149, 1.2f));
            // Counts from 0 to 10, quickly at first. Draw takes odd steps as noise, even ones as
            // dark and a negative value as no flicker.
            look.flicker = now < 150.2f ? static_cast<int>(std::nearbyint(10 * p)) : -1;
        }
    }
    // Rope i comes in at 149 + 0.1 * i and goes out at 204 + 0.1 * i, so the last one is fully
    // drawn at 150.5 s and gone at 205.5 s, before the rules end at 209 s.
    for (int i = 0; i < 9; ++i) {
        const float in = 149 + 0.1f * static_cast<float>(i);
        if (now < in) continue;
        const float base = RopeBaseAlpha(i);
        float shown = OutCubic(Progress(now, in, 0.7f)) * base;
        const float out = 204 + 0.1f * static_cast<float>(i);
        if (now >= out) shown = std::min(shown, (1 - OutCubic(Progress(now, out, 0.7f))) * base);
        look.ropeShown[i] = shown;
        // The clean towers dim as the ropes are drawn in.
        look.cleanAlphaSide = static_cast<float>(8 - i) * 0.6f / 8;
        look.cleanAlphaFar = static_cast<float>(8 - i) * 0.375f / 8;
        if (i == 2 || i == 5) {
            // The square fades while its rope is drawn in and returns while the rope goes out,
            // ending at base, which is 1 for these two ropes.
            float square = 1 - InCubic(Progress(now, in, 0.7f));
            if (now >= out) square = base * InCubic(Progress(now, out, 0.7f));
            (i == 2 ? look.squareL : look.squareR) = square;
        }
    }
    return look;
}

namespace {

// Drives the set-piece every frame from the song's time and draws it over the play.
class ObservatoryDriver : public ComponentOf<ObservatoryDriver> {
public:
    // Owned by the plugin, which must outlive this component; the judge handlers hold the same
    // pointer.
    ObservatorySetPiece* piece = nullptr;
    GameControl* game = nullptr;
    CanvasGroup* group = nullptr;
    std::array<Object*, 2> sides{};
    std::array<Image*, 2> bases{};
    std::array<Image*, 2> bars{};
    std::array<RectTransform*, 2> numberBoxes{};
    std::array<Label*, 2> numbers{};
    Image* farBar = nullptr;
    Image* farBorder = nullptr;
    std::array<Image*, 4> towers{};  // left, right, far, bottom
    std::array<Image*, 3> clean{};
    Image* station = nullptr;
    Object* ropeGroup = nullptr;
    std::array<Image*, 9> ropes{};
    std::array<Image*, 2> squares{};
    bool listening_ = false;

    // Listen comes first so that a session is connected as soon as it exists. Tick comes before
    // Draw so that the picture uses this frame's phase and not the last one's.
    void Update() override {
        if (piece == nullptr || game == nullptr) return;
        Listen();
        const float now = game->DrawClock();
        piece->Tick(now, static_cast<float>(GetWorld().Time().deltaTime));
        Draw(now);
    }

private:
    // Turns the look's units into canvas units: {-14.8, 3.56} becomes {-917.6, 100.72}. The far
    // pieces use a much smaller vertical scale, 8 instead of 62.
    static glm::vec2 OnCanvas(glm::vec2 at) { return {at.x * 62.0f, at.y * 62.0f - 120.0f}; }
    static glm::vec2 FarOnCanvas(glm::vec2 at) { return {at.x * 62.0f, 260.0f + at.y * 8.0f}; }

    void Listen() {
        // The session may not exist yet, so this is tried each frame until it does. The flag keeps
        // the handlers from being connected twice, which would count a note double.
        if (listening_ || !game->judgeSystemWrap) return;
        JudgeSession* session = game->judgeSystemWrap->Session();
        if (session == nullptr) return;
        // Taps and links, and the heads and tails of snakes, feed the phase that runs.
        ObservatorySetPiece* target = piece;
        session->events.noteJudged.Connect(Watch(), [target](const NoteEvent& note, EJudgeResult result) {
            target->OnJudge(result, DirectionOfX(note.X()));
        });
        session->events.observatoryJudge.Connect(Watch(), [target](EJudgeResult result, int direction) {
            target->OnJudge(result, direction);
        });
        listening_ = true;
    }

    float Noise() {
        // The unsigned product wraps around by design. Dropping the low 8 bits leaves 24, which a
        // float holds exactly, so the result is at least 0 and stays below 1.
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<float>(seed_ >> 8) / 16777216.0f;
    }

    void Draw(float now) {
        using S = ObservatorySetPiece::State;
        const ObservatoryLook look = ObservatoryLookAt(now);
        const S phase = piece->Phase();
        if (group) group->alpha = look.canvasAlpha;
        // The fill the prepare phase left, caught as it closes; the towers' fills as the closing begins.
        if (now >= 113 && newFill_ < 0) newFill_ = bars[0] ? 1 - bars[0]->fillAmount : 1;
        // Must run before the loop below changes the fills, and only once, or the stretch would
        // start again from its own result.
        if (now >= 147 && closeFrom_[0] < 0) {
            for (int i = 0; i < 2; ++i) closeFrom_[i] = bars[i] ? bars[i]->fillAmount : 0;
            closeFrom_[2] = farBar ? farBar->fillAmount : 0;
        }
        const float a = static_cast<float>(piece->PreparePoint()) / ObservatorySetPiece::kFull;
        const auto points = piece->TowerPoints();
        for (int i = 0; i < 2; ++i) {
            if (sides[i]) sides[i]->SetActive(look.sides);
            if (!bars[i] || !bases[i]) continue;
            bases[i]->fillAmount = look.baseFill;
            bases[i]->color = look.baseColor;
            bars[i]->color = look.barColor;
            if (phase == S::Prepare) {
                // The prepare look and the tower look fill from different origins, so the origin
                // has to change together with the amount.
                bars[i]->fillOrigin = 1;
                bars[i]->fillAmount = a;
            } else if (phase == S::Tower) {
                bars[i]->fillOrigin = 0;
                bars[i]->fillAmount = static_cast<float>(points[i]) / ObservatorySetPiece::kFull;
            } else if (now >= 113 && now < 147) {
                // The two looks the bars flicker between as the towers take over.
                bars[i]->fillOrigin = look.towerLook ? 0 : 1;
                bars[i]->fillAmount = look.towerLook ? newFill_ : 1 - newFill_;
                bases[i]->color = look.towerLook ? Color{0.5f, 0.1f, 0.1f, 0.5f} : Color{0.25f, 0.25f, 0.25f, 0.5f};
                bars[i]->color = look.towerLook ? theme::kRed : theme::kCyan;
            }
            // Comes after the phase branches so that it wins over them. From 0.4, a closeFill of
            // 0.5 gives 0.4 + 0.6 * 0.5 = 0.7; at 1 the bar is full whatever it started from.
            if (look.closeFill >= 0) bars[i]->fillAmount = closeFrom_[i] + (1 - closeFrom_[i]) * look.closeFill;
            if (look.flicker >= 0) {
                // Odd steps show a random colour whose alpha falls from 0.9 at step 1 to 0.1 at
                // step 9.
                bars[i]->color = look.flicker % 2 ? Color{Noise(), Noise(), Noise(), 1 - look.flicker / 10.0f}
                                                  : Color{0, 0, 0, 0};
            }
            // The glitch shakes the bars sideways.
            if (auto* rect = bars[i]->GetObject().GetComponent<RectTransform>()) {
                // Centred on 0: a glitch of 3 moves the bar by up to 15 either way, one of 0.3 by
                // up to 1.5.
                rect->anchoredPosition = {(Noise() - 0.5f) * look.glitch * 10.0f, 0};
            }
            // The height follows the prepare points, from 1.84 at 0% to 429.64 at 100%.
            if (numberBoxes[i]) numberBoxes[i]->anchoredPosition = {0, (-8.68f + 6.9f * a) * 62.0f + 540.0f};
            if (numbers[i]) {
                numbers[i]->SetText(std::to_string(piece->PreparePercent()) + "%");
                numberBoxes[i]->GetObject().SetActive(now < 113);
            }
        }
        if (farBar) {
            farBar->GetObject().Parent()->SetActive(look.cleanTowers && now < 150.2f);
            // Outside the tower phase the last fill stays, because the closing starts from it.
            farBar->fillAmount = phase == S::Tower ? static_cast<float>(points[2]) / ObservatorySetPiece::kFull : farBar->fillAmount;
            if (look.closeFill >= 0) farBar->fillAmount = closeFrom_[2] + (1 - closeFrom_[2]) * look.closeFill;
            // A fuller bar is drawn stronger: half full gives 0.4 + 0.6 * 0.5 = 0.7.
            const float far = phase == S::Tower ? 0.4f + 0.6f * std::clamp(farBar->fillAmount, 0.0f, 1.0f) : look.farBarAlpha;
            farBar->color = look.flicker >= 0 ? (look.flicker % 2 ? Color{Noise(), Noise(), Noise(), 1} : Color{0, 0, 0, 0})
                                              : theme::kRed.WithAlpha(far);
            if (farBorder) farBorder->color = farBorder->color.WithAlpha(look.flicker >= 0 ? 0.0f : far);
        }
        for (int i = 0; i < 4; ++i) {
            if (!towers[i]) continue;
            towers[i]->GetObject().SetActive(look.towers);
            const glm::vec2 at = i == 2   ? FarOnCanvas(look.towerAt[i])
                                 : i == 3 ? glm::vec2{look.towerAt[i].x * 62.0f, look.towerAt[i].y * 40.0f - 640.0f}
                                          : OnCanvas(look.towerAt[i]);
            if (auto* rect = towers[i]->GetObject().GetComponent<RectTransform>()) rect->anchoredPosition = at;
            // The bottom piece stays opaque and darkens towards black, while the other three fade
            // through their alpha.
            towers[i]->color = i == 3 ? Color{look.bottomGrey, look.bottomGrey, look.bottomGrey, 1}
                                      : Color{0.75f, 0.3f, 0.35f, look.towerAlpha};
        }
        for (int i = 0; i < 3; ++i) {
            if (!clean[i]) continue;
            clean[i]->GetObject().SetActive(look.cleanTowers);
            const glm::vec2 at = i == 2 ? FarOnCanvas(look.cleanAt[i]) : OnCanvas(look.cleanAt[i]);
            if (auto* rect = clean[i]->GetObject().GetComponent<RectTransform>()) rect->anchoredPosition = at;
            clean[i]->color = Color{0.75f, 0.9f, 1, i == 2 ? look.cleanAlphaFar : look.cleanAlphaSide};
        }
        if (station) {
            station->GetObject().SetActive(look.station);
            if (look.stationNoise >= 1) {
                station->color = Color{1, 1, 1, 1};
            } else {
                // Twenty draws, each adding its share to one channel, flicker the station while it forms.
                Color c{0, 0, 0, 0.6f * look.stationNoise};
                for (int k = 0; k < 20; ++k) {
                    // Whatever the draws are, the three channels add up to stationNoise, so the
                    // station gets brighter steadily while its hue jumps.
                    const float draw = Noise();
                    (draw < 1.0f / 3 ? c.r : draw < 2.0f / 3 ? c.g : c.b) += look.stationNoise / 20;
                }
                station->color = c;
            }
        }
        if (ropeGroup) ropeGroup->SetActive(look.ropes);
        for (int i = 0; i < 9; ++i) {
            if (!ropes[i]) continue;
            float alpha = look.ropeShown[i];
            // Until the rope phase starts at 150 s the ropes show just as they are drawn in; from
            // then on the losses dim them too. With nothing lost the factor is 1, so nothing jumps
            // at the change.
            if (phase == S::Rope) alpha = piece->RopeAlpha(i) * look.ropeShown[i];
            ropes[i]->color = theme::kGold.WithAlpha(alpha);
        }
        if (squares[0]) squares[0]->color = theme::kCyan.WithAlpha(look.squareL);
        if (squares[1]) squares[1]->color = theme::kCyan.WithAlpha(look.squareR);
    }

    float newFill_ = -1;
    std::array<float, 3> closeFrom_{-1, -1, -1};
    // A fixed start, so each new driver goes through the same sequence of draws.
    uint32_t seed_ = 0x0B5E7u;
};

// The fill starts empty and Draw sets it from then on. With raycastTarget off, the picture does
// not take touches meant for the play.
Image* Fill(kit::Node parent, const std::string& name, kit::Box box, Color colour, FillMethod method, int origin) {
    kit::Node node = parent.Add(name, box);
    Image& image = node.Get().AddComponent<Image>();
    image.type = ImageType::Filled;
    image.fillMethod = method;
    image.fillOrigin = origin;
    image.fillAmount = 0;
    image.color = colour;
    image.raycastTarget = false;
    return &image;
}

Image* Plain(kit::Node parent, const std::string& name, kit::Box box, Color colour) {
    kit::Node node = parent.Add(name, box);
    Image& image = node.Get().AddComponent<Image>();
    image.color = colour;
    image.raycastTarget = false;
    return &image;
}

}  // namespace

GameplayObservatoryPlugin::GameplayObservatoryPlugin(std::function<int(const char*)> saveValue)
    : saveValue_(std::move(saveValue)) {}

// Creates the rules first, since the driver only borrows them, and then the pictures the driver
// moves. The null checks in Draw let a picture be left out.
void GameplayObservatoryPlugin::Init(GameControl& game) {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    // Without a selected chart the difficulty counts as 0, the one with the highest prepare gains.
    const int difficulty = info ? info->SelectedTrackAndChart().second.value_or(0) : 0;
    piece_ = std::make_unique<ObservatorySetPiece>(saveValue_("obsProgress"), saveValue_("obsFailedTime"), difficulty);
    using namespace kit;
    World& world = game.GetWorld();
    Object& canvasObject = world.CreateObject("Observatory", game.GetObject().GetScene());
    Node root = MakeCanvas(canvasObject, 5);
    ObservatoryDriver& driver = canvasObject.AddComponent<ObservatoryDriver>();
    driver.piece = piece_.get();
    driver.game = &game;
    driver.group = &canvasObject.AddComponent<CanvasGroup>();
    // Nothing shows until Draw takes over the alpha, which rises from 31 s on; the group also lets
    // touches through to the play.
    driver.group->alpha = 0;
    driver.group->blocksRaycasts = false;
    // Behind the notes, in the camera's view: the towers that rise and sink, the clean towers and the station.
    Object& behindObject = world.CreateObject("ObservatoryBehind", game.GetObject().GetScene());
    auto& behindCanvas = behindObject.AddComponent<Canvas>();
    behindCanvas.mode = CanvasMode::ScreenCamera;
    behindCanvas.worldCamera = game.mainCamera;
    behindCanvas.planeDistance = 70.0f;  // inside the far plane, behind where the notes appear
    behindCanvas.renderQueue = 1000;     // before the field
    Object& picturesObject = behindObject.AddChild("Pictures");
    auto& picturesRect = picturesObject.AddComponent<RectTransform>();
    picturesRect.SetAnchors({0, 0}, {1, 1});
    picturesRect.sizeDelta = {0, 0};
    Node behind(picturesObject);
    const std::array<glm::vec2, 4> towerSizes{glm::vec2{220, 900}, glm::vec2{220, 900}, glm::vec2{160, 520},
                                              glm::vec2{1800, 120}};
    const char* towerNames[] = {"LTower", "RTower", "FarTower", "BottomTower"};
    for (int i = 0; i < 4; ++i) {
        // Draw sets position and colour every frame, so only the size given here lasts.
        driver.towers[i] = Plain(behind, towerNames[i], Box{.anchor = Anchor::Centre, .size = towerSizes[i]}, Color{});
    }
    const char* cleanNames[] = {"LTowerClean", "RTowerClean", "FarTowerClean"};
    for (int i = 0; i < 3; ++i) {
        driver.clean[i] = Plain(behind, cleanNames[i], Box{.anchor = Anchor::Centre, .size = i == 2 ? glm::vec2{120, 420}
                                                                                                   : glm::vec2{90, 640}},
                                Color{});
    }
    driver.station = Plain(behind, "STATION", Box{.anchor = Anchor::Centre, .offset = {0, 420}, .size = {520, 64}}, Color{});
    // The side bars: a base and a bar each, with the prepare percentage in a box that climbs with it.
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -1160.0f : 1160.0f;
        Node side = root.Add(i == 0 ? "L" : "R", Box{.anchor = Anchor::Bottom, .offset = {x, 160}, .size = {56, 960}});
        driver.sides[i] = &side.Get();
        Image* base = Fill(side, "BarBase", Box{.anchor = Anchor::Fill}, Color{0, 0, 0, 0}, FillMethod::Vertical, 0);
        base->GetObject().GetComponent<RectTransform>()->Stretch();
        driver.bases[i] = base;
        Node barHolder = side.Add("BarHolder", Box{.anchor = Anchor::Fill});
        barHolder.Rect().Stretch(10, 10, 10, 10);
        Image* bar = Fill(barHolder, "Bar", Box{.anchor = Anchor::Fill}, Color{1, 1, 1, 1}, FillMethod::Vertical, 1);
        bar->GetObject().GetComponent<RectTransform>()->Stretch();
        bar->color = theme::kCyan;
        driver.bars[i] = bar;
        Node box = side.Add("NumberBox", Box{.anchor = Anchor::Bottom, .offset = {i == 0 ? 120.0f : -120.0f, 0},
                                            .size = {180, 72}});
        driver.numberBoxes[i] = box.Get().GetComponent<RectTransform>();
        Node number = box.Add("Number", Text{.raw = "0%", .anchor = Anchor::Fill, .size = {180, 72},
                                             .type = theme::kTypeBody, .color = theme::kText, .align = Align::Centre});
        driver.numbers[i] = number.Get().GetComponent<Label>();
    }
    // The far tower's bar along the top, with its border.
    Node far = root.Add("FarBarBaseBorder", Box{.anchor = Anchor::Top, .offset = {0, -150}, .size = {760, 36}});
    Image& border = far.Get().AddComponent<Image>();
    border.color = theme::kRed.WithAlpha(0.4f);
    border.raycastTarget = false;
    driver.farBorder = &border;
    Node farHolder = far.Add("Holder", Box{.anchor = Anchor::Fill});
    farHolder.Rect().Stretch(6, 6, 6, 6);
    driver.farBar = Fill(farHolder, "FarBar", Box{.anchor = Anchor::Fill}, theme::kRed, FillMethod::Horizontal, 0);
    driver.farBar->GetObject().GetComponent<RectTransform>()->Stretch();
    far.Get().SetActive(false);
    // The nine ropes that hold the station, and the two markers among them.
    Node ropes = root.Add("Ropes", Row{.anchor = Anchor::Top, .offset = {0, -60}, .gap = 26});
    driver.ropeGroup = &ropes.Get();
    for (int i = 0; i < 9; ++i) {
        // Starts invisible; Draw replaces the alpha each frame with the rope's share.
        driver.ropes[i] = Plain(ropes, "Rope " + std::to_string(i), Box{.size = {14, 300}}, theme::kGold.WithAlpha(0));
    }
    driver.squares[0] = Plain(root, "squareL", Box{.anchor = Anchor::Top, .offset = {-420, -80}, .size = {40, 40}},
                              theme::kCyan);
    driver.squares[1] = Plain(root, "squareR", Box{.anchor = Anchor::Top, .offset = {420, -80}, .size = {40, 40}},
                              theme::kCyan);
}

// Installs a fresh plugin for the observatory track when it is played from chapter4 outside the
// challenge and battle scenes, so no points or failure carry over from an earlier try.
void PrepareObservatoryPlay(const std::string& address) {
    static std::unique_ptr<GameplayObservatoryPlugin> plugin;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const bool wanted = address == "s/observatory" && info && info->SelectedChapter() == "chapter4" &&
                        !GlobalStaticInfo::IsChallengeScene && !GlobalStaticInfo::IsBattleScene;
    if (!wanted) {
        // Empties the slot only when it holds this plugin, so one set by another mode stays. The
        // object itself is kept in the static.
        if (plugin && GameControl::playModePlugin == plugin.get()) GameControl::playModePlugin = nullptr;
        return;
    }
    // The save is read when Init calls this function, not here, so the values are those at the
    // start of the play. Any key other than obsProgress gives the failure count.
    plugin = std::make_unique<GameplayObservatoryPlugin>([](const char* key) {
        SaveState& save = TheSave();
        DictStorage dict(save);
        return std::string(key) == "obsProgress" ? dict.GetObsProgress() : dict.GetObsChallengeFailedTime();
    });
    // The assignment above destroyed the previous plugin, so the slot must point to the new one
    // before it is used again.
    GameControl::playModePlugin = plugin.get();
}

}  // namespace zv::story
