/*
 * Drives the ranked battle flow on screen: a lobby that searches for an opponent, a ban-and-pick
 * round over the offered charts, a result panel with its rating animation, and the ranking and
 * award panels. The screens share one BattleSession held by BattleServices; its flags
 * (isMatchSuccess, opponentReady, battlePlayersIsReady, battleIsOver) are polled in Update and
 * cleared by the screen that acts on them. GlobalStaticInfo::IsBattleScene carries the flow over
 * the scene change: ban and pick sets it before the play scene, the lobby sees it and hands over
 * to the result, and the result clears it.
 */
#include "modes/battle/battle_screens.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "base/clock.h"
#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/grade.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/player_values.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/scenes/scene_man.h"
#include "engine/anim/animator.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "modes/battle/battle_plugin.h"
#include "modes/battle/battle_services.h"
#include "modes/battle/rank_rules.h"
#include "modes/common/play_loader.h"
#include "modes/common/track_cover.h"
#include "play/game_control.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

namespace zv::battle {
namespace {

constexpr float kPanelFade = 0.4f;
// Seconds between the end of the battle and the first visible result; Fill runs at the same
// moment, so the labels are written before they begin to appear.
constexpr float kRevealWait = 0.7f;
constexpr float kRevealFade = 0.3f;
constexpr float kNewUserReveal = 1.6f;
// In seconds, compared with the Unix time of the last fetch.
constexpr double kRefreshAfter = 2.0;
constexpr double kRankListPatience = 11.0;  // the request's own time-out and a little

// The function-local static is built on first use, so SetPlayerNameSource may be called at any
// point of start-up without depending on the order of static objects.
std::function<std::pair<std::string, std::string>()>& NameSource() {
    static std::function<std::pair<std::string, std::string>()> source;
    return source;
}

// An unset label is skipped, so a screen may leave parts unwired, and a text that has not changed
// is not set again.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (label && label->Text() != text) label->SetText(text);
}

void Show(const Ref<Object>& object, bool on) {
    if (object) object->SetActive(on);
}

void Interactable(const Ref<Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

// Unix seconds from the mode's calendar, the clock that season ends, bans and ranking updates are
// all compared with.
std::int64_t Now(World& world) { return modes::ModeCalendar(world).UnixSeconds(); }

// Adds the UTC offset valid at that very moment and then formats the sum as if it were UTC: second
// 0 with an offset of 3600 prints 1970-01-01 01:00:00. A switch to localtime would apply a zone a
// second time.
std::string LocalTime(World& world, std::int64_t unixSeconds) {
    const Calendar& calendar = modes::ModeCalendar(world);
    const std::int64_t local = unixSeconds + calendar.UtcOffsetSecondsAt(unixSeconds);
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::gmtime(static_cast<std::time_t>(local)));
}

void Hint(const std::string& bodyKey) {
    ui::Dialogs::ConfirmNormally(ui::UiText("dialog_title_hint"), ui::UiText(bodyKey), {});
}

// Null means either that no catalogue is loaded or that the address is unknown; callers that must
// tell these apart also test SongMeta::CommonInstance().
const SongMeta::Item* TrackOf(const std::string& address) {
    SongMeta* songs = SongMeta::CommonInstance();
    return songs ? songs->FindTrack(address) : nullptr;
}

// For an unknown track the part after the slash stands in, so "s/downfall" shows as "downfall".
// Without a slash, find returns npos, npos + 1 wraps to 0, and the whole address is shown.
std::string TitleOf(const std::string& address) {
    const SongMeta::Item* item = TrackOf(address);
    return item ? item->title : address.substr(address.find('/') + 1);
}

// Empty when the track or its chart of this difficulty is not found. For a plus chart of level 12,
// braces gives a raised rich-text plus sign and its absence gives plain "12+".
std::string LevelOf(const std::string& address, EDifficulty difficulty, bool braces) {
    const SongMeta::Item* item = TrackOf(address);
    const SongMeta::Chart* chart = item ? ChartOfDifficultyOrNull(*item, difficulty) : nullptr;
    if (!chart) return "";
    if (!chart->isPlus) return std::to_string(chart->level);
    return braces ? fmt::format("{}<sup><b><size=55>+</size></b></sup>", chart->level) : fmt::format("{}+", chart->level);
}

// The difficulty is used directly as an index, so it must be one that the theme's palette has an
// entry for.
Color DifficultyColour(EDifficulty d) { return theme::kDifficulty[static_cast<std::size_t>(d)]; }

// A name and its tag in grey; a name without a tag stands alone.
std::string TaggedName(const std::string& name, const std::string& tag) {
    return tag.empty() ? name : name + "<color=#666>#" + tag + "</color>";
}

}  // namespace

// --- Facts and names -----------------------------------------------------------------------------------------

void SetPlayerNameSource(std::function<std::pair<std::string, std::string>()> nameSource) {
    // Replaces any earlier source. With an empty function, OwnFacts leaves the name and tag at
    // their defaults.
    NameSource() = std::move(nameSource);
}

// Reads the save anew on each call, so a changed skin, title or background shows up the next time
// a card is filled.
PlayerFacts OwnFacts() {
    PlayerFacts facts;
    SaveState& save = TheSave();
    DictStorage dict(save);
    facts.backgroundId = dict.CurrentBackground();
    facts.skinId = dict.CurrentSkin().value_or("vuderi/default");
    facts.titleId = dict.CurrentTitle().achievement;
    facts.rating = dict.Rating();
    // TotalLevel can throw; catching it here lets the rest of the card fill with a level of 0.
    try {
        facts.level = StoryExplorationStorage(save).TotalLevel();
    } catch (const std::exception&) {
        facts.level = 0;  // no story catalogue yet
    }
    // One call gives both values, so the name and its tag come from the same answer.
    if (NameSource()) std::tie(facts.name, facts.nameTag) = NameSource()();
    return facts;
}

// The clamp lets any number through: a negative tier reads as the lowest and one above kTopTier as
// the highest.
std::string TierName(int tier) { return ui::UiText("battle_tier_" + std::to_string(std::clamp(tier, 0, kTopTier))); }

// The table is indexed up to kTopTier, so a new tier needs a colour here as well as a battle_tier_
// text.
Color TierColour(int tier) {
    static constexpr Color kTiers[] = {theme::Rgb(0x9C7A5B), theme::Rgb(0xB8C4D6), theme::Rgb(0xFFE14D),
                                       theme::Rgb(0x3FCBFF), theme::Rgb(0xEB88FF), theme::Rgb(0xFF9731)};
    return kTiers[std::clamp(tier, 0, kTopTier)];
}

// Falls back to the default title in two cases: when no title is set, and when the text looked up
// for the id comes back empty.
std::string TitleName(const std::string& titleId) {
    std::string name = titleId.empty() ? std::string() : ui::UiText("achv_title__" + titleId);
    return name.empty() ? ui::UiText("achv_title__NWelcomeBack") : name;
}

