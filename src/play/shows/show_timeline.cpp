/*
 * Picks the stage show for the play that is starting, then drives it from the song clock. Start
 * gathers the selection input, lets onStart fill in references to the screen, and calls Select,
 * which records the show in currentSong, publishes the manager as GameControl::stageShow and
 * switches pictures on or off. After that Update passes the song time to Follow, which fires the
 * due cues from the list that CuesOf returns. SelectShow, CuesOf, ControllerPathOf and Follow all
 * branch on TrackMark, so a new show has to be entered in them together. OnDestroyed withdraws the
 * published pointer.
 */
#include "play/shows/show_timeline.h"

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/shows/shows.h"
#include "play/shows/track_event_controller.h"

#include <fmt/format.h>

namespace zv::shows {

// The negated >= also skips a cue when the time is NaN. IsDown is set before the callback, so a
// cue counts as fired even without one, and a song time that moves backwards does not fire it
// again. With cues at 1, 2 and 5 and a jump from 0 to 2.5, the first two fire in one call and 2 is
// returned. The callback must not add or remove cues, since the loop holds references into the
// list.
int FireDueCues(std::vector<TimePoint>& cues, float currentTime, const std::function<void(TimePoint&)>& fire) {
    int fired = 0;
    for (TimePoint& cue : cues) {
        if (cue.IsDown || !(currentTime >= cue.InvokeTime)) continue;
        cue.IsDown = true;
        ++fired;
        if (fire) fire(cue);
    }
    return fired;
}

TrackMark SelectShow(const ShowSelectionInput& in) {
    // A missing chapter counts as not being chapter4.
    const bool chapter4 = in.chapter.has_value() && *in.chapter == "chapter4";
    if (in.address == "s/observatory") return chapter4 ? TrackMark::Obs : TrackMark::None;
    if (in.address == "s/zavarozize") return chapter4 ? TrackMark::Aby : TrackMark::None;
    if (in.address == "s/zorvanelanoche") {
        return chapter4 || in.fromScene == "Scenes/Settings" ? TrackMark::Pln : TrackMark::None;
    }
    if (in.address == "s/wheelof4tune") {
        // With the input's defaults, unlocked and no flag, this track plays without a show.
        return !in.anyDifficultyUnlocked || in.w4tSpecialShowFlag ? TrackMark::W4t : TrackMark::None;
    }
    if (in.address == "s/zozuv") return in.reappearance ? TrackMark::ZOZUV : TrackMark::None;
    if (in.address == "s/vodedadavuz") return in.reappearance ? TrackMark::Lox : TrackMark::None;
    return TrackMark::None;
}

const char* ControllerPathOf(TrackMark show) {
    switch (show) {
    case TrackMark::Obs: return "GamePlaySpecialShowCtr/ObsCtr";
    case TrackMark::Aby: return "GamePlaySpecialShowCtr/AbyCtr";
    case TrackMark::W4t: return "GamePlaySpecialShowCtr/W4tCtr";
    case TrackMark::ZOZUV: return "GamePlaySpecialShowCtr/ZOZUVCtr";
    case TrackMark::Lox: return "GamePlaySpecialShowCtr/LoxCtr";
    // Pln ends here too; Select returns for it before asking for a template.
    default: return "";
    }
}

std::vector<TimePoint>* GameShowTimelineManager::CuesOf(TrackMark show) {
    switch (show) {
    case TrackMark::Obs: return &ObservatoryShow;
    case TrackMark::Aby: return &ZavarozizeShow;
    case TrackMark::W4t: return &WheelOf4TuneShow;
    case TrackMark::ZOZUV: return &ZOZUVShow;
    case TrackMark::Lox: return &LoxShow;
    // None and Pln have no cue list. Follow dereferences the result unchecked, so a show added to
    // its cue case needs an entry here.
    default: return nullptr;
    }
}

namespace {

void Show(const Ref<Image>& image) {
    if (Image* i = image.TryGet()) i->GetObject().SetActive(true);
}

void HideAll(const std::vector<Ref<Object>>& group) {
    for (const Ref<Object>& o : group) {
        if (Object* object = o.TryGet()) object->SetActive(false);
    }
}

template <class Show>
void Hand(Object& object, TrackEventController* controller) {
    if (auto* show = object.GetComponent<Show>()) show->ctr = controller;
}

}  // namespace

// Switches pictures on and leaves their alpha alone; Obs, Pln and None change nothing. CenterMask
// and NormalBG are handled in Select, and ZOZUV_Building_Outline waits for Show_0147.
void GameShowTimelineManager::SetObjActive(TrackMark type) {
    switch (type) {
    case TrackMark::Aby:
        for (const Ref<Image>* i : {&AbyZorvL, &AbyZorvR, &AbyHxBG}) Show(*i);
        break;
    case TrackMark::W4t:
        for (const Ref<Image>* i : {&W4tCharacter1, &W4tCharacter2, &W4tCharacter3, &W4tCharacter4, &FullImage}) Show(*i);
        break;
    case TrackMark::ZOZUV:
        Show(ZOZUV_BG);
        for (const Ref<Image>& i : ZOZUV_Stars) Show(i);
        for (const Ref<Image>& i : ZOZUV_Building_Lights) Show(i);
        for (const Ref<Image>* i : {&ZOZUV_Building, &ZOZUV_Railing, &ZOZUV_Static_Leaf}) Show(*i);
        break;
    case TrackMark::Lox:
        for (const Ref<Image>* i : {&Lox_BG, &Lox_BG01, &Lox_BGLightPoint, &Lox_BGLight}) Show(*i);
        for (const Ref<Image>& i : Lox_Stones) Show(i);
        Show(Lox_Zorv);
        Show(Lox_Vuderi);
        break;
    default:
        break;
    }
}

void GameShowTimelineManager::ClosePlayScreen() {
    HideAll(PauseButton);
    HideAll(Containers);
    HideAll(Score);
    HideAll(DiffInfo);
    HideAll(LifeBarText);
    HideAll(NormalLifeBar);
    if (Object* name = TrackName.TryGet()) name->SetActive(false);
    // The frames are inverted, not hidden: one that was off comes on, and a second call of this
    // method undoes the first for them.
    for (const Ref<Object>& frame : Frames) {
        if (Object* f = frame.TryGet()) f->SetActive(!f->ActiveSelf());
    }
}

void GameShowTimelineManager::Select(const ShowSelectionInput& input) {
    if (Label* debug = DebugTimeText.TryGet()) debug->GetObject().SetActive(false);
    currentSong = TrackMark::None;
    const TrackMark chosen = SelectShow(input);
    if (chosen == TrackMark::Pln) {
        ClosePlayScreen();
        log::Info("la noche Start");
        currentSong = TrackMark::Pln;
        if (Label* s = Speaker.TryGet()) s->GetObject().SetActive(false);
        if (Label* t = StoryText.TryGet()) t->GetObject().SetActive(false);
        GameControl::stageShow = this;
        // Pln skips the rest, so it gets no track events and the layers and mask stay as they are.
        return;
    }
    if (chosen != TrackMark::None) {
        if (chosen == TrackMark::W4t) log::Info("First Enter W4T, Show special scene");
        if (chosen == TrackMark::ZOZUV) log::Info("ZOZUV, Show special scene");
        if (chosen == TrackMark::Lox) log::Info("VODEDADAVUZ, Show special scene");
        currentSong = chosen;
        GameControl::stageShow = this;
        // Without curves no controller is made: the shows' ctr is not handed out here and Follow
        // finds nothing to pass the time to.
        if (curves) {
            Object& holder = GetObject().AddChild("TrackEventController");
            auto& controller = holder.AddComponent<TrackEventController>();
            curves(ControllerPathOf(chosen), controller);
            controller_ = &controller;
            Object& self = GetObject();
            // The shows:: prefix is needed because inside this class ObservatoryShow and its like
            // name the cue lists. Hand skips components the object lacks, so the chosen show need
            // not be checked.
            Hand<shows::ObservatoryShow>(self, &controller);
            Hand<shows::ZavarozizeShow>(self, &controller);
            Hand<shows::WheelOf4TuneShow>(self, &controller);
            Hand<shows::ZOZUVShow>(self, &controller);
            Hand<shows::VODEDADAVUZShow>(self, &controller);
            // Init comes last, once the template has filled the controller and the shows hold it.
            controller.Init(mainCamera.TryGet());
        }
        if (chosen == TrackMark::Aby) {
            if (auto* show = GetObject().GetComponent<shows::ZavarozizeShow>()) {
                if (!show->AbyBGMaterial) show->ResetAbyBGMaterial();
            }
        }
    }
    if (currentSong == TrackMark::Aby) {
        if (Image* background = NormalBG.TryGet()) background->GetObject().SetActive(true);
    }
    if (currentSong == TrackMark::Aby || currentSong == TrackMark::ZOZUV || currentSong == TrackMark::Lox) {
        if (Image* mask = CenterMask.TryGet()) mask->GetObject().SetActive(true);
    }
    if (currentSong == TrackMark::None) {
        for (const Ref<Object>& layer : layers) {
            if (Object* o = layer.TryGet()) o->SetActive(false);
        }
    }
    if (currentSong != TrackMark::Obs) {
        if (Label* s = Speaker.TryGet()) s->GetObject().SetActive(false);
        if (Label* t = StoryText.TryGet()) t->GetObject().SetActive(false);
    }
    SetObjActive(currentSong);
}

void GameShowTimelineManager::Start() {
    ShowSelectionInput input;
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) {
        input.address = info->SelectedTrackAndChart().first.value_or("");
        input.chapter = info->SelectedChapter();
        input.fromScene = info->playFromScene;
        input.reappearance = info->Reappearance;
    }
    if (anyDifficultyUnlocked) input.anyDifficultyUnlocked = anyDifficultyUnlocked(input.address);
    input.w4tSpecialShowFlag = w4tSpecialShowFlag;
    w4tSpecialShowFlag = false;  // a request for one play
    // Has to run before Select, which reaches the pictures through the references filled in here
    // and silently passes over empty ones.
    if (onStart) onStart(*this);
    Select(input);
}

