#include "story/setpieces/observatory.h"

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "content/chart/note_event.h"
#include "play/game_control.h"
#include "play/judge/judge_session.h"
#include "play/judge_system_wrap.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <cmath>

namespace zv::story {

namespace {

int Cap(int v) { return std::min(v, ObservatorySetPiece::kFull); }

}  // namespace

ObservatorySetPiece::ObservatorySetPiece(int obsProgress, int failedTimes, int difficulty) : difficulty_(difficulty) {
    if (obsProgress >= 0) {
        helpLevel_ = 0;
    } else {
        const int f = failedTimes;
        helpLevel_ = f <= 2 ? 0 : f <= 5 ? 1 : f <= 10 ? 2 : 3;
    }
    ropePoint_ = 9 * (helpLevel_ + 1);
    When(31, [this] { state_ = State::Prepare; });
    When(113, [this] { state_ = State::Immune; });
    When(113, [this] { towerL_ = towerR_ = towerFar_ = kFull - preparePoint_; });
    When(118, [this] { state_ = State::Tower; });
    When(147, [this] { state_ = State::Immune; });
    When(150, [this] { state_ = State::Rope; });
    When(209, [this] { ended_ = true; });
}

void ObservatorySetPiece::When(float time, std::function<void()> action) { events_.push_back({time, std::move(action)}); }

void ObservatorySetPiece::OnJudge(EJudgeResult judge, int direction) {
    const int h = helpLevel_;
    switch (state_) {
        case State::Immune: return;
        case State::Prepare: {
            int gain = 0;
            if (judge == EJudgeResult::Decrypted) gain = (difficulty_ == 0 ? 15 : difficulty_ == 1 ? 13 : 10) * (h + 1);
            else if (judge == EJudgeResult::Received) gain = (difficulty_ == 0 ? 3 : 2) * (h + 1);
            preparePoint_ = Cap(preparePoint_ + gain);
            return;
        }
        case State::Tower: {
            int gain = 0;
            if (judge == EJudgeResult::Received) gain = 100 / (h + 1);
            else if (judge == EJudgeResult::Lost) gain = 500 / (h + 1);
            if (direction == -1) towerL_ = Cap(towerL_ + gain);
            else if (direction == 0) towerR_ = Cap(towerR_ + gain);
            else if (direction == 1) towerFar_ = Cap(towerFar_ + gain);
            return;
        }
        case State::Rope:
            if (judge == EJudgeResult::Lost) {
                log_.push_back("Lost:" + std::to_string(ropePoint_) + "!!");
                --ropePoint_;
            }
            return;
    }
}

void ObservatorySetPiece::Tick(float now, float dt) {
    for (Event& event : events_) {
        if (event.done || now < event.time) continue;
        event.done = true;
        log_.push_back("TIME: " + std::to_string(static_cast<int>(event.time)));
        event.action();
    }
    if ((state_ == State::Tower && (towerL_ >= kFull || towerR_ >= kFull || towerFar_ >= kFull)) ||
        (state_ == State::Rope && ropePoint_ <= 0)) {
        failed_ = true;
    }
    if (failed_) sinceFailure_ += dt;
}

int ObservatorySetPiece::PreparePercent() const {
    return static_cast<int>(std::nearbyint(100.0 * preparePoint_ / kFull));
}

float ObservatorySetPiece::RopeAlpha(int rope) const {
    const int h = helpLevel_ + 1;
    return static_cast<float>(std::clamp(ropePoint_ - (8 - rope) * h, 0, h)) / static_cast<float>(h);
}

namespace {

// Drives the set-piece every frame from the song's time and draws its bars.
class ObservatoryDriver : public ComponentOf<ObservatoryDriver> {
public:
    ObservatorySetPiece* piece = nullptr;
    GameControl* game = nullptr;
    std::array<Image*, 2> prepare{};
    std::array<Image*, 3> towers{};
    std::array<Image*, 9> ropes{};
    Object* prepareGroup = nullptr;
    Object* towerGroup = nullptr;
    Object* ropeGroup = nullptr;
    bool listening_ = false;