// Turns an ASCII lower-case first letter into a capital, so "vuderi/default" gives "V", and an
// empty id gives "V" too. It takes a single byte, so skin ids are expected to begin with an ASCII
// character.
std::string AvatarLetter(const std::string& skinId) {
    const char c = skinId.empty() ? 'V' : skinId.front();
    return std::string(1, static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
}

// nameHide hides just the tag; the name itself is still shown.
std::string CardName(const ShowPlayerInfo& info) {
    if (info.nameHide || info.nameMask.empty()) return info.name;
    return info.name + "<color=#666>#" + info.nameMask + "</color>";
}

// --- Cards ---------------------------------------------------------------------------------------------------

void RankPlayerInfoController::Init(const std::optional<ShowPlayerInfo>& record) {
    // The values are gathered in a local copy first, so a call without a record on a card that is
    // not the player's own returns with the card and its shown data untouched.
    ShowPlayerInfo info;
    int battleRating = 0;
    bool ratingHidden = false;
    if (isPlayer) {
        // The player's own card reads the player's own values, whatever the record says.
        const PlayerFacts facts = OwnFacts();
        BattleServices* services = BattleOf(GetWorld());
        Preferences* preferences = GetWorld().TryService<Preferences>();
        const int show = preferences ? preferences->GetInt("global_show_player_name", 0) : 0;
        // The value 2 swaps the name for a placeholder; any other value, or a world without
        // preferences, keeps the real name.
        info.name = show == 2 ? "[Player]" : facts.name;
        info.nameHide = true;
        info.bgID = facts.backgroundId;
        info.avatarID = facts.skinId;
        info.level = facts.level;
        info.titleID = facts.titleId;
        info.rating = facts.rating;
        // The rating after the battle is used, because battleRating still holds the one from
        // before until BackToBattleMenu copies it over.
        battleRating = services ? services->Session().afterRating : 0;
    } else {
        if (!record) return;
        info = *record;
        battleRating = info.battleRating;
        ratingHidden = info.ratingHide;
    }
    // Holds the resolved values, which for the player's own card are the local ones and not those
    // of the record passed in.
    shown = info;
    if (BG) BG->look = kit::PanelLook::Tinted(modes::CoverLookOf(info.bgID.empty() ? "BGDefault" : info.bgID).skyTop);
    SetText(PlayerAvatar, AvatarLetter(info.avatarID));
    if (AvatarBack) AvatarBack->color = modes::CoverLookOf(info.avatarID).skyBottom;
    SetText(Level, fmt::format("<size=30>Lv.</size> {}", info.level));
    SetText(Name, isPlayer ? info.name : CardName(info));
    SetText(Title, TitleName(info.titleID));
    const int tier = CalculateCurrentRank(battleRating);
    SetText(BattleRankImg, TierName(tier));
    if (BattleRankImg) BattleRankImg->color = TierColour(tier);
    // ratingHidden covers the play rating alone; the battle tier set above is shown in either
    // case.
    Show(RatingBG, !ratingHidden);
    if (!ratingHidden) SetText(Rating, SinglePlayRating(info.rating));
}

// Forwards to the lobby, whose own animator then gets the Show trigger; SetHide is the counterpart
// with Hide.
void PlayerInfoAnimatorSet::SetShow() {
    if (rankMainManager) rankMainManager->ShowOtherElement();
}
void PlayerInfoAnimatorSet::SetHide() {
    if (rankMainManager) rankMainManager->HideOtherElement();
}

// --- Lobby ---------------------------------------------------------------------------------------------------

void RankMainManager::OnEnabled() {
    // Looked up again on each enable. Null means there is no battle service: Initialise then shows
    // the offline text and Update returns at once.
    services_ = BattleOf(GetWorld());
    Initialise();
}

void RankMainManager::OnDisabled() { searchTimerRunning = false; }

// Sets the lobby up from the session in one of three ways: hand over to the result panel, show the
// offline text, or show the season, the ban state and the player's standing. It runs on every
// enable, so coming back from the result refreshes everything.
void RankMainManager::Initialise() {
    if (GlobalStaticInfo::IsBattleScene) {
        // Back from a battle play: the result first.
        if (RankResultSub) {
            RankResultSub->SetActive(true);
            // The result panel fades itself out down to alpha 0 when the player goes back, so its
            // visibility is restored before it is shown again.
            if (auto* group = RankResultSub->GetComponent<CanvasGroup>()) group->alpha = 1.0f;
        }
        // The way back from the result enables this object again and so runs Initialise once more.
        // ShowRankSettlementPanel has cleared IsBattleScene by then; otherwise this branch would
        // be taken again.
        GetObject().SetActive(false);
        return;
    }
    if (!services_) {
        SetText(CurrentStage, ui::UiText("battle_offline"));
        Show(Ref<Object>(StartButton ? &StartButton->GetObject() : nullptr), false);
        return;
    }
    BattleSession& session = services_->Session();
    if (session.isNewUser) {
        // Zero or more means that the first-time reveal is running in Update. The rating text and
        // the bar below are held back while it does.
        newUserClock_ = 0.0f;
        newUserStep_ = 0.0f;
        if (PlayerInfo)
            if (auto* a = PlayerInfo->GetComponent<Animator>()) a->SetTrigger("FirstShow");
    }
    const std::int64_t now = Now(GetWorld());
    // Time to the end of the battle period. When that is over or has not started, the else branch
    // below counts to the end of the season instead.
    std::int64_t remaining = session.battleEndTime - now;
    Object* startObject = StartButton ? &StartButton->GetObject() : nullptr;
    if (session.battleSeasonStatus == BattleSession::SeasonStatus::STARTED && remaining > 0) {
        if (startObject) startObject->SetActive(true);
        SetText(CurrentStage, ui::UiText("battle_peroid_opening"));
        if (session.isBanned) {
            banCountdown_ = true;
            banClock_ = 0.0f;
            unbanAt_ = static_cast<double>(session.unbanTime);
            SetText(StartName, kit::UpperAscii(ui::UiText("battle_match_button_banned")));
            Interactable(StartButton, false);
            if (ProhibitedTime) {
                ProhibitedTime->GetObject().SetActive(true);
                ProhibitedTime->SetText(ui::UiText("battle_ban_remaining") + LocalTime(GetWorld(), session.unbanTime));
            }
        } else {
            SetText(StartName, kit::UpperAscii(ui::UiText("battle_match_button")));
            if (ProhibitedTime) ProhibitedTime->GetObject().SetActive(false);
            // Grey just signals closed hours. The button is not disabled for them, and a press
            // leads to the hint in StartRank.
            if (StartButtonShape)
                StartButtonShape->color = services_->IsWithinOpenTimes() ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 0.5f, 1};
        }
    } else {
        if (startObject) startObject->SetActive(false);
        if (ProhibitedTime) ProhibitedTime->GetObject().SetActive(false);
        SetText(CurrentStage, ui::UiText("battle_peroid_settlement"));
        remaining = session.battleSeasonEndTime - now;
    }
    // Whole days and hours, with minutes dropped: 200000 seconds give 2 days, and the 27200 left
    // over give 7 hours.
    SetText(SeasonExpirationTime, fmt::format("<size=55>{}</size> \n{} {} {} {}", ui::UiText("battle_peroid_remaining"),
                                              remaining / 86400, ui::UiText("time_day"), (remaining % 86400) / 3600,
                                              ui::UiText("time_hour")));
    // Forgets the chart of the last battle. RankingsSongItemCtr::Init marks and locks a card whose
    // track equals this value, so a leftover would block a card in the next round.
    session.chartId.clear();
    SetText(SeasonText, session.battleSeasonId);
    SetText(DailyOpenTime, "<size=37>" + ui::UiText("battle_open_times") + "</size>\n" + session._openTimes);
    SetText(AnnouncementText, session.announcement);
    if (MatchingTimerText) MatchingTimerText->GetObject().SetActive(false);
    Show(MatchingTips, false);
    const int r = session.battleRating;
    const int tier = CalculateCurrentRank(r);
    SetText(CurrentRankType, TierName(tier));
    SetText(CurrentRank, "◆");
    if (CurrentRank) CurrentRank->color = TierColour(tier);
    // While the first-time reveal runs, Update writes this text and the bar itself.
    if (newUserClock_ < 0.0f) SetText(CurrentRankNum, TierProgressText(r));
    if (ScoreBar) ScoreBar->fillAmount = newUserClock_ < 0.0f ? TierProgressFill(r) : 0.0f;
}

// Starts or passes on a press of the match button. startRankBool swallows further presses until
// FinishPress, or the maintenance branch, clears it, so each path out of here must end in one of
// the two.
void RankMainManager::StartRank() {
    if (startRankBool || !services_) return;
    startRankBool = true;
    BattleSession& session = services_->Session();
    if (session.isMaintain) {
        ui::Dialogs::ConfirmNormally(ui::UiText("dialog_title_hint"), ui::UiText("dialog_title_maintenance"), {});
        startRankBool = false;
        return;
    }
    Interactable(StartButton, false);
    BattleInfoManager& client = services_->Client();
    // A search that is already running lets the press through even after the opening hours have
    // ended.
    if (services_->IsWithinOpenTimes() || client.isMatching) {
        pressPending_ = true;
        pressDone_ = false;
        Ref<RankMainManager> self = this;
        // The callback just sets a flag, and Update does the screen work later in a frame of its
        // own. The test on self covers an answer that arrives after the lobby is gone.
        client.StartMatchButtonPressed(session.battleToken, [self] {
            if (self) self->pressDone_ = true;
        });
        return;
    }
    Hint("battle_close_tips");
    FinishPress();
}

// Common end of a press: it releases the guard and the button together, as StartRank takes them
// together.
void RankMainManager::FinishPress() {
    pressPending_ = false;
    startRankBool = false;
    Interactable(StartButton, true);
}

// Switches the whole lobby between idle and searching. IsRank follows the argument, and with it
// the polling for a match in Update and the refusal in BackClick, so the look and the state must
// change here together.
void RankMainManager::ShowSearching(bool searching) {
    Show(CommonUserInfo, !searching);
    if (StartButtonShape) StartButtonShape->look = searching ? kit::PanelLook::Selected() : kit::PanelLook::Primary();
    Show(MatchingAni, searching);
    if (StartName) StartName->GetObject().SetActive(!searching);
    IsRank = searching;
    for (const Ref<Object>& object : {BackBtn, OptionsBtn}) Show(object, !searching);
    if (RankingsInfoButton) RankingsInfoButton->GetObject().SetActive(!searching);
    if (PhaseAwardButton) PhaseAwardButton->GetObject().SetActive(!searching);
    if (searching) {
        log::Info("连上服务器且匹配请求已收到，显示开始匹配");
        // A repeated call during a search leaves the running timer alone instead of starting again
        // from zero.
        if (!searchTimerRunning) {
            searchTimerRunning = true;
            searchSeconds = 0;
            searchClock_ = 0.0f;
            SetText(MatchingTimerText, SearchTimerText(0));
        }
    } else {
        searchTimerRunning = false;
    }
    if (MatchingTimerText) MatchingTimerText->GetObject().SetActive(searching);
    Show(MatchingTips, searching);
}

