/*
 * Gives the play controller a callback for the end of a play. The callback looks everything up
 * afresh when it runs: the selected track and chart, the save and the ports of the launching
 * world. It passes them to the reward step and returns true when a story was opened.
 */
#include "front/select/reward_wiring.h"

#include "base/log.h"
#include "content/catalogue/arranged_album_meta.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/logs/user_log.h"
#include "core/save/storage_service.h"
#include "engine/scene/world.h"
#include "front/select/front_ports.h"
#include "online/backend/backend_api.h"
#include "play/game_control.h"
#include "progress/reward_step.h"

namespace zv::front {

namespace {
// Not owned. The callback reads it when the play ends, so this world has to be alive by then.
World* launchingWorld = nullptr;  // the world of the last launch from the song list
// Tells this wiring's own callback from one the run installed; without it a second launch could
// not tell them apart.
bool connected = false;
}  // namespace

// The world is noted even when the run has its own callback. Later launches set the same callback
// again, now with the newer world.
void ConnectRewardStep(World& world) {
    launchingWorld = &world;
    if (GameControl::endPorts.doReward && !connected) return;  // the run has its own
    connected = true;
    GameControl::endPorts.doReward = [](const GameControl::PlayFacts& facts) -> bool {
        World* w = launchingWorld;
        if (w == nullptr) return false;
        GlobalStaticInfo* info = GlobalStaticInfo::Instance();
        FrontPorts* ports = FrontPortsOf(*w);
        StorageService* storage = FrontStorage(*w);
        SongMeta* songs = ports && ports->songs ? ports->songs : SongMeta::CommonInstance();
        if (!info || !songs || !storage) return false;
        const auto [trackId, difficulty] = info->SelectedTrackAndChart();
        const SongMeta::Item* track = trackId ? songs->FindTrack(*trackId) : nullptr;
        const SongMeta::Chart* chart =
            track && difficulty ? ChartOfDifficultyOrNull(*track, EDifficulty(*difficulty)) : nullptr;
        // Without a track, a chart and the record of the play there is nothing to reward.
        if (!track || !chart || !info->activeMarkItem) return false;
        RewardPlay play;
        play.record = info->activeMarkItem;
        play.track = track;
        play.chart = chart;
        play.clear = facts.clear;
        play.specialCVDec = facts.specialCVDec;
        play.specialCVAll = facts.specialCVAll;
        play.tslNotesShown = facts.tslNotes;
        play.tslAllHit = facts.tslAllHit;
        RewardServices services;
        services.save = storage->save;
        // Linear search by product number; no match gives no id.
        services.albumIdOf = [](int product) -> std::optional<std::string> {
            if (ArrangedAlbumMeta::CommonInstance() == nullptr) return std::nullopt;
            for (const ArrangedAlbum& album : ArrangedAlbumMeta::All()) {
                if (int(album.productEnum) == product) return album.scopedId;
            }
            return std::nullopt;
        };
        services.sectionTitle = ports && ports->sectionTitle ? ports->sectionTitle : SectionTitle;
        services.userLog = [](const std::string& act, const std::vector<std::string>& params) {
            std::vector<logs::MoveParam> ps(params.begin(), params.end());
            logs::UserLog::Add(act, std::move(ps));
        };
        std::optional<StoryJump> jump;
        // An exception is logged and ends the step with false, before the upload and the story are
        // reached.
        try {
            jump = DoReward(play, services);
        } catch (const std::exception& e) {
            log::Error("the reward step of {}: {}", track->address, e.what());
            return false;
        }
        // Comes after the reward step, so that its changes to the save are already made.
        if (ports && ports->api) ports->api->StartKVSync(nullptr, true);
        if (jump && ports && ports->openStory) {
            ports->openStory(*jump);
            return true;
        }
        return false;
    };
}

}  // namespace zv::front
