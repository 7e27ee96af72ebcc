/*
 * Shows who is ahead by easing two split bars toward a projected score difference.
 * BattlePlayPlugin::Init builds the widgets, hands them to the indicator component, starts it, and
 * then subscribes to the judge so that live scores reach the client. In each frame Update advances
 * the intro and the flash, calls RefreshScore when the opponent's numbers or the player's mistakes
 * changed, and lets UpdateView move the bars once the intro is over. The opponent's side comes
 * from the session fields that the client's receiving half fills.
 */
#include "modes/battle/battle_plugin.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "modes/battle/battle_services.h"
#include "modes/battle/rank_rules.h"
#include "modes/common/play_loader.h"
#include "play/game_control.h"
#include "play/views/play_hud.h"
#include "play/judge/judge_session.h"
#include "play/judge_system_wrap.h"
#include "ui/common/ui_text.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

namespace zv::battle {
namespace {

constexpr float kBarHeight = 640.0f;

// Null while the game, its judge wrapper or the session is missing; callers then count zero
// mistakes.
JudgeSession* JudgeOf(GameControl* game) {
    if (!game || !game->judgeSystemWrap) return nullptr;
    return game->judgeSystemWrap->Session();
}

}  // namespace

// Writes through the references set beforehand, so the widgets and both object lists must be
// filled in before the call. Update and RefreshScore do nothing until _isInit is set.
void GameplayBattlePlugin::Init() {
    if (LifeBarCanvasGroup) LifeBarCanvasGroup->alpha = 0.0f;
    for (auto& object : hideSceneObjects)
        if (object) object->SetActive(false);
    for (auto& object : activateSceneObjects)
        if (object) object->SetActive(true);
    for (Side& side : sides) {
        if (side.barA) side.barA->fillAmount = 0.5f;
        if (side.barB) side.barB->fillAmount = 0.5f;
        if (side.shine) side.shine->color = Color{1, 1, 1, 0};
        if (side.text) side.text->SetText("+0");
    }
    log::Info("对战分差显示初始化完成");
    _isInit = true;
    intro_ = 0.0f;
}

void GameplayBattlePlugin::RefreshScore() {
    if (!_isInit || !services) return;
    // The flash shows on every other refresh: a flash on record is forgotten, else a new one starts.
    if (flashOnRecord) {
        flashOnRecord = false;
        // A negative value means that no flash is running; Update advances it from 0 upward.
        flash_ = -1.0f;
    } else {
        flashOnRecord = true;
        flash_ = 0.0f;
    }
    BattleSession& session = services->Session();
    if (!session.opponentOnlineStatus) {
        // A fixed lead stands in for the calculation, since the counters of an absent opponent no
        // longer move.
        targetScoreDiff = 50000;
        log::Info("对手掉线，fill to top");
        return;
    }
    GameControl* game = _gameControl.TryGet();
    JudgeSession* judge = JudgeOf(game);
    const std::int64_t all = game ? game->all : 0;
    std::int64_t received = 0, lost = 0, near = 0;
    if (judge) {
        const JudgeSystem& system = judge->System();
        received = system.SlotCount.GetCount(EJudgeResult::Received);
        lost = system.SlotCount.GetCount(EJudgeResult::Lost);
        near = system.imperfectEarly + system.imperfectLate;
    }
    // Both sides are projected over the same total, so the difference depends on their received,
    // lost and near counts alone. A positive result means the player is ahead.
    const std::int64_t mine = ReachableScore(all, received, lost, near);
    const std::int64_t theirs = ReachableScore(all, session.enemyReceived, session.enemyLost, session.enemyNear);
    targetScoreDiff = static_cast<int>(mine - theirs);
    log::Info("当前分差：{}", targetScoreDiff);
}

void GameplayBattlePlugin::Update() {
    if (!_isInit) return;
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    if (!_isAnimationFinished) {
        intro_ += dt;
        // Stays 0 for the first 1.5 seconds, then rises over the next 1.5: 0.5 at 2.25 seconds and
        // 1 at 3.0. The bars grow with it from empty to half each, which is the even split.
        const float p = std::clamp((intro_ - kIntroWait) / kIntroGrow, 0.0f, 1.0f);
        if (LifeBarCanvasGroup) LifeBarCanvasGroup->alpha = p;
        for (Side& side : sides) {
            if (side.barA) side.barA->fillAmount = p * 0.5f;
            if (side.barB) side.barB->fillAmount = p * 0.5f;
        }
        if (p >= 1.0f) _isAnimationFinished = true;
    }
    if (flash_ >= 0.0f) {
        flash_ += dt;
        // A triangle over 0.2 seconds: alpha 0.5 at 0.05, 1 at 0.1, 0.5 again at 0.15. The max
        // keeps a long frame that lands past the end from giving a negative alpha.
        const float a = flash_ < kFlashHalf ? flash_ / kFlashHalf : std::max(0.0f, 2.0f - flash_ / kFlashHalf);
        for (Side& side : sides)
            if (side.shine) side.shine->color = Color{1, 1, 1, a};
        if (flash_ >= 2 * kFlashHalf) {
            flash_ = -1.0f;
            for (Side& side : sides)
                if (side.shine) side.shine->color = Color{1, 1, 1, 0};
        }
    }
    if (GlobalStaticInfo::IsBattleScene && services) {
        int mistakes = 0;
        if (JudgeSession* judge = JudgeOf(_gameControl.TryGet())) {
            const JudgeSystem& system = judge->System();
            mistakes = system.imperfectEarly + system.imperfectLate + system.SlotCount.GetCount(EJudgeResult::Received) +
                       system.SlotCount.GetCount(EJudgeResult::Lost);
        }
        BattleSession& session = services->Session();
        // Refreshes on news from the opponent or on a new mistake of the player. Several mistakes
        // in one frame, say from 3 to 5, cause one refresh.
        if (session.needUpdateScore || mistakes > mistakeCount) {
            // The opponent's update can open this branch with a lower count, for instance 0 when
            // no judge session exists; the max keeps the highest count seen.
            mistakeCount = std::max(mistakeCount, mistakes);
            RefreshScore();
            session.needUpdateScore = false;
        }
    }
    // Waits for the intro, because both write the fill amounts and would overwrite each other.
    if (_isAnimationFinished) UpdateView(dt);
}

void GameplayBattlePlugin::UpdateView(float deltaTime) {
    if (std::abs(displayScoreDiff - targetScoreDiff) >= 0.5)
        displayScoreDiff += (targetScoreDiff - displayScoreDiff) * std::clamp(deltaTime * 3.0f, 0.0f, 1.0f);
    else
        displayScoreDiff = targetScoreDiff;
    // Floor rounds toward the lower number on both sides of zero, so -0.3 gives -1 where a plain
    // cast would give 0.
    const int d = static_cast<int>(std::floor(displayScoreDiff));
    const float x = BattleSplit(d);
    const bool online = !services || services->Session().opponentOnlineStatus;
    const std::string text = BattleDifferenceText(d, online);
    for (Side& side : sides) {
        if (side.barA) side.barA->fillAmount = x;
        if (side.barB) side.barB->fillAmount = 1.0f - x;
        // An even split leaves the box at 0; with the default travel of 560 a full bar moves it to
        // 280 and an empty one to -280.
        if (side.box) side.box->anchoredPosition.y = (x - 0.5f) * boxTravel;
        // The text is compared first, so the label is not set again in frames where the number
        // stands still.
        if (side.text && side.text->Text() != text) side.text->SetText(text);
    }
}

void BattlePlayPlugin::Init(GameControl& game) {
    // This plug-in is a static that outlives a play, so the old indicator is forgotten before the
    // early return below. game_ is also set before it, since DisconnectAndLeave needs the game
    // even without an indicator.
    indicator_ = Ref<GameplayBattlePlugin>();
    game_ = &game;
    BattleServices* services = BattleOf(game.GetWorld());
    if (!GlobalStaticInfo::IsBattleScene || GlobalStaticInfo::IsChallengeScene || !services || !game.canvas) return;
    kit::Node canvas(game.canvas->GetObject());
    kit::Node root = canvas.Add("BattleIndicator", kit::Box{.anchor = kit::Anchor::Fill});
    auto& plugin = root.Get().AddComponent<GameplayBattlePlugin>();
    plugin.services = services;
    plugin._gameControl = &game;
    plugin.LifeBarCanvasGroup = &root.Get().AddComponent<CanvasGroup>();
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? 120.0f : -120.0f;
        kit::Node bar = root.Add(i == 0 ? "Left" : "Right",
                                 kit::Box{.anchor = i == 0 ? kit::Anchor::Left : kit::Anchor::Right, .offset = {x, 0},
                                          .size = {36, kBarHeight}});
        GameplayBattlePlugin::Side& side = plugin.sides[static_cast<std::size_t>(i)];
        for (int layer = 0; layer < 2; ++layer) {
            auto& image = bar.Add(layer == 0 ? "Opponent" : "Player", kit::Box{.anchor = kit::Anchor::Fill}).Get().AddComponent<Image>();
            image.type = ImageType::Filled;
            image.fillMethod = FillMethod::Vertical;
            // The two layers fill from opposite ends, so amounts of x and 1 - x meet at the split.
            image.fillOrigin = layer == 0 ? 1 : 0;
            image.color = layer == 0 ? theme::kRed : theme::kCyan;
            (layer == 0 ? side.barB : side.barA) = &image;
        }
        kit::Node box = bar.Add("Box", kit::Panel{.offset = {i == 0 ? 150.0f : -150.0f, 0}, .size = {230, 96},
                                                   .look = kit::PanelLook::Tinted(theme::kCyan)});
        side.box = &box.Rect();
        auto& shine = box.Add("Shine", kit::Box{.anchor = kit::Anchor::Fill}).Get().AddComponent<Image>();
        shine.color = Color{1, 1, 1, 0};
        side.shine = &shine;
        side.text = box.Add("Diff", kit::Figure{.value = "+0", .anchor = kit::Anchor::Fill, .type = theme::kTypeTitle,
                                                .align = kit::Align::Centre})
                        .TextLabel();
    }
    if (game.lifeBarDisplayManager) plugin.hideSceneObjects.push_back(&game.lifeBarDisplayManager->GetObject());
    // Runs after the widgets and the hide list are in place, because it resets the former and
    // switches off the latter.
    plugin.Init();
    indicator_ = &plugin;
    // The player's own score goes to the opponent, at most ten times a second (the judge paces it).
    BattleInfoManager* client = &services->Client();
    // scores_ holds one connection, so a newly made session takes the place of the former one. The
    // lambda keeps a plain pointer to the client, which must live as long as the connection.
    auto connect = [client, this](JudgeSession& session) {
        scores_ = session.events.battleScore.Connect([client](const BattleScoreReport& r) {
            client->UpdateScore(r.score, r.totalNote, r.nearCount, r.received, r.lost, r.isMiss);
        });
    };
    if (game.judgeSystemWrap) {
        // The earlier hook is kept and called first, so other listeners still learn of the
        // session.
        auto previous = game.judgeSystemWrap->onSessionMade;
        game.judgeSystemWrap->onSessionMade = [previous, connect](JudgeSession& session) {
            if (previous) previous(session);
            connect(session);
        };
        // A session made before this point will not trigger the hook, so it is connected directly.
        if (JudgeSession* session = game.judgeSystemWrap->Session()) connect(*session);
    }
}

bool BattlePlayPlugin::IsBattle() const { return GlobalStaticInfo::IsBattleScene && !GlobalStaticInfo::IsChallengeScene; }

void BattlePlayPlugin::DisconnectAndLeave() {
    GameControl* game = game_.TryGet();
    if (!game) return;
    BattleServices* services = BattleOf(game->GetWorld());
    if (!services) return;
    // A connected client leaves for the menu itself as it drops the connection.
    const bool connected = services->Client().isConnected;
    services->Client().ForceDisconnect();
    services->Session().battleOverNeedTips = true;
    services->Session().cancelMatchReason = ui::UiText("dialog_body_battle_quit");
    if (!connected) modes::LeaveFor(game->GetWorld(), "Scenes/Menu");
}

PlayModePlugin& BattlePlugin() {
    static BattlePlayPlugin plugin;
    return plugin;
}

}  // namespace zv::battle