void RankMainManager::Update() {
    if (!services_) return;
    BattleSession& session = services_->Session();
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    // Both flags are needed: one says that a press is open, the other that the client has answered
    // it.
    if (pressPending_ && pressDone_) {
        BattleInfoManager& client = services_->Client();
        // The searching look needs a live connection as well as a running search; a press that
        // ended without either puts the lobby back to idle.
        ShowSearching(client.isConnected && client.isMatching);
        FinishPress();
    }
    // Stands after FinishPress on purpose: that call enables the button, and this line disables it
    // again in the same frame while a confirmation is pending.
    if (session._isMatchConfirm) Interactable(StartButton, false);
    if (IsRank) {
        // A stopped search wins over a found match when both flags are set in the same frame.
        if (session.stopMatching) {
            ShowSearching(false);
            session.stopMatching = false;
            session._isMatchConfirm = false;
            session._isMatchSuccess = false;
            // The search is over, so is the confirmation that disabled the button.
            Interactable(StartButton, true);
            Hint("dialog_body_battle_matching_close");
        } else if (session.isMatchSuccess) {
            if (animator) animator->SetTrigger("ShowTips");
            // IsRank is dropped directly, without ShowSearching(false), so the lobby keeps its
            // searching look while the ShowTips animation runs. Clearing the session flags makes
            // this happen once for each match.
            IsRank = false;
            searchTimerRunning = false;
            session._isMatchConfirm = false;
            session._isMatchSuccess = false;
            session.isMatchSuccess = false;
            services_->Client().isMatching = false;
        }
    }
    // Set by OneMoreRound on the result panel. It is cleared first, so one request leads to one
    // attempt even if StartRank turns it down.
    if (session.needOneMoreRound) {
        session.needOneMoreRound = false;
        StartRank();
    }
    if (searchTimerRunning && IsRank) {
        searchClock_ += dt;
        // The loop catches up after a long frame: with 2.5 seconds on the clock it counts two
        // seconds and keeps 0.5 for the next frame.
        while (searchClock_ >= 1.0f) {
            searchClock_ -= 1.0f;
            ++searchSeconds;
            SetText(MatchingTimerText, SearchTimerText(searchSeconds));
        }
    }
    if (banCountdown_) {
        banClock_ += dt;
        while (banClock_ >= 1.0f) {
            banClock_ -= 1.0f;
            unbanAt_ -= 0.0;
        }
        // The ban ends by the calendar and not by summed frame time. For a ban ending at 1000,
        // second 999 is still below 999.5 and keeps the button locked, and second 1000 frees it.
        if (static_cast<double>(Now(GetWorld())) >= unbanAt_ - 0.5) {
            banCountdown_ = false;
            SetText(StartName, kit::UpperAscii(ui::UiText("battle_match_button")));
            if (ProhibitedTime) ProhibitedTime->GetObject().SetActive(false);
            Interactable(StartButton, true);
        }
    }
    // First-time reveal: the bar grows evenly to the real fill while the text shows random
    // letters. After 0.8 of the 1.6 seconds the bar stands at half of its final fill.
    if (newUserClock_ >= 0.0f) {
        newUserClock_ += dt;
        newUserStep_ += dt;
        const int r = session.battleRating;
        const float t = std::min(newUserClock_ / kNewUserReveal, 1.0f);
        if (ScoreBar) ScoreBar->fillAmount = TierProgressFill(r) * t;
        if (newUserClock_ >= kNewUserReveal) {
            newUserClock_ = -1.0f;
            SetText(CurrentRankNum, TierProgressText(r));
            if (ScoreBar) ScoreBar->fillAmount = TierProgressFill(r);
            // Cleared at the end of the reveal, so a player who leaves the lobby halfway sees it
            // from the start next time.
            session.isNewUser = false;
        } else if (newUserStep_ >= 0.05f) {
            // New noise about every 0.05 seconds, so that the speed of the flicker does not follow
            // the frame rate.
            newUserStep_ = 0.0f;
            static constexpr std::string_view kLetters =
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!@#$%^&*()_+0123456789";
            static std::mt19937 random{std::random_device{}()};
            std::string noise;
            for (int i = 0; i < 10; ++i) noise += kLetters[random() % kLetters.size()];
            SetText(CurrentRankNum, noise);
        }
    }
    // Opens a panel in steps: 0 waits for the season answer, 1 waits for the ranking list, 2 shows
    // the panel. The steps are separate tests and not a chain of else branches, so several can
    // pass in one frame.
    if (opening_ != Opening::None) {
        const double now = GetWorld().RealSeconds();
        if (openingStep_ == 0 && seasonAnswered_) {
            openingStep_ = 1;
            if (opening_ == Opening::Rankings) {
                // The stamp is taken and the ready flag cleared before the request goes out, so an
                // answer is recognised as new.
                rankListTimeBefore_ = session.rankingsUpdateTime;
                session.rankListIsReady = false;
                services_->Calls().GetBattleRankList(session.battleToken);
                // Counted on the world's real seconds, after which the wait is given up.
                openingDeadline_ = now + kRankListPatience;
            }
        }
        if (openingStep_ == 1) {
            // The ready flag alone does not count; the update time must also differ from the one
            // noted before the request.
            const bool listIn = session.rankListIsReady && session.rankingsUpdateTime != rankListTimeBefore_;
            // Awards need no list and pass at once. For rankings a missed deadline also leads on
            // to step 2, where the ready flag decides what happens.
            if (opening_ == Opening::Awards || listIn || now >= openingDeadline_) openingStep_ = 2;
        }
        if (openingStep_ == 2) {
            const Opening which = opening_;
            opening_ = Opening::None;
            // No list is ready: the lobby stays as it was, and the award button that
            // OpenRankingsInfo had disabled is given back.
            if (which == Opening::Rankings && !session.rankListIsReady) {
                Interactable(PhaseAwardButton, true);
            } else {
                Show(OptionsBtn, false);
                Show(BackBtn, false);
                Show(CommonUserInfo, false);
                Fade(RankInfo.TryGet(), which == Opening::Rankings ? RankingsInfo.TryGet() : PhaseAwardPanel.TryGet());
                Show(BackBattleMenuBtn, true);
            }
        }
    }
    // Runs the cross-fade that Fade has set up: both groups move along the same clock, one down
    // and the other up.
    if (fading_) {
        fading_->time += dt;
        const float x = std::clamp(fading_->time / kPanelFade, 0.0f, 1.0f);
        if (fading_->from) fading_->from->alpha = 1.0f - x;
        if (fading_->to) fading_->to->alpha = x;
        if (x >= 1.0f) {
            if (CanvasGroup* from = fading_->from.TryGet()) {
                // The lobby's own group stays active and just stops taking input, while a panel is
                // switched off. ClosePanel finds the open panel by whether RankingsInfo is active,
                // so a faded-out ranking panel must not be left on.
                if (from == RankInfo.TryGet())
                    from->interactable = false;
                else
                    from->GetObject().SetActive(false);
                from->alpha = 0.0f;
            }
            if (fading_->to) fading_->to->interactable = true;
            // Both panel buttons come back when a fade has ended, in either direction; this also
            // undoes the lock from OpenRankingsInfo.
            Interactable(RankingsInfoButton, true);
            Interactable(PhaseAwardButton, true);
            fading_.reset();
        }
    }
}

// The target is made transparent before it is activated, so it cannot flash up at full strength
// for a frame. Update carries out the fade.
void RankMainManager::Fade(CanvasGroup* from, CanvasGroup* to) {
    if (to) {
        to->alpha = 0.0f;
        to->GetObject().SetActive(true);
    }
    fading_ = Fading{from, to, 0.0f};
}

// One panel at a time: while an opening is under way, further presses do nothing.
void RankMainManager::OpenRankingsInfo() {
    if (!services_ || opening_ != Opening::None) return;
    Interactable(PhaseAwardButton, false);
    OpenPanel(Opening::Rankings);
}

void RankMainManager::OpenPhaseAwardPanel() {
    if (!services_ || opening_ != Opening::None) return;
    OpenPanel(Opening::Awards);
}

// Both panels show the season's standing: it is fetched again first when the one held is older than the refresh.
void RankMainManager::OpenPanel(Opening which) {
    BattleSession& session = services_->Session();
    opening_ = which;
    // An update time of 0 means never fetched. With a fetch at second 100, a press at 101 uses the
    // held standing and one at 102 asks again.
    const bool due = session.rankingsUpdateTime == 0 ||
                     static_cast<double>(Now(GetWorld()) - session.rankingsUpdateTime) >= kRefreshAfter;
    // Starting at 2 skips both waits and shows the panel in the next Update.
    openingStep_ = due ? 0 : 2;
    seasonAnswered_ = false;
    if (due) {
        BattleServices* services = services_;
        Ref<RankMainManager> self = this;
        // The service pointer is captured next to self because the busy state must be released
        // even if the lobby is gone by then. The result of the call is ignored: a failed answer
        // also moves the opening on, with the values already held.
        services_->Calls().GetMoreBattleSeasonInfo(session.battleToken, [self, services](bool) {
            services->ReleaseBusy();
            if (self) self->seasonAnswered_ = true;
        });
    }
}

void RankMainManager::ClosePanel() {
    Show(BackBattleMenuBtn, false);
    // At most one of the two panels is open, so if it is not the ranking panel it is taken to be
    // the award panel.
    CanvasGroup* from = RankingsInfo && RankingsInfo->GetObject().ActiveSelf() ? RankingsInfo.TryGet() : PhaseAwardPanel.TryGet();
    // The lobby takes input again as soon as the fade back starts, not when it ends.
    if (RankInfo) RankInfo->interactable = true;
    Fade(from, RankInfo.TryGet());
    Show(OptionsBtn, true);
    Show(BackBtn, true);
    Show(CommonUserInfo, true);
}

