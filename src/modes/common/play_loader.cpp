/*
 * Begin checks the request against the catalogue and starts two loads, which Update then polls
 * frame by frame. Results go into the static handles of Messenger, and onReady fires once both are
 * there; every problem ends in Fail and onFailed. Two helpers for the mode screens, one for
 * changing scene and one for the calendar, follow the loader.
 */
#include "modes/common/play_loader.h"

#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/song_meta.h"
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "engine/scene/world.h"
#include "play/messenger.h"

namespace zv::modes {

void PlayLoader::Begin(const std::string& trackAddress, EDifficulty difficulty) {
    error_.clear();
    chartDone_ = false;
    std::string music = Paddr::Music(trackAddress);
    // With no catalogue instance these checks are skipped and the track's plain music address is
    // used.
    if (SongMeta* songs = SongMeta::CommonInstance()) {
        SongMeta::Item* track = songs->FindTrack(trackAddress);
        if (track == nullptr) return Fail("track " + trackAddress + " is not in the catalogue");
        const SongMeta::Chart* chart = ChartOfDifficultyOrNull(*track, difficulty);
        if (chart == nullptr)
            return Fail("track " + trackAddress + " has no chart " + std::string(FullName(difficulty)));
        music = Paddr::SelectedMusic(trackAddress, chart->overrideMusicAddress);
    }
    Assets* assets = GetWorld().TryService<Assets>();
    if (assets == nullptr) return Fail("no assets to load the play from");
    state_ = State::Loading;
    chart_ = assets->LoadBytes(Paddr::Chart(trackAddress, difficulty));
    music_ = assets->LoadClip(music);
}

void PlayLoader::Fail(std::string error) {
    error_ = std::move(error);
    state_ = State::Failed;
    chart_.Release();
    music_.Release();
    log::Error("The play cannot be loaded: {}", error_);
    // Called last, once the state is settled. The handler gets a reference to error_, which a new
    // Begin clears.
    if (onFailed) onFailed(error_);
}

void PlayLoader::Update() {
    if (state_ != State::Loading) return;
    // chartDone_ keeps a parsed chart from being handled again while the music is still loading.
    if (!chartDone_ && chart_.Done()) {
        if (chart_.Failed()) return Fail("chart " + chart_.Key() + ": " + chart_.Error());
        try {
            ParsaZorv parser;
            parser.Execute(*chart_.Get());
            // The chart is handed over before the music is known to be good, so readers should
            // wait for Ready.
            Messenger::ChartHandle = std::shared_ptr<Chart>(std::move(parser.chart));
        } catch (const std::exception& e) {
            return Fail("chart " + chart_.Key() + " does not parse: " + e.what());
        }
        chart_.Release();
        chartDone_ = true;
    }
    if (!music_.Done()) return;
    if (music_.Failed()) return Fail("music " + music_.Key() + ": " + music_.Error());
    // The music may finish first; its handle is then held until the chart has been parsed.
    if (!chartDone_) return;
    Messenger::AudioHandle = music_.Get();
    music_.Release();
    state_ = State::Ready;
    if (onReady) onReady();
}

}  // namespace zv::modes

#include "core/scenes/scene_man.h"
#include "engine/scene/scene_manager.h"

namespace zv::modes {

void LeaveFor(World& world, const std::string& scene) {
    if (SceneMan* manager = SceneMan::Instance()) {
        manager->IssueTransition(scene, false);
        return;
    }
    world.Scenes().Load(scene);
}

}  // namespace zv::modes

#include "base/clock.h"

namespace zv::modes {

const Calendar& ModeCalendar(World& world) {
    if (Calendar* calendar = world.TryService<Calendar>()) return *calendar;
    // Built on first use and kept for the rest of the program, so the returned reference stays
    // valid.
    static SystemCalendar system;
    return system;
}

}  // namespace zv::modes
