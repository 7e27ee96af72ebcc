/*
 * Sets the pulse in two phases: Update assumes the lines are dark and clears needHide_ only after
 * writing a pulse, and LateUpdate writes zero if the flag is still up, so every early return ends
 * in dark lines.
 */
#include "play/views/beat_hint.h"

#include "content/chart/chart.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/views/hud_rules.h"
#include "play/views/note_field.h"

namespace zv {

void BeatHint::Update() {
    needHide_ = true;
    NoteField* field = lines.TryGet();
    GameControl* control = gameControl.TryGet();
    // The component pointers are tested before the chart and audio source they lead to.
    if (field == nullptr || control == nullptr || !control->chart || !control->enhancedAudioSource) return;
    const Chart& chart = *control->chart;
    if (chart.musicTimeZ.BeatShiftCount() == 0) return;  // no chart loaded yet
    const EnhancedAudioSource& song = control->enhancedAudioSource->Song();
    const float t = control->DrawClock();
    if (!song.isPlaying() || song.time() <= 0.0f || t <= 0.0f) return;
    field->beatPulse = BeatPulse(t, static_cast<float>(chart.musicTimeZ.BPMOfTime(t)));
    needHide_ = false;
}

void BeatHint::LateUpdate() {
    if (!needHide_) return;
    // Looked up again, since Update may have returned because there was no field.
    if (NoteField* field = lines.TryGet()) field->beatPulse = 0.0f;
}

}  // namespace zv