void RankMainManager::EnterSelectSongSub() { Show(selectSongManager, true); }

void RankMainManager::ShowOtherElement() {
    if (animator) animator->SetTrigger("Show");
}
void RankMainManager::HideOtherElement() {
    if (animator) animator->SetTrigger("Hide");
}

// Leaving is refused while a search is running, which also holds when the call does not come from
// the hidden back button.
void RankMainManager::BackClick() {
    if (IsRank) return;
    modes::LeaveFor(GetWorld(), "Scenes/Menu");
}

void RankMainManager::OptionsClick() {
    if (GetWorld().Scenes().IsDefined("Settings")) modes::LeaveFor(GetWorld(), "Scenes/Settings");
}

// Fills the session as if an opponent had been found. IsRank has to be set too, because Update
// looks at isMatchSuccess just while a search is on.
void RankMainManager::Test1() {
    if (!services_) return;
    BattleSession& session = services_->Session();
    session.opponentInfo.opponentUsername = "Tester";
    session.opponentInfo.opponentUsernameMask = "0000";
    session.opponentInfo.opponentBattleRating = 1500;
    session.chartList = {"s/magdalena", "s/argonovice", "s/downfall", "s/emancipator", "s/iridescence"};
    session.diffList = {0, 1, 2, 1, 2};
    session.isMatchSuccess = true;
    IsRank = true;
}

void RankMainManager::Test2() { Hint("battle_close_tips"); }

// --- Ban and pick --------------------------------------------------------------------------------------------

void RankingsSongItemCtr::Init(int songNum, const std::string& trackAddress, EDifficulty difficulty) {
    // The number is the card's place in the offered list, counted from 0; selection and bans refer
    // to cards by it.
    thisNum = songNum;
    address = trackAddress;
    if (BanTips1) BanTips1->GetObject().SetActive(false);
    if (BanTips2) BanTips2->GetObject().SetActive(false);
    SetText(SongName, TitleOf(trackAddress));
    SetText(Level, std::string(FullName(difficulty)) + "  " + LevelOf(trackAddress, difficulty, true));
    if (Level) Level->color = DifficultyColour(difficulty);
    if (DifficultyColorImage) DifficultyColorImage->look = kit::PanelLook::Tinted(DifficultyColour(difficulty));
    if (Cover) Cover->Show(trackAddress);
    // The best score for exactly this difficulty of the track; it is null if there is none, and
    // the grade is then hidden.
    const BestScoreRecord best = BestScoreStorage(TheSave().bestScores).QueryHighScore(Paddr::Chart(trackAddress, difficulty));
    if (GlobGrade) {
        GlobGrade->GetObject().SetActive(best != nullptr);
        if (best) GlobGrade->SetText(std::string(GradeName(CalculateGrade(best->score))));
    }
    BattleServices* services = BattleOf(GetWorld());
    // A chart that the session already names as chosen is marked and can no longer be pressed.
    if (services && services->Session().chartId == trackAddress && SelectImage) {
        SelectImage->color = Color{0, 1, 1, 1};
        Interactable(button, false);
    }
}

void RankingsSongItemCtr::SelectThis() {
    if (selectSongManager) selectSongManager->OnSelectSong(*this);
}

// Called on every card with the selected number, so the card that loses the selection redraws
// itself too. With -1 no card matches, as the numbers start at 0.
void RankingsSongItemCtr::StatusChange(int selected) {
    if (!SelectImage) return;
    SelectImage->look = selected == thisNum ? kit::PanelLook::Selected() : kit::PanelLook::Plain();
}

// The names must match those used in ShowCharts letter for letter, including "Bouth", which turns
// on both notes. The card is dimmed whatever the name is.
void RankingsSongItemCtr::Trigger(const std::string& name) {
    lastTrigger = name;
    if (BanTips1) BanTips1->GetObject().SetActive(name == "Self" || name == "Bouth");
    if (BanTips2) BanTips2->GetObject().SetActive(name == "Opponent" || name == "Bouth");
    if (group) group->alpha = 0.45f;
}

// Builds the round from the session: both player cards, one card for each offered chart, and a
// fresh countdown. Everything left from an earlier round is cleared on the way, since the screen
// can be enabled more than once.
void SelectSongManager::OnEnabled() {
    services_ = BattleOf(GetWorld());
    if (!services_) return;
    BattleSession& session = services_->Session();
    const PlayerFacts facts = OwnFacts();
    Preferences* preferences = GetWorld().TryService<Preferences>();
    // Index 0 is the player and index 1 the opponent, in the same order as PlayerInfos.
    ShowPlayerInfo& me = Playerdatas[0];
    me.name = facts.name;
    me.nameMask = facts.nameTag;
    me.nameHide = preferences && preferences->GetInt("global_show_player_name", 0) == 2;
    me.bgID = facts.backgroundId;
    me.avatarID = facts.skinId;
    me.level = facts.level;
    me.titleID = facts.titleId;
    me.rating = facts.rating;
    me.ratingHide = preferences && preferences->GetInt("global_rating_display_way", 0) == 2;
    me.battleRating = session.battleRating;
    me.isZO = false;
    const auto& o = session.opponentInfo;
    // Filled by position, so the order must follow the fields of ShowPlayerInfo. Swapping two
    // neighbours of the same type would still compile and show the wrong value.
    Playerdatas[1] = {o.opponentUsername, o.opponentUsernameMask, o.opponentUsernameHide, o.opponentStyle_Bg,
                      o.opponentStyle_Skin, o.opponentLevel, o.opponentStyle_Title, o.opponentRating,
                      o.opponentRatingHide, o.opponentBattleRating, o.opponentZO};
    for (std::size_t i = 0; i < 2; ++i)
        if (PlayerInfos[i]) PlayerInfos[i]->Init(Playerdatas[i]);
    SongItemInfos.clear();
    // If the difficulty list is shorter than the chart list, the missing entries are read as wire
    // value 2.
    for (std::size_t i = 0; i < session.chartList.size(); ++i)
        SongItemInfos.push_back({static_cast<int>(i), session.chartList[i],
                                 DifficultyOfWire(i < session.diffList.size() ? session.diffList[i] : 2), std::nullopt});
    // The old cards are destroyed before the list is cleared, because the list is what leads to
    // them.
    for (auto& item : CurrentSongItems)
        if (item) GetWorld().Destroy(item->GetObject());
    CurrentSongItems.clear();
    if (SongsCollection) {
        // Five cards leave the left edge free for the quick-navigation toggle that floats there.
        kit::Node row(*SongsCollection);
        // Cards are added in the order of their numbers, so a card's index in CurrentSongItems
        // equals its SongNum. ShowCharts uses the ban indices from the session on that list
        // directly.
        for (const SongItemInfo& info : SongItemInfos) {
            kit::ButtonNode card = row.Add("Chart " + std::to_string(info.SongNum), kit::Button{.raw = "", .size = {416, 560}});
            auto& item = card.Get().AddComponent<RankingsSongItemCtr>();
            item.selectSongManager = this;
            item.SelectImage = card.Shape();
            item.button = card;
            item.group = &card.Get().AddComponent<CanvasGroup>();
            item.Cover = &modes::AddTrackCover(card, "Cover", kit::Anchor::Top, {0, -24}, {368, 368});
            item.SongName = card.Add("Title", kit::Text{.anchor = kit::Anchor::Bottom, .offset = {0, 84}, .size = {380, 56},
                                                        .type = theme::kTypeBody, .align = kit::Align::Centre,
                                                        .prose = true, .bold = true})
                                .TextLabel();
            item.Level = card.Add("Level", kit::Figure{.anchor = kit::Anchor::Bottom, .offset = {0, 28}, .size = {380, 52},
                                                       .type = theme::kTypeLabel, .align = kit::Align::Centre})
                             .TextLabel();
            item.GlobGrade = card.Add("Grade", kit::Caption{.anchor = kit::Anchor::TopRight, .offset = {-32, -32},
                                                            .size = {120, 40}, .color = theme::kGold,
                                                            .align = kit::Align::Right})
                                 .TextLabel();
            item.BanTips1 = card.Add("BanSelf", kit::Text{.text = "battle_banned_by_you", .anchor = kit::Anchor::Top,
                                                          .offset = {0, -180}, .size = {368, 64}, .type = theme::kTypeBody,
                                                          .color = theme::kOrange, .align = kit::Align::Centre, .bold = true,
                                                          .upper = true})
                                .TextLabel();
            item.BanTips2 = card.Add("BanOpponent", kit::Text{.text = "battle_banned_by_opponent", .anchor = kit::Anchor::Top,
                                                              .offset = {0, -260}, .size = {368, 64}, .type = theme::kTypeBody,
                                                              .color = theme::kRed, .align = kit::Align::Centre,
                                                              .bold = true, .upper = true})
                                .TextLabel();
            card.OnClick(item, &RankingsSongItemCtr::SelectThis);
            // Has to come after all parts are assigned: Init writes into them and silently skips
            // any that are still unset.
            item.Init(info.SongNum, info.address, info.difficulty);
            // The card stays in the round, titled from its address; the problem is just logged.
            // Without a loaded catalogue no track can be found, so that case is not reported.
            if (!TrackOf(info.address) && SongMeta::CommonInstance())
                log::Error("Offered chart {} is not in the catalogue", info.address);
            CurrentSongItems.push_back(&item);
        }
    }
    SelectNum = -1;
    bansShown = false;
    // -2 means that nothing has been sent yet, -1 that a skip was sent, and 0 or more is the
    // number of the banned card.
    banSent = -2;
    loading_ = false;
    Interactable(BanButton, true);
    if (BanButton) BanButton->GetObject().SetActive(true);
    SetText(SureButtonText, kit::UpperAscii(ui::UiText("battle_track_banning_button_skip")));
    if (FinalChart) FinalChart->GetObject().SetActive(false);
    StartCountdown();
}

