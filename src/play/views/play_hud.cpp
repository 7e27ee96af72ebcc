#include "play/views/play_hud.h"

#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "play/judge/judge_events.h"
#include "play/views/hud_rules.h"
#include "ui/widgets/theme.h"

#include <algorithm>

namespace zv {
namespace {

constexpr Color kPanel = theme::kPanel;
constexpr Color kLine = theme::kLine;
constexpr Color kDimText = theme::kDimText;
constexpr Color kText = theme::kText;
const Color kLifeGreen = Color::Hex("#7CFF4F");
constexpr Color kOrange = theme::kOrange;
const Color kFullCombo = Color::Hex("#A6FFA3");
const Color kAllPerfect = Color::Hex("#77E8F8");
constexpr float kPauseSize = 120.0f;
constexpr float kCut = 24.0f;           // the panels' cut corners
constexpr float kJudgementFade = 2.2f;  // per second
constexpr float kOffsetFade = 1.2f;

RectTransform& Place(Object& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Label& AddLabel(Object& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                glm::vec2 size, float fontSize, Color color, text::HAlign align) {
    Object& object = parent.AddChild(name);
    Place(object, anchor, pivot, position, size);
    auto& label = object.AddComponent<Label>();
    label.size = fontSize;
    label.color = color;
    label.align = align;
    // Alignment needs the box's width: the labels wrap within it (none is long enough to), and keep their size.
    label.wrap = true;
    label.shrinkToFit = false;
    return label;
}

// A panel with its top-left and bottom-right corners cut, in the panel's own centred coordinates.
void CutPanel(Image& image, glm::vec2 size, Color color) {
    image.color = color;
    image.customMesh = [size](std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
        const float hx = size.x * 0.5f, hy = size.y * 0.5f;
        const glm::vec2 points[6] = {{-hx + kCut, hy}, {hx, hy}, {hx, -hy + kCut}, {hx - kCut, -hy}, {-hx, -hy},
                                     {-hx, hy - kCut}};
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (const glm::vec2& p : points)
            vertices.push_back({{p, 0.0f}, {0.5f, 0.5f}, {0, 0, -1}, 0xffffffffu, float(Shading::Solid)});
        for (uint32_t i = 1; i + 1 < 6; ++i) {
            indices.push_back(base);
            indices.push_back(base + i);
            indices.push_back(base + i + 1);
        }
    };
}

Button& PauseButton(Object& parent, const char* name, glm::vec2 anchor, glm::vec2 position) {
    Object& object = parent.AddChild(name);
    Place(object, anchor, {0.5f, 0.5f}, position, {kPauseSize, kPauseSize});
    CutPanel(object.AddComponent<Image>(), {kPauseSize, kPauseSize}, kLine);
    auto& button = object.AddComponent<Button>();
    Object& inner = object.AddChild("Panel");
    Place(inner, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kPauseSize - 6, kPauseSize - 6});
    CutPanel(inner.AddComponent<Image>(), {kPauseSize - 6, kPauseSize - 6}, kPanel);
    for (float x : {-14.0f, 14.0f}) {
        Object& bar = inner.AddChild("Bar");
        Place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {12, 44});
        bar.AddComponent<Image>().color = kText;
    }
    return button;
}

}  // namespace

void PlayHud::Build(const std::string& title, const std::string& level, const Color& levelColor) {
    Object& root = GetObject().AddChild("Display");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = 10;

    pauseLeft = &PauseButton(root, "Pause (Left)", {0, 1}, {116, -108});
    pauseRight = &PauseButton(root, "Pause (Right)", {1, 1}, {-116, -108});

    AddLabel(root, "Title", {0, 1}, {0, 0.5f}, {416, -84}, {760, 60}, 46, kText, text::HAlign::Left).SetText(title);
    auto& levelLabel = AddLabel(root, "Level", {0, 1}, {0, 0.5f}, {418, -136}, {600, 40}, 28, levelColor,
                                text::HAlign::Left);
    levelLabel.tracking = 0.3f;
    levelLabel.SetText(level);

    Object& lifeBack = root.AddChild("Life");
    Place(lifeBack, {0.5f, 1}, {0.5f, 0.5f}, {0, -104}, {640, 16});
    lifeBack.AddComponent<Image>().color = kLine;
    Object& lifeFill = lifeBack.AddChild("Fill");
    lifeFill.AddComponent<RectTransform>().Stretch();
    lifeFill_ = &lifeFill.AddComponent<Image>();
    lifeFill_->color = kLifeGreen;
    lifeFill_->type = ImageType::Filled;

    scoreLabel_ = &AddLabel(root, "Score", {1, 1}, {1, 0.5f}, {-420, -100}, {560, 100}, 88, kText, text::HAlign::Right);
    scoreLabel_->tracking = 0.04f;

    comboLabel_ = &AddLabel(root, "Combo", {0.5f, 1}, {0.5f, 0.5f}, {0, -276}, {600, 140}, 104, kText,
                            text::HAlign::Centre);
    comboWord_ = &AddLabel(root, "Combo word", {0.5f, 1}, {0.5f, 0.5f}, {0, -352}, {400, 40}, 28, kDimText,
                           text::HAlign::Centre);
    comboWord_->tracking = 0.35f;
    judgementLabel_ = &AddLabel(root, "Judgement", {0.5f, 0}, {0.5f, 0.5f}, {0, 330}, {600, 44}, 30, kText,
                                text::HAlign::Centre);
    judgementLabel_->tracking = 0.35f;
    offsetLabel_ = &AddLabel(root, "Offset", {0.5f, 1}, {0.5f, 0.5f}, {0, -420}, {400, 80}, 30, kText,
                             text::HAlign::Centre);
    offsetLabel_->wrap = true;

    apfcLabel_ = &AddLabel(root, "All perfect", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {1600, 160}, 120, kText,
                           text::HAlign::Centre);
    apfcLabel_->tracking = 0.2f;
    apfcLabel_->GetObject().SetActive(false);

    Object& progress = root.AddChild("Progress");
    Place(progress, {0, 0}, {0, 0}, {0, 0}, {2560, 8});
    progressFill_ = &progress.AddComponent<Image>();
    progressFill_->color = kOrange;
    progressFill_->type = ImageType::Filled;
    SetCombo(0, true, true);
    SetScore(0);
}

