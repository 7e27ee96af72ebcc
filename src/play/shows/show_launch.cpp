/*
 * Starts the play scene on one track so that its stage show runs. BuildShowLaunch leaves a single
 * component holding the track's address, and its Start begins a coroutine that loads the song and
 * the chart, parses the chart, puts both in Messenger and has PrepareShowPlay write the selection
 * and flags. The scene change comes last, since it is through this shared state that the play gets
 * its data. A failed load or an unreadable chart is logged and ends the routine before the scene
 * changes.
 */
#include "play/shows/show_launch.h"

#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/difficulty.h"
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "core/handover/global_static_info.h"
#include "engine/assets/assets.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "play/messenger.h"
#include "play/shows/show_timeline.h"

#include <exception>

namespace zv::shows {

// For an address outside the lists below only the selection is written; the chapter and both flags
// keep the values they had.
void PrepareShowPlay(const std::string& address, int difficulty) {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (info == nullptr) {
        // Opened straight from the developer list, before any screen made the cross-scene state.
        static GlobalStaticInfo own;
        own.OnEnable();
        info = GlobalStaticInfo::Instance();
    }
    if (info == nullptr) return;
    info->SetSelectedTrackAndChart(address, difficulty);
    if (address == "s/observatory" || address == "s/zavarozize" || address == "s/zorvanelanoche") {
        info->selectedChapter = "chapter4";
    }
    if (address == "s/zozuv" || address == "s/vodedadavuz") info->Reappearance = true;
    if (address == "s/wheelof4tune") GameShowTimelineManager::w4tSpecialShowFlag = true;
}

namespace {

class ShowLauncher final : public ComponentOf<ShowLauncher> {
public:
    std::string address;

protected:
    void Start() override { StartRoutine(Run(this)); }

private:
    static Routine Run(ShowLauncher* self) {
        World& world = self->GetWorld();
        const std::string address = self->address;
        Assets* assets = world.TryService<Assets>();
        if (assets == nullptr) {
            log::Error("no asset system to play the show of {}", address);
            co_return;
        }
        const EDifficulty difficulty = EDifficulty::Invaded;
        // Both loads are requested before either is awaited, so the song need not wait for the
        // chart to finish.
        ClipHandle music = assets->LoadClip(Paddr::Music(address));
        BytesHandle chartText = assets->LoadBytes(Paddr::Chart(address, difficulty));
        co_await chartText;
        co_await music;
        if (!chartText.Ready() || !music.Ready()) {
            log::Error("the show of {} cannot load its track: {}{}", address, chartText.Error(), music.Error());
            co_return;
        }
        try {
            ParsaZorv parser;
            parser.Execute(*chartText.Get());
            // Reached only if Execute did not throw, so an unreadable chart leaves the earlier
            // ChartHandle in place.
            Messenger::ChartHandle = std::shared_ptr<Chart>(std::move(parser.chart));
        } catch (const std::exception& error) {
            log::Error("the chart of {} cannot be read: {}", address, error.what());
            co_return;
        }
        Messenger::AudioHandle = music.Get();
        PrepareShowPlay(address, static_cast<int>(difficulty));
        world.Scenes().Load("Scenes/GamePlay");
    }
};

}  // namespace

void BuildShowLaunch(Scene& scene, const std::string& address) {
    Object& object = scene.CreateRoot("ShowLauncher");
    object.AddComponent<ShowLauncher>().address = address;
}

}  // namespace zv::shows