// A second press on the same card takes the choice back: pressing card 2 twice gives 2 and then
// -1, and the button reads ban and then skip. Once a choice has been sent the cards no longer
// react.
void SelectSongManager::OnSelectSong(RankingsSongItemCtr& item) {
    if (banSent != -2) return;
    SelectNum = SelectNum == item.thisNum ? -1 : item.thisNum;
    for (auto& each : CurrentSongItems)
        if (each) each->StatusChange(SelectNum);
    SetText(SureButtonText, kit::UpperAscii(ui::UiText(SelectNum == -1 ? "battle_track_banning_button_skip" : "battle_track_banning_button_ban")));
}

// Shows the full time at once; Update then lowers it in whole seconds.
void SelectSongManager::StartCountdown() {
    counting_ = true;
    countdownLeft_ = CountDownTime;
    tick_ = 0.0f;
    if (BanSongOverTime) {
        BanSongOverTime->GetObject().SetActive(true);
        BanSongOverTime->SetText(std::to_string(static_cast<int>(std::ceil(countdownLeft_))));
    }
    if (CountdownBarLeft) CountdownBarLeft->fillAmount = 1.0f;
    if (CountdownBarRight) CountdownBarRight->fillAmount = 1.0f;
}

// Ends the round, whether the time ran out or the opponent's answer came in. If the button can
// still be pressed, the current selection is sent as if the player had pressed it, and -1 goes out
// as a skip.
void SelectSongManager::StopCountdown() {
    counting_ = false;
    if (BanSongOverTime) BanSongOverTime->GetObject().SetActive(false);
    if (BanButton && BanButton->Interactable()) BanSongButtonEvent();
}

// Sends the choice a single time per round: banSent leaves -2 here, and that locks this method as
// well as OnSelectSong.
void SelectSongManager::BanSongButtonEvent() {
    if (!services_ || banSent != -2) return;
    banSent = SelectNum;
    services_->Client().BanChart(SelectNum);
    for (auto& item : CurrentSongItems)
        if (item && item->group) item->group->interactable = false;
    Interactable(BanButton, false);
    SetText(SureButtonText, kit::UpperAscii(ui::UiText("battle_track_banning_button_success")));
}

// Marks the banned cards and starts the reveal. It uses services_ without a test, so the caller
// must have checked it, as Update does.
void SelectSongManager::ShowCharts() {
    BattleSession& session = services_->Session();
    // A copy, so that the sorting below leaves the session's own order alone.
    std::vector<int> b = session.banChartIndex;
    bansShown = true;
    // Negative entries are skips. An empty list also counts as no ban, since all_of is true on it.
    const bool none = std::all_of(b.begin(), b.end(), [](int i) { return i < 0; });
    if (!none) {
        std::sort(b.begin(), b.end());
        const int count = static_cast<int>(CurrentSongItems.size());
        // Both players banned the same card: {2, 2} gives card 2 the "Bouth" mark in one call,
        // where two separate calls would leave just the last note visible.
        if (b.size() == 2 && b[0] == b[1]) {
            if (b[0] >= 0 && b[0] < count && CurrentSongItems[static_cast<std::size_t>(b[0])])
                CurrentSongItems[static_cast<std::size_t>(b[0])]->Trigger("Bouth");
        } else {
            // For {-1, 3} the skip is passed over, and card 3 is marked "Self" if banSent is 3 and
            // "Opponent" if not. While nothing has been sent (-2), the current selection stands
            // for the player's own choice.
            for (const int index : b)
                if (index >= 0 && index < count && CurrentSongItems[static_cast<std::size_t>(index)])
                    CurrentSongItems[static_cast<std::size_t>(index)]->Trigger(index == banSent || (banSent == -2 && index == SelectNum) ? "Self" : "Opponent");
        }
        for (auto& item : CurrentSongItems)
            if (item) item->StatusChange(SelectNum);
        SelectNum = -1;
    }
    if (animator) animator->SetTrigger("ShowChart");
}

// Undoes what ReadyEnterGame has set up and drops the connection. The scene-load lock must be
// released here, or later scene changes would keep waiting for a load that has ended.
void SelectSongManager::GiveUp(const std::string& why) {
    log::Error("Ban and pick cannot go on: {}", why);
    if (SceneMan* manager = SceneMan::Instance()) manager->sceneLoadLock = false;
    if (TWorker) GetWorld().Destroy(*TWorker);
    TWorker = Ref<Object>();
    loading_ = false;
    if (services_) services_->Client().ForceDisconnect();
}

// Loads the announced chart in the background while this screen is still shown. Like ShowCharts,
// it relies on the caller having checked services_.
void SelectSongManager::ReadyEnterGame() {
    BattleSession& session = services_->Session();
    session.needUpdateScore = false;
    Object& worker = GetWorld().CreateObject("TWorker");
    // A kept object does not go away with the scene, so it has to be destroyed by hand: in GiveUp,
    // in Update before leaving, or in OnDestroyed.
    GetWorld().KeepAcrossLoads(worker);
    TWorker = &worker;
    auto& loader = worker.AddComponent<modes::PlayLoader>();
    loading_ = true;
    // Taken here and released by onReady or by GiveUp; any new way out of the load must release it
    // as well.
    if (SceneMan* manager = SceneMan::Instance()) manager->sceneLoadLock = true;
    Ref<SelectSongManager> self = this;
    // Both callbacks are in place before Begin, so a load that finishes at once is not missed, and
    // both do nothing if the screen is gone.
    loader.onReady = [self] {
        if (!self) return;
        self->loading_ = false;
        if (SceneMan* manager = SceneMan::Instance()) manager->sceneLoadLock = false;
    };
    loader.onFailed = [self](const std::string& error) {
        if (self) self->GiveUp(error);
    };
    // The chart is read from GlobalStaticInfo and not from the session, so Update has to store the
    // announced one there before it calls this method.
    const auto [track, chart] = GlobalStaticInfo::Instance() ? GlobalStaticInfo::Instance()->SelectedTrackAndChart()
                                                              : std::pair<std::optional<std::string>, std::optional<int>>{};
    // The lock and the worker already exist at this point, which is why this leaves through GiveUp
    // and not with a plain return.
    if (!track || !chart) return GiveUp("no chart was announced");
    loader.Begin(*track, static_cast<EDifficulty>(*chart));
}

void SelectSongManager::Update() {
    if (!services_) return;
    BattleSession& session = services_->Session();
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    if (counting_) {
        tick_ += dt;
        // counting_ is tested again on each turn because StopCountdown clears it from inside the
        // loop.
        while (counting_ && tick_ >= 1.0f) {
            tick_ -= 1.0f;
            countdownLeft_ -= 1.0f;
            // The round ends one tick after the display reaches 0: with 3 seconds left the next
            // three ticks show 2, 1 and 0, and the fourth stops it.
            if (countdownLeft_ < 0.0f) {
                StopCountdown();
                break;
            }
            SetText(BanSongOverTime, std::to_string(static_cast<int>(std::ceil(countdownLeft_))));
            const float fill = countdownLeft_ / CountDownTime;
            if (CountdownBarLeft) CountdownBarLeft->fillAmount = fill;
            if (CountdownBarRight) CountdownBarRight->fillAmount = fill;
        }
    }
    if (session.opponentReady) {
        if (BanButton) BanButton->GetObject().SetActive(false);
        ShowCharts();
        StopCountdown();
        // Cleared before the load starts, so the answer is handled once, even when the code below
        // gives up.
        session.opponentReady = false;
        if (GlobalStaticInfo* info = GlobalStaticInfo::Instance())
            info->SetSelectedTrackAndChart(session.chartId, static_cast<int>(session.chartDif));
        // A track missing from a loaded catalogue ends the round here. Without any catalogue the
        // check is passed and the loader has to decide.
        if (!TrackOf(session.chartId) && SongMeta::CommonInstance()) {
            GiveUp("the announced track " + session.chartId + " is not in the catalogue");
            return;
        }
        ReadyEnterGame();
    } else if (session.battlePlayersIsReady && !loading_) {
        // The play opens once its chart and song are in, as the scene-load lock makes a transition wait.
        GlobalStaticInfo::IsBattleScene = true;
        // The ready flag stays set while the load is running, as this branch also tests loading_;
        // it is used up in the first frame after the load.
        session.opponentOnlineStatus = true;
        session.battlePlayersIsReady = false;
        // The plugin and the battle flag are set before LeaveFor, so they are in place when the
        // play scene starts.
        GameControl::playModePlugin = &BattlePlugin();
        if (SceneMan* manager = SceneMan::Instance()) manager->readyFlag = true;
        // The worker would outlive the scene change, and its job is done once the chart is in.
        if (TWorker) GetWorld().Destroy(*TWorker);
        TWorker = Ref<Object>();
        modes::LeaveFor(GetWorld(), "Scenes/GamePlay");
    }
}