    void Update() override {
        if (piece == nullptr || game == nullptr) return;
        if (!listening_ && game->judgeSystemWrap) {
            if (JudgeSession* session = game->judgeSystemWrap->Session()) {
                // Taps and links, and the heads and tails of snakes, feed the phase that runs.
                ObservatorySetPiece* target = piece;
                session->events.noteJudged.Connect(Watch(), [target](const NoteEvent& note, EJudgeResult result) {
                    target->OnJudge(result, DirectionOfX(note.X()));
                });
                session->events.observatoryJudge.Connect(Watch(), [target](EJudgeResult result, int direction) {
                    target->OnJudge(result, direction);
                });
                listening_ = true;
            }
        }
        piece->Tick(game->DrawClock(), static_cast<float>(GetWorld().Time().deltaTime));
        using S = ObservatorySetPiece::State;
        const S phase = piece->Phase();
        const float now = game->DrawClock();
        prepareGroup->SetActive(now >= 31 && now < 118);
        towerGroup->SetActive(now >= 113 && now < 149);
        ropeGroup->SetActive(now >= 149);
        const float a = static_cast<float>(piece->PreparePoint()) / ObservatorySetPiece::kFull;
        for (Image* bar : prepare) bar->fillAmount = a;
        const auto points = piece->TowerPoints();
        for (int i = 0; i < 3; ++i) towers[i]->fillAmount = static_cast<float>(points[i]) / ObservatorySetPiece::kFull;
        for (int i = 0; i < 9; ++i) ropes[i]->color = ropes[i]->color.WithAlpha(phase == S::Rope ? piece->RopeAlpha(i) : 0.7f);
    }
};

Image* Bar(kit::Node parent, const std::string& name, glm::vec2 offset, glm::vec2 size, Color colour, int origin) {
    using namespace kit;
    Node back = parent.Add(name, Box{.anchor = Anchor::Bottom, .offset = offset, .size = size});
    back.Get().AddComponent<Image>().color = theme::kInk.WithAlpha(0.5f);
    Node fill = back.Add("Fill", Box{.anchor = Anchor::Fill});
    fill.Rect().Stretch();
    Image& image = fill.Get().AddComponent<Image>();
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Vertical;
    image.fillOrigin = origin;
    image.fillAmount = 0;
    image.color = colour;
    return &image;
}

}  // namespace

GameplayObservatoryPlugin::GameplayObservatoryPlugin(std::function<int(const char*)> saveValue)
    : saveValue_(std::move(saveValue)) {}

void GameplayObservatoryPlugin::Init(GameControl& game) {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const int difficulty = info ? info->SelectedTrackAndChart().second.value_or(0) : 0;
    piece_ = std::make_unique<ObservatorySetPiece>(saveValue_("obsProgress"), saveValue_("obsFailedTime"), difficulty);
    using namespace kit;
    World& world = game.GetWorld();
    Object& canvasObject = world.CreateObject("Observatory", game.GetObject().GetScene());
    Node root = MakeCanvas(canvasObject, 5);
    ObservatoryDriver& driver = canvasObject.AddComponent<ObservatoryDriver>();
    driver.piece = piece_.get();
    driver.game = &game;
    Node prepare = root.Add("Prepare", Box{.anchor = Anchor::Fill});
    prepare.Rect().Stretch();
    driver.prepareGroup = &prepare.Get();
    driver.prepare = {Bar(prepare, "Left", {-1180, 200}, {40, 900}, theme::kCyan, 0),
                      Bar(prepare, "Right", {1180, 200}, {40, 900}, theme::kCyan, 0)};
    Node towers = root.Add("Towers", Box{.anchor = Anchor::Fill});
    towers.Rect().Stretch();
    driver.towerGroup = &towers.Get();
    driver.towers = {Bar(towers, "Left", {-1180, 200}, {40, 900}, theme::kRed, 0),
                     Bar(towers, "Right", {1180, 200}, {40, 900}, theme::kRed, 0),
                     Bar(towers, "Far", {0, 1300}, {600, 24}, theme::kRed, 0)};
    driver.towers[2]->fillMethod = FillMethod::Horizontal;
    Node ropes = root.Add("Ropes", Row{.anchor = Anchor::Top, .offset = {0, -40}, .gap = 24});
    driver.ropeGroup = &ropes.Get();
    for (int i = 0; i < 9; ++i) {
        Node rope = ropes.Add("Rope " + std::to_string(i), Box{.size = {12, 96}});
        Image& image = rope.Get().AddComponent<Image>();
        image.color = theme::kGold.WithAlpha(i == 2 || i == 5 ? 1.0f : 0.7f);
        driver.ropes[i] = &image;
    }
}

void PrepareObservatoryPlay(const std::string& address) {
    static std::unique_ptr<GameplayObservatoryPlugin> plugin;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const bool wanted = address == "s/observatory" && info && info->SelectedChapter() == "chapter4" &&
                        !GlobalStaticInfo::IsChallengeScene && !GlobalStaticInfo::IsBattleScene;
    if (!wanted) {
        if (plugin && GameControl::playModePlugin == plugin.get()) GameControl::playModePlugin = nullptr;
        return;
    }
    plugin = std::make_unique<GameplayObservatoryPlugin>([](const char* key) {
        SaveState& save = TheSave();
        DictStorage dict(save);
        return std::string(key) == "obsProgress" ? dict.GetObsProgress() : dict.GetObsChallengeFailedTime();
    });
    GameControl::playModePlugin = plugin.get();
}

}  // namespace zv::story
