// Whether this play draws the special CV and TSL note styles and runs the special wheel show, decided once when
// the play's view resources are made, from the selected track, the player's progress, character and skin.
#pragma once

#include <string>

namespace zv {

struct SpecialNoteInputs {
    std::string trackAddress;       // selected track, e.g. "s/slash"
    int cvProgress = 0;             // the player's CV progress of the selected chart's difficulty, percent
    bool specialCVSuddenDeath = false;
    bool wheelTrackUnlocked = false;  // "s/wheelof4tune" has an unlocked difficulty
    std::string currentCharacter;
    std::string currentSkin;
};

struct SpecialNoteSwitches {
    bool AllowCVNotes = false;
    bool TSLNotes = false;
    bool W4tSpShow = false;
};

[[nodiscard]] SpecialNoteSwitches DecideSpecialNotes(const SpecialNoteInputs& inputs);

// The collaboration character of a TSL track, or empty for any other track.
[[nodiscard]] std::string CollaborationCharacterOf(const std::string& trackAddress);

}  // namespace zv