// Shows the final chart by the session's chartId, so it must run after that has been announced.
void SelectSongManager::Ani_LoadPrepareSub() {
    if (!services_) return;
    if (FinalChart) FinalChart->GetObject().SetActive(true);
    if (PrepareCover) PrepareCover->Show(services_->Session().chartId);
    SetText(PrepareTitle, TitleOf(services_->Session().chartId));
}

void SelectSongManager::Ani_SetPlayAudio() {}

// Reports this side as ready; the change of scene still waits for battlePlayersIsReady in Update.
void SelectSongManager::Ani_Ready() {
    if (!services_) return;
    log::Info("发信服务器，己方准备完成");
    services_->Client().PlayerReady();
}

// Stands in for the opponent's answer, with cards 0 and 2 banned; the next Update picks it up like
// a real one.
void SelectSongManager::Test() {
    if (!services_) return;
    BattleSession& session = services_->Session();
    session.banChartIndex = {0, 2};
    session.chartId = "s/cyberneticvampire";
    session.chartDif = EDifficulty::Detected;
    session.opponentReady = true;
}

void SelectSongManager::Test2() {
    if (services_) services_->Session().battlePlayersIsReady = true;
}

// A worker that is still loading was kept across loads, so it does not go away with this screen.
void SelectSongManager::OnDestroyed() {
    if (loading_ && TWorker) GetWorld().Destroy(*TWorker);
}

// --- Result --------------------------------------------------------------------------------------------------

void RankResultSubManager::OnEnabled() {
    services_ = BattleOf(GetWorld());
    _isGameOver = false;
    _started = false;
    // -1 means not running. All four clocks are reset, so a fade cut short by disabling the panel
    // does not go on at the next enable.
    revealClock_ = fillClock_ = settleFade_ = backFade_ = -1.0f;
    FillChart();
    Show(NextButton, true);
    Show(ReportButton, true);
    Show(BackButton, false);
    Show(RoundButton, false);
    if (RankSettlementCanvas) RankSettlementCanvas->SetActive(false);
    if (WaittingTips) {
        WaittingTips->GetObject().SetActive(true);
        WaittingTips->alpha = 1.0f;
    }
}

void RankResultSubManager::FillChart() {
    if (!services_) return;
    const BattleSession& session = services_->Session();
    if (Cover) Cover->Show(session.chartId);
    const SongMeta::Item* item = TrackOf(session.chartId);
    SetText(TrackName, TitleOf(session.chartId));
    SetText(TrackMusician, item ? item->musician : "");
    SetText(DiffInfo, std::string(FullName(session.chartDif)) + "  " + LevelOf(session.chartId, session.chartDif, false));
    if (DiffInfo) DiffInfo->color = DifficultyColour(session.chartDif);
    if (DiffBg) DiffBg->look = kit::PanelLook::Tinted(DifficultyColour(session.chartDif));
}

void RankResultSubManager::Update() {
    if (!services_) return;
    BattleSession& session = services_->Session();
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    // The flag is used up here, and _isGameOver remembers it, so the branch below stops hiding the
    // canvas.
    if (session.battleIsOver) {
        session.battleIsOver = false;
        _isGameOver = true;
        log::Info("Game Over,Player : {}", session.isWin ? (*session.isWin ? "win" : "lose") : "draw");
        // The blank record merely gets past the check for a missing one; a card with isPlayer set
        // fills itself from OwnFacts.
        if (Player1) Player1->Init(ShowPlayerInfo{});
        fillClock_ = 0.0f;
        revealClock_ = 0.0f;
    } else if (!_isGameOver && ResultCanvas) {
        // Until the result is in, the canvas is kept hidden and closed to input, so nothing behind
        // the waiting note can be pressed.
        ResultCanvas->alpha = 0.0f;
        ResultCanvas->interactable = false;
    }
    // Stands before the reveal: both clocks start together and reach kRevealWait in the same
    // frame, so the labels are filled before the canvas gains any alpha.
    if (fillClock_ >= 0.0f) {
        fillClock_ += dt;
        if (fillClock_ >= kRevealWait) {
            fillClock_ = -1.0f;
            Fill();
        }
    }
    if (revealClock_ >= 0.0f) {
        revealClock_ += dt;
        // Stays at 0 during the wait and then rises to 1: at 0.85 seconds it is (0.85 - 0.7) / 0.3
        // = 0.5, with the waiting note fading out as the result fades in.
        const float p = std::clamp((revealClock_ - kRevealWait) / kRevealFade, 0.0f, 1.0f);
        if (WaittingTips) WaittingTips->alpha = 1.0f - p;
        if (ResultCanvas) ResultCanvas->alpha = p;
        if (p >= 1.0f) {
            revealClock_ = -1.0f;
            if (WaittingTips) WaittingTips->GetObject().SetActive(false);
            if (ResultCanvas) ResultCanvas->interactable = true;
        }
    }
    if (settleFade_ >= 0.0f) {
        settleFade_ += dt;
        const float p = std::clamp(settleFade_ / kPanelFade, 0.0f, 1.0f);
        if (ResultCanvas) ResultCanvas->alpha = 1.0f - p;
        if (p >= 1.0f) {
            settleFade_ = -1.0f;
            if (ResultCanvas) ResultCanvas->GetObject().SetActive(false);
        }
    }
    // Cross-fades this panel with the lobby, which BackToBattleMenu has already enabled; the panel
    // is switched off when the fade is complete.
    if (backFade_ >= 0.0f) {
        backFade_ += dt;
        const float p = std::clamp(backFade_ / kPanelFade, 0.0f, 1.0f);
        if (auto* mine = GetObject().GetComponent<CanvasGroup>()) mine->alpha = 1.0f - p;
        if (RankMainMenu)
            if (auto* lobby = RankMainMenu->GetComponent<CanvasGroup>()) lobby->alpha = p;
        if (p >= 1.0f) {
            backFade_ = -1.0f;
            GetObject().SetActive(false);
        }
    }
}

