/*
 * Decides three switches from plain inputs and changes no stored state. The CV switch depends on
 * its own two inputs alone, while the TSL switch takes one of two paths split by whether the wheel
 * track is unlocked. The wheel show can come on only along the unlocked path, and then together
 * with TSL.
 */
#include "play/views/special_note_switches.h"

#include "base/log.h"

#include <array>
#include <utility>

namespace zv {
namespace {

constexpr const char* kWheelTrack = "s/wheelof4tune";
constexpr const char* kWheelCharacter = "zorv";
constexpr const char* kWheelSkin = "zorv/guitarvocals";
constexpr int kCvComplete = 100;

// The three collaboration tracks and the character each belongs to (content values).
constexpr std::array<std::pair<const char*, const char*>, 3> kCollaborations{{
    {"s/traxxendenza", "traxx"},
    {"s/slash", "slasha"},
    {"s/shinovazal", "shinova"},
}};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::string CollaborationCharacterOf(const std::string& trackAddress) {
    for (const auto& [track, character] : kCollaborations)
        if (trackAddress == track) return character;
    return {};
}

SpecialNoteSwitches DecideSpecialNotes(const SpecialNoteInputs& in) {
    SpecialNoteSwitches out;
    out.AllowCVNotes = in.specialCVSuddenDeath || in.cvProgress < kCvComplete;
    if (!in.wheelTrackUnlocked) {
        if (const std::string character = CollaborationCharacterOf(in.trackAddress); !character.empty()) {
            // Prefix tests accept any skin of the character: on s/slash a skin slasha/x passes,
            // while slasha2/x fails on the added slash.
            out.TSLNotes = StartsWith(in.currentSkin, character + "/") && StartsWith(in.currentCharacter, character);
        } else if (in.trackAddress == kWheelTrack) {
            out.TSLNotes = true;
        }
    }
    // Once the wheel track is unlocked, its TSL notes need exactly this character and skin.
    if (in.trackAddress == kWheelTrack && !out.TSLNotes && in.wheelTrackUnlocked &&
        in.currentCharacter == kWheelCharacter && in.currentSkin == kWheelSkin) {
        out.TSLNotes = true;
        out.W4tSpShow = true;
    }
    if (out.TSLNotes) log::Info("TSL is Open, Show Special notes");
    return out;
}

}  // namespace zv
