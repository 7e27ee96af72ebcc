/*
 * Passes the launcher's chart and clip from the class-wide slots to the controller and the song's
 * voice, then fills the title card. OnCreated does the hand-over and Start the texts. OnDestroyed
 * lets go of the clip, while the chart stays in its slot.
 */
#include "play/messenger.h"

#include "base/log.h"
#include "content/catalogue/difficulty.h"
#include "content/catalogue/song_meta.h"
#include "content/chart/chart.h"
#include "core/handover/global_static_info.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "play/audio/mixer_song_voice.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"

namespace zv {

namespace {
constexpr float kDefaultSpeed = 0.7f;
}  // namespace

void Messenger::OnCreated() {
    if (gameControl) {
        if (ChartHandle) {
            gameControl->chart = ChartHandle;
        } else {
            // The controller keeps the chart it already had, if there is one, and the scroll speed
            // below is still applied to it.
            log::Warning("Warning: Messenger.ChartHandle is null");
        }
        if (gameControl->chart) {
            // The speed is written into the shared chart object, where MainCameraMovement reads
            // it.
            gameControl->chart->hiSpeedMultiplier = GetWorld().Service<Preferences>().GetFloat("global_speed_mult", kDefaultSpeed);
        }
    }
    // Remembered so that OnDestroyed can tell this play's clip from one a newer launch has put in
    // the slot.
    taken_ = AudioHandle;
    if (audioSource) audioSource->Voice().Source().SetClip(AudioHandle);
}

void Messenger::Start() {
    // The title card from the catalogue, unless the launcher gave its own texts.
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    SongMeta* meta = SongMeta::CommonInstance();
    if (info != nullptr && meta != nullptr) {
        const auto [track, difficulty] = info->SelectedTrackAndChart();
        const SongMeta::Item* item = track ? meta->FindTrack(*track) : nullptr;
        const int d = difficulty.value_or(0);
        if (item != nullptr && title.empty()) title = item->title;
        // The range check guards both table lookups by d and the cast to EDifficulty. A level text
        // given by the launcher skips the whole block, so the label then keeps its colour too.
        if (item != nullptr && levelString.empty() && d >= 0 && d < kDifficultyCount) {
            std::string name(difficultyFullNames[static_cast<std::size_t>(d)]);
            for (char& c : name) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            const SongMeta::Chart* chart = ChartOfDifficultyOrNull(*item, static_cast<EDifficulty>(d));
            // A chart of level 12 with isPlus gives the capitalised name followed by " 12+"; with
            // no chart of that difficulty the name stands alone.
            levelString = chart != nullptr ? name + " " + std::to_string(chart->level) + (chart->isPlus ? "+" : "") : name;
            if (levelText) {
                const Rgba c = DifficultyColors[static_cast<std::size_t>(d)];
                // The label keeps its own alpha; red, green and blue are replaced.
                levelText->color = Color{c.r, c.g, c.b, levelText->color.a};
            }
        }
    }
    if (titleText) titleText->SetText(title);
    if (levelText) levelText->SetText(levelString);
}

void Messenger::OnDestroyed() {
    // The slot is static and outlives this component, so without the reset it would go on holding
    // the clip. If a newer launch has replaced the clip, the slot is left alone and just this
    // play's reference goes.
    if (AudioHandle == taken_) AudioHandle.reset();
    taken_.reset();
}

}  // namespace zv