// Writes both sides of the result and the starting state of the settlement panel. It needs
// services_ to be set, which Update has checked.
void RankResultSubManager::Fill() {
    BattleSession& session = services_->Session();
    const auto& o = session.opponentInfo;
    if (Player2)
        Player2->Init(ShowPlayerInfo{o.opponentUsername, o.opponentUsernameMask, o.opponentUsernameHide,
                                     o.opponentStyle_Bg, o.opponentStyle_Skin, o.opponentLevel, o.opponentStyle_Title,
                                     o.opponentRating, o.opponentRatingHide, o.opponentBattleRating, false});
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    // Without a stored play an empty item is used, so the player's side shows its default values.
    const BestScoreItem mine = info && info->activeMarkItem ? *info->activeMarkItem : BestScoreItem{};
    const auto& bins = GlobalStaticInfo::JudgeTimingStats;
    const int m = bins.empty() ? 0 : *std::max_element(bins.begin(), bins.end());
    for (std::size_t i = 0; i < judgeTimingStatRects.size() && i < bins.size(); ++i) {
        Image* bar = judgeTimingStatRects[i].TryGet();
        if (!bar) continue;
        // Bars are scaled to the fullest bin and doubled below: with a peak of 50, a bin of 25
        // gives 25 * 38 / 50 = 19 and a bar 38 high. A bin of 1 would give 0.76 and is raised to
        // 3, so it stands out from an empty one at 2.
        const float height = m == 0 || bins[i] == 0 ? 2.0f : std::max(3.0f, bins[i] * 38.0f / m);
        if (auto* rect = bar->GetObject().GetComponent<RectTransform>()) rect->sizeDelta.y = height * 2.0f;
        // Comparing floats for equality works here, because 2 is assigned as a constant and a
        // filled bin gives at least 3.
        bar->color = bar->color.WithAlpha(height == 2.0f ? 0.5f : 1.0f);
    }
    SetText(score1, fmt::format("{:07}", mine.score));
    SetText(dec1, std::to_string(mine.decrypted));
    SetText(rec1, std::to_string(mine.received));
    SetText(lost1, std::to_string(mine.lost));
    SetText(maxcombo1, std::to_string(mine.maxCombo));
    SetText(allcombo1, "/ " + std::to_string(mine.decrypted + mine.received + mine.lost));
    SetText(earlyP2_1, std::to_string(mine.receivedEarly));
    SetText(lateP2_1, std::to_string(mine.receivedLate));
    // What is left of the decrypted count without its early and late hits: 500 with 30 early and
    // 20 late shows +450.
    SetText(decPlusP3_1, "+" + std::to_string(mine.decrypted - mine.decryptedEarly - mine.decryptedLate));
    SetText(earlyP3_1, std::to_string(mine.receivedEarly + mine.decryptedEarly));
    SetText(lateP3_1, std::to_string(mine.receivedLate + mine.decryptedLate));
    const auto& r = session.opponentResultScore;
    // As the sums below show by matching the player's side, the entries are decrypted early,
    // decrypted late, received early and received late.
    const auto& d = session.opponentJudgeDetails;
    SetText(score2, fmt::format("{:07}", r.score));
    // The opponent's decrypted count leaves out the plus hits, so they are added here, whereas the
    // player's own count already contains them.
    SetText(dec2, std::to_string(r.decrypted + r.decryptedPlus));
    SetText(rec2, std::to_string(r.received));
    SetText(lost2, std::to_string(r.lost));
    SetText(earlyP2_2, std::to_string(d[2]));
    SetText(lateP2_2, std::to_string(d[3]));
    SetText(decPlusP3_2, "+" + std::to_string(r.decryptedPlus));
    SetText(earlyP3_2, std::to_string(d[0] + d[2]));
    SetText(lateP3_2, std::to_string(d[1] + d[3]));
    const std::string win = ui::UiText("battle_result_win"), lose = ui::UiText("battle_result_lose"),
                      draw = ui::UiText("battle_result_draw");
    auto mark = [](const Ref<Label>& label, const Ref<kit::PanelShape>& border, const std::string& text, Color colour, bool won) {
        SetText(label, text);
        if (label) label->color = colour;
        if (border) border->look = won ? kit::PanelLook::Tinted(theme::kGold) : kit::PanelLook::Plain();
    };
    // isWin has three states, and empty means a draw. A plain test of the optional would ask
    // whether a value is there and take a loss for a win.
    if (session.isWin == std::optional<bool>(true)) {
        mark(P1WinOrLose, P1WinBorder, win, theme::kGold, true);
        mark(P2WinOrLose, P2WinBorder, lose, theme::kDimText, false);
        SetText(WinOrLoseNum, "W I N");
        SetText(BattleChangeNum, fmt::format("+ {}", session.ratingChanges));
        if (RankSettlementBG) RankSettlementBG->look = kit::PanelLook::Tinted(theme::kGold);
    } else if (session.isWin == std::optional<bool>(false)) {
        mark(P1WinOrLose, P1WinBorder, lose, theme::kDimText, false);
        mark(P2WinOrLose, P2WinBorder, win, theme::kGold, true);
        SetText(WinOrLoseNum, "L O S E");
        // The minus sign is written by the format, so the sign of the value is removed first: a
        // change of -12 reads "- 12".
        SetText(BattleChangeNum, fmt::format("- {}", std::abs(session.ratingChanges)));
        if (RankSettlementBG) RankSettlementBG->look = kit::PanelLook::Tinted(theme::kRed);
    } else {
        mark(P1WinOrLose, P1WinBorder, draw, theme::kText, false);
        mark(P2WinOrLose, P2WinBorder, draw, theme::kText, false);
        SetText(WinOrLoseNum, "D R A W");
        SetText(BattleChangeNum, "+ 0");
        if (RankSettlementBG) RankSettlementBG->look = kit::PanelLook::Tinted(theme::kGold);
    }
    // The settlement panel starts from the rating before the battle; the animation controller then
    // moves the bar and the number to the one after it.
    const int before = session.battleRating, after = session.afterRating;
    if (UserScoreBar) UserScoreBar->fillAmount = TierProgressFill(before);
    SetText(PlayerRankImg, TierName(CalculateCurrentRank(before)));
    if (PlayerRankImg) PlayerRankImg->color = TierColour(CalculateCurrentRank(before));
    SetText(TargetRankImg, TierName(CalculateCurrentRank(after)));
    if (TargetRankImg) TargetRankImg->color = TierColour(CalculateCurrentRank(after));
    // Must look the same as NumberText, which overwrites this label during the animation; the top
    // tier has no upper limit to show.
    SetText(UserScoreText, CalculateCurrentRank(before) < kTopTier
                               ? fmt::format("<size=50>{}</size>  / 1024", CalculateCurrentRankScore(before))
                               : fmt::format("<size=50>{}</size>", CalculateCurrentRankScore(before)));
}

// Moves from the result to the settlement once per enable; _started swallows further presses.
void RankResultSubManager::ShowRankSettlementPanel() {
    if (_started || !services_) return;
    _started = true;
    Show(NextButton, false);
    Show(ReportButton, false);
    Show(BackButton, true);
    Show(RoundButton, true);
    if (RankSettlementCanvas) RankSettlementCanvas->SetActive(true);
    settleFade_ = 0.0f;
    // From here on the battle counts as over, so the lobby shows itself normally when it is
    // enabled again.
    GlobalStaticInfo::IsBattleScene = false;
    services_->Session().opponentOnlineStatus = false;
}

// Nothing is sent until the player confirms. The callbacks hold the service and not this panel, so
// they still work if the panel has been closed; the returned text is used as a text key.
void RankResultSubManager::Report() {
    if (!services_) return;
    BattleServices* services = services_;
    ui::Dialogs::YesOrNoNormally(
        ui::UiText("dialog_battle_report"), ui::UiText("dialog_body_battle_report_confirm"),
        [services] {
            services->Calls().ReportOpponent(services->Session().battleToken, [](bool, std::string text) {
                ui::Dialogs::ConfirmNormally(ui::UiText("dialog_title_hint"), ui::UiText(text), {});
            });
        },
        {}, "", "");
}

void RankResultSubManager::BackToBattleMenu() {
    // A running fade means that the way back has already begun.
    if (!services_ || backFade_ >= 0.0f) return;
    BattleSession& session = services_->Session();
    // Must happen before the lobby is enabled, because its Initialise reads battleRating to show
    // the tier and the progress.
    session.battleRating = session.afterRating;
    if (RankMainMenu) {
        RankMainMenu->SetActive(true);
        if (auto* lobby = RankMainMenu->GetComponent<CanvasGroup>()) lobby->alpha = 0.0f;
    }
    backFade_ = 0.0f;
}

// Outside the opening hours this does nothing. Otherwise the lobby finds the flag in its next
// Update and starts the search there.
void RankResultSubManager::OneMoreRound() {
    if (!services_ || !services_->IsWithinOpenTimes()) return;
    services_->Session().needOneMoreRound = true;
    BackToBattleMenu();
}

// --- Settlement animation ------------------------------------------------------------------------------------

void WinLossSettlementAnimationController::OnEnabled() {
    services_ = BattleOf(GetWorld());
    // Drops moves left over from an earlier showing, which would otherwise go on changing the bar
    // and the number.
    moves_.clear();
    if (!services_) return;
    const BattleSession& session = services_->Session();
    const int before = CalculateCurrentRank(session.battleRating), after = CalculateCurrentRank(session.afterRating);
    // 1 is a higher tier, 2 a lower one and 0 the same. The animator gets this number, and
    // SetScoreBar chooses its moves by it.
    rankResult = after > before ? 1 : after < before ? 2 : 0;
    if (rankResult == 1) log::Info("Set Particle System colorOverTrail:{}", after);
    if (animator) animator->SetInteger("RankResult", rankResult);
}

// The tier before the battle decides the form, so it does not switch in the middle of the
// animation.
std::string WinLossSettlementAnimationController::NumberText(int value) const {
    const bool top = services_ && CalculateCurrentRank(services_->Session().battleRating) >= kTopTier;
    return top ? fmt::format("<size=50>{}</size>", value) : fmt::format("<size=50>{}</size>  / 1024", value);
}

// Queues a move that Update carries out over one second. A bar is capped at a full 1, while a
// number may run on past the span of a tier.
void WinLossSettlementAnimationController::SetScoreNum(float from, float to, bool bar) {
    moves_.push_back({bar ? std::min(from, 1.0f) : from, bar ? std::min(to, 1.0f) : to, bar});
}

// First part of the animation. Within a tier it goes straight to the new score; across a tier it
// goes to the edge, and SetRankUpScoreBar or SetRankDownScoreBar covers the rest from the other
// side.
void WinLossSettlementAnimationController::SetScoreBar() {
    if (!services_) return;
    const BattleSession& session = services_->Session();
    const int before = session.battleRating, after = session.afterRating;
    if (before == after) return;
    const float a = static_cast<float>(CalculateCurrentRankScore(before));
    if (rankResult == 0) {
        // In the same tier the change is simply added: a score of 300 and a gain of 25 move the
        // number from 300 to 325.
        const float f = a + static_cast<float>(after - before);
        // Above tier 4 the bar is left alone and just the number moves.
        if (CalculateCurrentRank(before) <= 4) SetScoreNum(a / kTierSpan, f / kTierSpan, true);
        SetScoreNum(a, f, false);
    } else {
        const bool up = rankResult == 1;
        SetScoreNum(a / kTierSpan, up ? 1.0f : 0.0f, true);
        SetScoreNum(a, up ? 1024.0f : 0.0f, false);
    }
}

// Second part after a rise: the new tier starts empty, so a score of 40 in it is counted up from
// 0. SetRankDownScoreBar comes in from the full end instead.
void WinLossSettlementAnimationController::SetRankUpScoreBar() {
    if (!services_) return;
    const float p = static_cast<float>(CalculateCurrentRankScore(services_->Session().afterRating));
    SetScoreNum(0.0f, p / kTierSpan, true);
    SetScoreNum(0.0f, p, false);
}

void WinLossSettlementAnimationController::SetRankDownScoreBar() {
    if (!services_) return;
    const float p = static_cast<float>(CalculateCurrentRankScore(services_->Session().afterRating));
    SetScoreNum(1.0f, p / kTierSpan, true);
    SetScoreNum(1024.0f, p, false);
}

