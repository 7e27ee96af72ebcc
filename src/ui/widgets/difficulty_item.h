// One difficulty tab of a song list: the difficulty's name, the chart level with its plus mark, a folder that
// slides up when the tab is chosen, colour accents and a lock sign. It eases between four looks: disabled, not
// selected, selected and locked.
#pragma once

#include "engine/render/color.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <glm/vec2.hpp>

#include <array>
#include <string>

namespace zv {
class Label;
class Graphic;
class Button;
enum class EDifficulty;
}  // namespace zv

namespace zv::kit {

class PanelShape;

class DifficultyItemControl : public ComponentOf<DifficultyItemControl> {
public:
    enum class State { Disabled = 0, NotSelected = 1, Selected = 2, Locked = 3 };

    int difficulty = 0;  // an EDifficulty value
    std::string level;
    bool isLevelPlus = false;
    State state = State::Disabled;
    bool showLevel = true;
    glm::vec2 folderYRange{0.0f, 24.0f};  // folder's local y: unselected, selected

    Ref<Graphic> folder;
    Ref<Label> difficultyText;
    Ref<Label> levelTextActive;
    Ref<Label> levelTextInactive;
    Ref<PanelShape> gradient;
    Ref<Graphic> line;
    Ref<Graphic> lockSign;
    Ref<zv::Button> button;

    // Seconds a change of look takes.
    static constexpr float kTransition = 0.2f;

    void Refresh();
    // Steps Disabled, NotSelected, Selected and round again; Locked steps to NotSelected.
    void Click() { state = State((int(state) + 1) % 3); }
    [[nodiscard]] Color DifficultyColor() const;
    [[nodiscard]] std::string DifficultyText() const;

protected:
    void OnCreated() override;
    void Update() override;

private:
    struct Look {
        Color a, b;
        int levelMode;
        float folderY;
        float lockAlpha;
    };
    void Apply(const Look& from, const Look& to, float t);
    std::array<Look, 4> looks_{};
    Look shown_{};
    Look from_{};
    State target_ = State::Disabled;
    float t_ = 1.0f;
    bool warnedEmpty_ = false;  // the refresh runs every frame: one warning per empty level, not one a frame
};

// A tab laid out with the kit: a panel with the name, the two level texts, the folder mark and the lock.
struct DifficultyTab {
    int difficulty = 0;
    std::string level;
    bool isLevelPlus = false;
    DifficultyItemControl::State state = DifficultyItemControl::State::NotSelected;
    glm::vec2 offset{0.0f};
    glm::vec2 size{340.0f, 136.0f};
};

// The two level texts of a tab: what the selected and the unselected labels show.
struct LevelTexts {
    std::string active, inactive;
    bool empty = false;  // the level was empty: a warning is due
};
[[nodiscard]] LevelTexts MakeLevelTexts(const std::string& level, bool isPlus, bool shown, float activeFontSize,
                                        float inactiveFontSize);

// Grades and record badges of a screen.
struct Grades {
    // The grade index of a score, 0 best; the last index below every threshold.
    [[nodiscard]] static int IndexOf(int score);
    // Badge index for a record's flags: 0 all perfect, 1 full combo, 2 clear, 3 none.
    [[nodiscard]] static int BadgeIndexFromFlag(int flag);
    [[nodiscard]] static bool IsLighted(int index) { return index < 3; }
    // The grade animator's trigger name for a grade index (6 to 10 reuse the animations of 4 and 5).
    [[nodiscard]] static const char* AnimatorTrigger(int index);
};

}  // namespace zv::kit
