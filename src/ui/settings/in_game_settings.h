// The offset board of the calibration play: it slides in from the left and changes the audio and video offsets
// while the chart plays; a change reaches the running play at once. It exists only when the settings screen gave
// the permission right before the play (and takes it once); outside that play it removes itself.
#pragma once

#include "ui/settings/easing_board.h"

#include <functional>
#include <string>

namespace zv {
class Graphic;
class Label;
}  // namespace zv

namespace zv::ui {

class GenericSettingsPanel;

class InGameSettings : public EasingBoardBase {
public:
    static constexpr const char* kHeaderText = "AWAKEN";
    // What the board does to the running play; the play scene connects it.
    struct PlayLink {
        std::function<float()> currentDrawOffset;
        // Reads every play preference again (the draw offset among them) and takes a new time base from the
        // stored audio offset.
        std::function<void()> reapply;
    };

    Ref<RectTransform> buttonImage;  // the arrow, turned while the board is in
    Ref<Object> offsetHint;
    Ref<Label> difficultyText;  // the play header's
    Ref<Graphic> difficultyBack;  // the plate behind it; made under the text when the header has none
    PlayLink play;
    float _oldSetOffset = 0.0f;

    [[nodiscard]] float BoardSize() const override { return 885.0f; }
    void Refresh() override;

    [[nodiscard]] const char* TypeName() const override { return "InGameSettings"; }

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void ContentUpdate() override;

private:
    // Stores the preset in use and syncs the save; once, when the board goes (also when it removed itself).
    void Leave();
    void AddDifficultyPlate();
    bool left_ = false;
    bool ownPlate_ = false;
};

}  // namespace zv::ui