// Changes the badge to the tier after the battle, which the queued moves do not touch.
void WinLossSettlementAnimationController::ChangeRankImageAndType() {
    if (!services_) return;
    const int tier = CalculateCurrentRank(services_->Session().afterRating);
    SetText(PlayerRatingImg, TierName(tier));
    if (PlayerRatingImg) PlayerRatingImg->color = TierColour(tier);
    SetText(RankUpRankTypeImg, TierName(tier));
}

// Runs all queued moves side by side, each on its own clock for one second, so a bar and its
// number stay in step.
void WinLossSettlementAnimationController::Update() {
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    for (auto it = moves_.begin(); it != moves_.end();) {
        it->time += dt;
        const float t = std::clamp(it->time, 0.0f, 1.0f);
        const float value = it->from + t * (it->to - it->from);
        const bool done = it->time >= 1.0f;
        if (it->bar) {
            if (ScoreBar) ScoreBar->fillAmount = done ? it->to : value;
        } else {
            // Halfway from 300 to 325 the value 312.5 is shown as 312 under the default rounding.
            // The last step writes the target itself, so the number does not depend on rounding
            // errors along the way.
            SetText(UserScoreText, NumberText(done ? static_cast<int>(it->to) : static_cast<int>(std::nearbyint(value))));
        }
        // erase returns the next element, so the iterator must not be advanced as well.
        it = done ? moves_.erase(it) : it + 1;
    }
}

// --- Rankings and phase awards -------------------------------------------------------------------------------

void RankingsItemController::Init(const RankingsModel& record) {
    data = record;
    // The first three places carry a medal; the table of medal colours below is indexed with the
    // place minus one and relies on this range.
    const bool medal = record.RankingNum >= 1 && record.RankingNum < 4;
    if (Ranking1to3Img) {
        Ranking1to3Img->GetObject().SetActive(medal);
        if (medal) {
            static constexpr Color kMedals[] = {theme::kGold, theme::Rgb(0xC8D2E6), theme::Rgb(0xD08A4E)};
            Ranking1to3Img->SetText(std::to_string(record.RankingNum));
            Ranking1to3Img->color = kMedals[record.RankingNum - 1];
        }
    }
    if (RankingNum) {
        // A position of 0 or below is no position: no medal and no number.
        RankingNum->GetObject().SetActive(!medal && record.RankingNum > 0);
        if (!medal && record.RankingNum > 0) RankingNum->SetText(OrdinalPosition(record.RankingNum));
    }
    // 0 is the player's own row with a medal, 1 another player's with a medal, 2 the own row
    // without one and 3 any other row.
    backgroundKind = medal ? (record.isMe ? 0 : 1) : (record.isMe ? 2 : 3);
    if (auto* shape = GetObject().GetComponent<kit::PanelShape>()) {
        shape->look = backgroundKind == 0 ? kit::PanelLook::Tinted(theme::kGold)
                      : backgroundKind == 1 ? kit::PanelLook::Tinted(theme::kLine)
                      : backgroundKind == 2 ? kit::PanelLook::Selected()
                                            : kit::PanelLook::Plain();
    }
    SetText(RankingScore, std::to_string(record.RankingScore));
    // RankingIdNum holds the tier and RankingScore the score inside it, so a high score in a low
    // tier can stand below a smaller number.
    SetText(RankingImage, TierName(record.RankingIdNum));
    if (RankingImage) RankingImage->color = TierColour(record.RankingIdNum);
    SetText(Name, record.UserName);
    if (BoardImage) BoardImage->look = kit::PanelLook::Tinted(modes::CoverLookOf(record.BackGroundId.empty() ? "BGDefault" : record.BackGroundId).skyTop);
    SetText(Avatar, AvatarLetter(record.SkinId.empty() ? "vuderi/default" : record.SkinId));
    SetText(Title, TitleName(record.TitleID));
    GetObject().SetActive(true);
}

void RankingsManager::OnEnabled() {
    if (LoadingTips) LoadingTips->SetActive(false);
    BattleServices* services = BattleOf(GetWorld());
    if (!services) return;
    const Calendar& calendar = modes::ModeCalendar(GetWorld());
    SetText(UptadeTime, fmt::format("{}{}{}", ui::UiText("battle_ranklist_last_updatetime"),
                                    LocalTime(GetWorld(), services->Session().rankingsUpdateTime),
                                    UtcOffsetText(calendar.UtcOffsetSecondsAt(calendar.UnixSeconds()))));
    if (MainInfosCanvasGroup) MainInfosCanvasGroup->alpha = 0.0f;
    Build();
    if (MainInfosCanvasGroup) MainInfosCanvasGroup->alpha = 1.0f;
}

// Rebuilds the list from the session's rankings. The old rows are destroyed first, so opening the
// panel repeatedly does not pile them up.
void RankingsManager::Build() {
    BattleServices* services = BattleOf(GetWorld());
    if (!services) return;
    for (auto& row : PlayerInfos)
        if (row) GetWorld().Destroy(*row);
    PlayerInfos.clear();
    const BattleSession& session = services->Session();
    const PlayerFacts facts = OwnFacts();
    // The player's own row comes from the session and the save and not from the list, so it is
    // shown even if the player is not in the list. It is filled before the test for the list's
    // container for the same reason.
    if (MyInfo)
        MyInfo->Init({session.battleRatingRank, CalculateCurrentRankScore(session.battleRating),
                      CalculateCurrentRank(session.battleRating), facts.backgroundId, facts.skinId,
                      TaggedName(facts.name, facts.nameTag), facts.titleId, true});
    if (!RankListContent) return;
    kit::Node list(*RankListContent);
    // The order of the list is taken as the ranking, so the first entry gets place 1.
    for (std::size_t i = 0; i < session.rankList.size(); ++i) {
        const auto& entry = session.rankList[i];
        const int position = static_cast<int>(i) + 1;
        kit::Node row = list.Add("Row " + std::to_string(position), kit::Panel{.size = {1500, 120}});
        auto& item = row.Get().AddComponent<RankingsItemController>();
        // Medal and position share one spot at the left of the row; Init shows at most one of
        // them.
        item.Ranking1to3Img = row.Add("Medal", kit::Figure{.anchor = kit::Anchor::Left, .offset = {40, 0}, .size = {120, 80},
                                                           .type = theme::kTypeTitle, .align = kit::Align::Centre})
                                  .TextLabel();
        item.RankingNum = row.Add("Position", kit::Figure{.anchor = kit::Anchor::Left, .offset = {40, 0}, .size = {160, 80},
                                                          .type = theme::kTypeTitle, .align = kit::Align::Left})
                              .TextLabel();
        item.Avatar = row.Add("Avatar", kit::Figure{.anchor = kit::Anchor::Left, .offset = {220, 0}, .size = {80, 80},
                                                    .type = theme::kTypeTitle, .color = theme::kCyan, .align = kit::Align::Centre})
                          .TextLabel();
        item.Name = row.Add("Name", kit::Text{.anchor = kit::Anchor::TopLeft, .offset = {330, -14}, .size = {560, 56},
                                              .type = theme::kTypeBody, .prose = true, .bold = true})
                        .TextLabel();
        item.Title = row.Add("Title", kit::Caption{.anchor = kit::Anchor::BottomLeft, .offset = {330, 14}, .size = {560, 40}})
                         .TextLabel();
        item.RankingImage = row.Add("Tier", kit::Caption{.anchor = kit::Anchor::Right, .offset = {-300, 0}, .size = {260, 40},
                                                         .align = kit::Align::Right})
                                .TextLabel();
        item.RankingScore = row.Add("Score", kit::Figure{.anchor = kit::Anchor::Right, .offset = {-40, 0}, .size = {220, 80},
                                                         .type = theme::kTypeTitle, .align = kit::Align::Right})
                                .TextLabel();
        // The player is recognised by place and not by name. A rank of 0 matches no row, as places
        // start at 1.
        item.Init({position, CalculateCurrentRankScore(entry.rating), CalculateCurrentRank(entry.rating), entry.backgroundId,
                   entry.skinId, TaggedName(entry.username, entry.usernameMask), entry.titleId,
                   position == session.battleRatingRank});
        PlayerInfos.push_back(&row.Get());
    }
}

void PhaseAwardManager::OnEnabled() {
    BattleServices* services = BattleOf(GetWorld());
    if (!services) return;
    // Each value serves as an index into one of the two lists below: the tier on the left and the
    // bracket of the season's ranking on the right.
    L_playerCurrentRankLevel = CalculateCurrentRank(services->Session().battleRating);
    R_playerCurrentRanking = GCalculateCurrentRankingTier(services->Session().battleRatingRank);
    // Exactly the matching row is lit. An index outside the list lights none, as it is compared
    // and not used for access.
    for (std::size_t i = 0; i < LeftList.size(); ++i)
        if (LeftList[i]) LeftList[i]->color = static_cast<int>(i) == L_playerCurrentRankLevel ? Color{1, 1, 1, 0.35f} : Color{0, 0, 0, 0.35f};
    for (std::size_t i = 0; i < RightList.size(); ++i)
        if (RightList[i]) RightList[i]->color = static_cast<int>(i) == R_playerCurrentRanking ? Color{1, 1, 1, 0.35f} : Color{0, 0, 0, 0.35f};
}

}  // namespace zv::battle
