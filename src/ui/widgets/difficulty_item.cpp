/*
 * Keeps one difficulty tab in step with its public fields. Update first calls Refresh, which
 * writes the texts and notices a changed state, then moves the shown look towards the target
 * through Apply. The four looks are fixed in OnCreated and indexed by State, so their order must
 * follow that enum. Since fields are polled each frame, callers such as Click only assign them.
 * The grade helpers at the end are independent of the tab.
 */
#include "ui/widgets/difficulty_item.h"

#include "base/log.h"
#include "content/catalogue/difficulty.h"
#include "content/catalogue/grade.h"
#include "engine/anim/ease.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/common/rich_text_utils.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <charconv>

namespace zv::kit {
namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kLevelSizeFactor = 1.5f;  // the plus mark's size over the label's
constexpr float kStepThreshold = 0.001f;  // the level mode switches just after a change begins

// The result is opaque; callers put back the alpha they want to keep, as SetRgb does.
Color Rgb(const Color& from, const Color& to, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * c, from.g + (to.g - from.g) * c, from.b + (to.b - from.b) * c, 1.0f};
}

void SetRgb(Graphic* graphic, const Color& c) {
    if (graphic) graphic->color = c.WithAlpha(graphic->color.a);
}

// Accepts a whole number with an optional leading plus, which from_chars would refuse by itself:
// "13" gives 13 and "+7" gives 7. Trailing characters, as in "12+", an empty string or a percent
// sign give no value.
std::optional<int> ParseLevel(const std::string& level) {
    if (level.find('%') != std::string::npos) return std::nullopt;
    int value = 0;
    const char* end = level.data() + level.size();
    auto [at, error] = std::from_chars(level.data() + (level.starts_with('+') ? 1 : 0), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

LevelTexts MakeLevelTexts(const std::string& level, bool isPlus, bool shown, float activeFontSize,
                          float inactiveFontSize) {
    // Emptiness is tested before visibility, so a hidden tab with an empty level is still
    // reported.
    if (level.empty()) return {{}, {}, true};
    if (!shown) return {};
    const std::optional<int> value = ParseLevel(level);
    // A level that isn't a number is shown as written in both labels, without the plus mark.
    if (!value) return {level, level, false};
    return {ui::GetLevelRenderStringForTMP(kLevelSizeFactor * activeFontSize, *value, isPlus),
            ui::GetLevelRenderStringForTMP(kLevelSizeFactor * inactiveFontSize, *value, isPlus), false};
}

Color DifficultyItemControl::DifficultyColor() const {
    if (difficulty < 0 || difficulty >= int(theme::kDifficulty.size())) return kGrey;
    return theme::kDifficulty[size_t(difficulty)];
}

std::string DifficultyItemControl::DifficultyText() const {
    if (difficulty < 0 || difficulty >= kDifficultyCount) return {};
    return std::string(difficultyFullNames[size_t(difficulty)]);
}

void DifficultyItemControl::OnCreated() {
    // The colours are read once: a later change of difficulty renames the tab but keeps its colours.
    const Color colour = DifficultyColor();
    // Entries are in State order: disabled, not selected, selected, locked. Level mode 0 shows the
    // active label, 1 the inactive one and 2 neither. folderYRange is copied here, so a later
    // change doesn't reach the looks.
    looks_ = {Look{kGrey, kGrey, 1, folderYRange.x, 0.0f}, Look{colour, kBlack, 1, folderYRange.x, 0.0f},
              Look{kWhite, colour, 0, folderYRange.y, 0.0f}, Look{kGrey, kGrey, 2, folderYRange.x, 1.0f}};
    target_ = state;
    shown_ = from_ = looks_[size_t(state)];
    t_ = 1.0f;
    // Both arguments alias shown_, which Apply overwrites. That works because each field is mixed
    // with itself and keeps its value.
    Apply(shown_, shown_, 1.0f);
}

void DifficultyItemControl::Update() {
    // Refresh comes first so that a new state takes its first step in the same frame.
    Refresh();
    if (t_ < 1.0f) {
        t_ = std::min(1.0f, t_ + float(GetWorld().Time().unscaledDeltaTime) / kTransition);
        Apply(from_, looks_[size_t(target_)], t_);
    }
}

void DifficultyItemControl::Apply(const Look& from, const Look& to, float t) {
    const float eased = Evaluate(Ease::OutCubic, t);
    shown_.a = Rgb(from.a, to.a, t);
    shown_.b = Rgb(from.b, to.b, t);
    shown_.levelMode = t <= kStepThreshold ? from.levelMode : to.levelMode;
    shown_.folderY = from.folderY + (to.folderY - from.folderY) * eased;
    shown_.lockAlpha = from.lockAlpha + (to.lockAlpha - from.lockAlpha) * eased;
    SetRgb(line.TryGet(), shown_.a);
    SetRgb(difficultyText.TryGet(), shown_.a);
    SetRgb(levelTextInactive.TryGet(), shown_.a);
    if (PanelShape* shape = gradient.TryGet()) {
        // Only the colour is replaced; the panel's own alpha at each end of the gradient is kept.
        shape->look.fill.from = shown_.b.WithAlpha(shape->look.fill.from.a);
        shape->look.fill.to = Color::Lerp(shown_.b, theme::kPanel, 0.55f).WithAlpha(shape->look.fill.to.a);
    }
    if (Label* active = levelTextActive.TryGet()) active->GetObject().SetActive(shown_.levelMode == 0);
    if (Label* inactive = levelTextInactive.TryGet()) inactive->GetObject().SetActive(shown_.levelMode == 1);
    if (Graphic* f = folder.TryGet()) {
        if (auto* rect = f->GetRect()) rect->anchoredPosition.y = shown_.folderY;
    }
    if (Graphic* lock = lockSign.TryGet()) lock->color = kWhite.WithAlpha(shown_.lockAlpha);
}

void DifficultyItemControl::Refresh() {
    // Spaced capitals, as every caption of the kit.
    if (Label* name = difficultyText.TryGet()) name->SetText(UpperAscii(DifficultyText()));
    // A locked tab stays pressable, and Click moves it to NotSelected.
    if (zv::Button* b = button.TryGet()) b->SetInteractable(state != State::Disabled);
    const int index = std::clamp(int(state), 0, 3);
    if (State(index) != target_) {
        // Starting from what is on screen, not from the old target's look, avoids a jump when the
        // state changes in the middle of a transition.
        from_ = shown_;
        target_ = State(index);
        t_ = 0.0f;
    }
    Label* active = levelTextActive.TryGet();
    Label* inactive = levelTextInactive.TryGet();
    const LevelTexts texts = MakeLevelTexts(level, isLevelPlus, state != State::Disabled && showLevel,
                                            active ? active->size : 0.0f, inactive ? inactive->size : 0.0f);
    if (texts.empty && !warnedEmpty_) log::Warning("Level string is empty or null.");
    // Remembering the last result rearms the warning once the level has been filled in.
    warnedEmpty_ = texts.empty;
    if (active) active->SetText(texts.active);
    if (inactive) inactive->SetText(texts.inactive);
}

int Grades::IndexOf(int score) {
    // Returns the first threshold reached, so GradeScore has to run from highest to lowest.
    for (size_t i = 0; i < GradeScore.size(); ++i) {
        if (score >= GradeScore[i]) return int(i);
    }
    return int(GradeScore.size()) - 1;
}

int Grades::BadgeIndexFromFlag(int flag) {
    // Bits are tested by rank, not by value: 7 gives 0, 5 gives 1, 4 gives 2 and 0 gives 3.
    if (flag & 2) return 0;
    if (flag & 1) return 1;
    if (flag & 4) return 2;
    return 3;
}

const char* Grades::AnimatorTrigger(int index) {
    static constexpr const char* kTriggers[] = {"GradeInfinityPlus", "GradeInfinity", "GradeAAAPlus", "GradeAAA",
                                                "GradeAAPlus",       "GradeAA",       "GradeAAPlus"};
    // Negative indices fall back to the best grade, and indices from 7 up to the plain AA trigger.
    if (index < 0) return kTriggers[0];
    if (index < 7) return kTriggers[index];
    return "GradeAA";
}

}  // namespace zv::kit