void PlayHud::SetScore(int score) {
    if (score == score_ || scoreLabel_ == nullptr) return;
    score_ = score;
    scoreLabel_->SetText(ScoreText(score));
}

void PlayHud::SetLife(float fraction) {
    if (lifeFill_ != nullptr) lifeFill_->fillAmount = std::clamp(fraction, 0.0f, 1.0f);
}

void PlayHud::SetCombo(int combo, bool isFc, bool isAp) {
    if (comboLabel_ == nullptr) return;
    isFc_ = isFc_ && isFc;
    isAp_ = isAp_ && isAp;
    if (combo == combo_) return;
    if (combo > combo_ && combo >= 2) shineSecond_ = kShineSeconds;
    combo_ = combo;
    const bool shown = bottomMode == BottomDisplayMode::Combo && combo >= 2;
    if (combo < 2) isFc_ = isAp_ = true;
    comboLabel_->GetObject().SetActive(shown);
    comboWord_->GetObject().SetActive(shown);
    if (!shown) return;
    if (auto text = ComboText(combo)) comboLabel_->SetText(*text);
    comboWord_->SetText("COMBO");
}

void PlayHud::SetProgress(float scale) {
    if (progressFill_ != nullptr) progressFill_->fillAmount = std::clamp(1.0f - scale, 0.0f, 1.0f);
}

void PlayHud::ShowJudgement(EJudgeResult result, std::optional<int> offsetMs) {
    if (judgementLabel_ == nullptr) return;
    const char* word = result == EJudgeResult::Decrypted ? "DECRYPTED"
                       : result == EJudgeResult::Received ? "RECEIVED"
                       : result == EJudgeResult::Lost     ? "LOST"
                                                          : nullptr;
    if (word == nullptr) return;
    judgementLabel_->SetText(word);
    judgementProgress_ = 0.0f;
    if (offsetMs) {
        if (auto look = OffsetHintOf(*offsetMs)) {
            offsetLabel_->SetText(look->text);
            offsetLabel_->color = look->color;
            offsetProgress_ = 0.0f;
        }
    }
}

void PlayHud::Listen(JudgeEvents& events) {
    Ref<PlayHud> self = this;
    events.noteJudged.Connect(Watch(), [self](const NoteEvent&, EJudgeResult result) {
        if (self) self->ShowJudgement(result, std::nullopt);
    });
    events.comboShine.Connect(Watch(), [self](bool isFc, bool isAp) {
        if (!self) return;
        self->isFc_ = self->isFc_ && isFc;
        self->isAp_ = self->isAp_ && isAp;
        self->shineSecond_ = kShineSeconds;
    });
    events.forgotNothing.Connect(Watch(), [self] {
        if (self) self->ShowApFc(!self->isAp_);
    });
}

void PlayHud::ShowApFc(bool isFc) {
    apfcTime_ = 0.0f;
    apfcIsFc_ = isFc;
}

void PlayHud::Step(float dt) {
    if (comboLabel_ == nullptr) return;
    if (apfcTime_) {
        *apfcTime_ += dt;
        const float t = *apfcTime_;
        const bool shown = ApFcTextVisible(t, kApFcAppearTime, kApFcDisappearTime);
        if (apfcLabel_->GetObject().ActiveSelf() != shown) apfcLabel_->GetObject().SetActive(shown);
        if (shown) {
            apfcLabel_->SetText(t < kApFcSwitchTime ? "CLEAR" : apfcIsFc_ ? "FULL COMBO" : "ALL PERFECT");
            apfcLabel_->color = apfcIsFc_ ? kFullCombo : kAllPerfect;
        }
        if (t > kApFcDisappearTime) apfcTime_.reset();
    }
    shineSecond_ = std::max(0.0f, shineSecond_ - dt);
    // The shine's own alpha is kept for the glow; the digits stay readable.
    const Color shine = ShineColor(shineSecond_, isFc_, isAp_);
    comboLabel_->color = {shine.r, shine.g, shine.b, 1.0f};
    judgementProgress_ = std::min(1.0f, judgementProgress_ + kJudgementFade * dt);
    judgementLabel_->color = kText.WithAlpha(EarlyLateAlpha(judgementProgress_, 1.0f));
    offsetProgress_ = std::min(1.0f, offsetProgress_ + kOffsetFade * dt);
    offsetLabel_->color = offsetLabel_->color.WithAlpha(OffsetHintAlpha(offsetProgress_, 1.0f));
}

}  // namespace zv