void GameShowTimelineManager::Follow(float songTime) {
    currentTime = songTime;
    switch (currentSong) {
    case TrackMark::Obs:
    case TrackMark::Aby:
    case TrackMark::W4t:
    case TrackMark::ZOZUV:
    case TrackMark::Lox: {
        // The controller's time is left alone until the song reaches 0, yet cues can fire earlier:
        // at -0.5 a cue set for -1 is due.
        if (currentTime >= 0.0f) {
            if (TrackEventController* c = controller_.TryGet()) c->levelTime = currentTime;
        }
        const TrackMark show = currentSong;
        auto* observatory = GetObject().GetComponent<shows::ObservatoryShow>();
        const float now = currentTime;
        FireDueCues(*CuesOf(show), currentTime, [show, observatory, now](TimePoint& cue) {
            if (show == TrackMark::Obs) {
                // For Obs a Story cue goes to the spoken text and its Event calls are not run; the
                // other shows run the calls whatever the cue's type.
                if (cue._Type == Type::Story) {
                    if (observatory != nullptr) observatory->Stroy(cue.Speaker, cue.Text, cue.ShowTime, cue.WaitTime);
                    return;
                }
                if (cue._Type != Type::Normal) return;
            } else {
                log::Info("{}", cue.Name + ":" + fmt::format("{}", now));
            }
            for (const std::function<void()>& call : cue.Event) {
                if (call) call();
            }
        });
        break;
    }
    case TrackMark::Pln:
        // Happens once, on the first frame at or past 0, because PlnStart is cleared below.
        if (PlnStart && currentTime >= 0.0f) {
            if (Object* cast = CastObj.TryGet()) cast->SetActive(true);
            if (Frames.size() > 4) {
                if (Object* f = Frames[4].TryGet()) f->SetActive(false);
            }
            PlnStart = false;
        }
        break;
    default:
        break;
    }
    if (onFrame) onFrame(*this);
}

void GameShowTimelineManager::Update() {
    SongClock* clock = enhancedAudioSource.TryGet();
    // Without a clock the whole frame is skipped, onFrame included.
    if (clock == nullptr) return;
    Follow(clock->Song().time());
}

void GameShowTimelineManager::OnDestroyed() {
    // Another manager may have published itself in the meantime, and its pointer must stay.
    if (GameControl::stageShow == this) GameControl::stageShow = nullptr;
}

}  // namespace zv::shows
