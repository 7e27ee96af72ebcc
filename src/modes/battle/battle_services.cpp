/*
 * Wires the online battle to one world: a host adapter for preferences, scene changes and text, a
 * counting busy overlay, an HTTP client, the socket client and the calls, all sharing one
 * BattleSession. InstallForGame checks the address and key, has Install build the services and
 * hook their polling into the frame, then points the play's end at ReportBattlePlay. That path
 * uploads the play first and reports to the battle server afterwards. Two local-time helpers
 * supply what the open-hours check needs.
 */
#include "modes/battle/battle_services.h"

#include "base/clock.h"
#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "modes/battle/engine_battle_socket.h"
#include "modes/common/play_loader.h"
#include "play/game_control.h"
#include "ui/common/ui_text.h"

namespace zv::battle {
namespace {

// The world's real seconds as a clock for the client's waits and the requests' time-outs.
class WorldClock final : public Clock {
public:
    explicit WorldClock(World& world) : world_(&world) {}
    [[nodiscard]] double Seconds() const override { return world_->RealSeconds(); }

private:
    World* world_;
};

}  // namespace

class BattleServices::Host final : public BattleHost {
public:
    explicit Host(World& world) : world_(&world), clock(world) {}
    [[nodiscard]] MatchPreferences Preferences() const override {
        MatchPreferences match;
        // Without a preference service the names and ratings stay shown. Value 2 alone hides; the
        // default of 0, used when the key was never stored, shows.
        if (zv::Preferences* preferences = world_->TryService<zv::Preferences>()) {
            match.hideName = preferences->GetInt("global_show_player_name", 0) == 2;
            match.hideRating = preferences->GetInt("global_rating_display_way", 0) == 2;
        }
        match.playerLevel = playerLevel ? playerLevel() : 0;
        return match;
    }
    [[nodiscard]] bool IsBattleScene() const override { return GlobalStaticInfo::IsBattleScene; }
    void GoToMenu() override { modes::LeaveFor(*world_, "Scenes/Menu"); }
    [[nodiscard]] std::string Text(const std::string& key) const override { return ui::UiText(key); }
    [[nodiscard]] std::array<int, 4> LastJudgeDetails() const override {
        GlobalStaticInfo* info = GlobalStaticInfo::Instance();
        // With no marked item all four counts are zero, so a caller can't tell that case from a
        // play without early or late hits.
        if (info == nullptr || !info->activeMarkItem) return {};
        const BestScoreItem& r = *info->activeMarkItem;
        return {r.decryptedEarly, r.decryptedLate, r.receivedEarly, r.receivedLate};
    }

    World* world_;
    WorldClock clock;
    std::function<int()> playerLevel;
};

class BattleServices::Overlay final : public BusyOverlay {
public:
    // A count and not a flag, because holds may overlap: two Activate calls need two Inactivate
    // calls before BusyHolds returns to 0.
    void Activate() override { ++holds; }
    void Inactivate() override { --holds; }
    int holds = 0;
};

// Members are initialised in the order the header declares them, not the order written here.
// `host_` must stay declared before `http_`, which takes its clock, and `client_` and `calls_`
// come last because they are handed the objects above. Destruction runs in reverse, so those two
// go first.
BattleServices::BattleServices(World& world, BattleServicesOptions options)
    : world_(&world), session_(options.session ? options.session : &BattleSession::Instance()),
      socket_(options.socket ? std::move(options.socket)
                             : std::make_unique<EngineBattleSocket>(options.serverCertificate
                                                                        ? options.serverCertificate->string()
                                                                        : std::string())),
      host_(std::make_unique<Host>(world)), overlay_(std::make_unique<Overlay>()),
      http_(std::make_unique<net::HttpClient>(host_->clock, net::HttpClientOptions{.caFile = options.serverCertificate})) {
    client_ = std::make_unique<BattleInfoManager>(BattleClientOptions{options.serverUrl, options.key}, *session_, *socket_,
                                                  *host_, host_->clock, modes::ModeCalendar(world));
    // The zone offset is read once here and passed as a plain number, while LocalMinuteOfDay asks
    // the calendar again at each call.
    calls_ = std::make_unique<BattleCalls>(BattleCallsOptions{options.serverUrl, "en", options.key, UtcOffsetMinutes()},
                                           *session_, *http_, *overlay_, host_->clock, modes::ModeCalendar(world));
}

// Defaulted here and not in the header, since the unique_ptr members need the complete Host and
// Overlay types to delete them.
BattleServices::~BattleServices() = default;

std::shared_ptr<BattleServices> BattleServices::Install(World& world, BattleServicesOptions options) {
    auto services = std::make_shared<BattleServices>(world, std::move(options));
    // The frame hook captures a bare pointer; a captured shared_ptr would let the hook itself keep
    // the services alive.
    BattleServices* raw = services.get();
    services->hooks_.push_back(world.AddSystem(FramePhase::Input, -30, [raw] {
        raw->http_->Poll();
        raw->calls_->Update();
        raw->client_->Update();
    }));
    world.SetService(services);
    return services;
}

int BattleServices::BusyHolds() const { return overlay_->holds; }
void BattleServices::ReleaseBusy() { overlay_->Inactivate(); }

int BattleServices::UtcOffsetMinutes() const {
    const Calendar& calendar = modes::ModeCalendar(*world_);
    return calendar.UtcOffsetSecondsAt(calendar.UnixSeconds()) / 60;
}

int BattleServices::LocalMinuteOfDay() const {
    const Calendar& calendar = modes::ModeCalendar(*world_);
    const std::int64_t local = calendar.UnixSeconds() + calendar.UtcOffsetSecondsAt(calendar.UnixSeconds());
    // The second modulo keeps the result in 0 to 1439 for a negative local time as well: -60
    // seconds becomes 86340, which is minute 1439.
    return static_cast<int>(((local % 86400) + 86400) % 86400 / 60);
}

void BattleServices::ReportBattlePlay(const BestScoreItem& record) {
    BattleInfoManager* client = client_.get();
    BattleSession* session = session_;
    // The battle server is told that the play is done on each path, with or without a result id.
    if (!uploadPlay) {
        log::Warning("No backend to upload the battle play; it is reported without a result");
        client->UpdateDonePlaying();
        return;
    }
    uploadPlay(record, [client, session](std::optional<std::string> resultId) {
        // The id is stored before UpdateDonePlaying runs. A failed upload leaves the field as it
        // was, which is empty after ResetForNewConnection.
        if (resultId) session->battleResultID = *resultId;
        client->UpdateDonePlaying();
    });
}

std::shared_ptr<BattleServices> InstallForGame(World& world, const std::string& serverUrl, const std::string& keyText,
                                               std::optional<std::filesystem::path> serverCertificate) {
    const auto key = wire::BattleKey::FromText(keyText);
    if (serverUrl.empty() || !key) {
        log::Warning("No battle server or no battle key: the online battle is off");
        return nullptr;
    }
    auto services = BattleServices::Install(
        world, {.serverUrl = serverUrl, .key = *key, .serverCertificate = std::move(serverCertificate)});
    // `endPorts` is static and can outlive the world, so it holds only a weak reference. Once the
    // services are gone, a finished battle play is ignored here.
    std::weak_ptr<BattleServices> weak = services;
    GameControl::endPorts.battleDone = [weak](const BestScoreItem& record) {
        if (auto live = weak.lock()) live->ReportBattlePlay(record);
    };
    return services;
}

BattleServices* BattleOf(World& world) { return world.TryService<BattleServices>(); }

}  // namespace zv::battle
