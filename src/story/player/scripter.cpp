/*
 * Drives a StoryPlayer frame by frame as a component, and serves that same player as its
 * StoryStage, turning its calls into changes of widgets, sounds and pictures. Play parses the
 * script, starts the loads and waits; Update begins the clips once the transition is over and the
 * sounds have settled. LateUpdate then drops the frame's tap and applies the jitter the clips
 * asked for, while FixedUpdate carries the music fade. Pictures are looked up by address and
 * sounds by key, so both must be loaded before a clip needs them.
 */
#include "story/player/scripter.h"

#include "base/log.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "play/audio/menu_music.h"
#include "story/player/story_hand_over.h"
#include "story/player/story_portraits.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace zv::story {

namespace {

// Pixels of the reference canvas a jitter of strength 1 moves its object.
constexpr float kJitterBaseStrength = 15.0f;

}  // namespace

Scripter::Scripter() {
    // The engine sits behind a shared pointer because the lambda is not mutable and could not
    // advance an engine captured by value.
    random01 = [engine = std::make_shared<std::minstd_rand>(std::random_device{}())] {
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(*engine);
    };
}

// Defined here because the header only forward-declares StoryPortraits, and the unique_ptr needs
// the full type to delete it.
Scripter::~Scripter() = default;

void Scripter::Play(const std::string& script, const std::string& key, const std::string& title) {
    player_ = std::make_unique<StoryPlayer>(static_cast<StoryStage&>(*this), tuning);
    player_->autoMode = autoMode_;
    if (storyTitleText) storyTitleText->SetText(StoryTitleLine(key, title));
    if (!player_->Load(script, parseOptions)) {
        // Copied out before the reset, because the text belongs to the player.
        const std::string error = player_->LoadError().value_or("");
        player_.reset();
        phase_ = Phase::Idle;
        if (onScriptError) onScriptError(error);
        return;
    }
    if (const auto& address = player_->InitialBackground()) {
        // Shown only once loaded, so that no earlier picture flashes up.
        SetBackgroundAlpha(0);
        initialBackground_ = *address;
        PreloadBackground(*address);
    }
    LoadSounds();
    phase_ = Phase::WaitingForTransition;
}

void Scripter::SetAutoMode(bool on) {
    autoMode_ = on;
    if (player_) player_->autoMode = on;
}

void Scripter::Click() {
    if (player_) player_->Tap(Transition());
}

void Scripter::Update() {
    if (initialBackground_) {
        const PictureLoad state = BackgroundState(*initialBackground_);
        if (state == PictureLoad::Ready) {
            ShowBackground(*initialBackground_);
            SetBackgroundAlpha(1);
        }
        if (state != PictureLoad::Loading) initialBackground_.reset();
    }
    // SoundsSettled is asked only after the transition, and its calls also move finished loads
    // into sounds. Begin and the player's first Update fall in the same frame.
    if (phase_ == Phase::WaitingForTransition && !Transition() && SoundsSettled()) {
        player_->Begin();
        phase_ = Phase::Playing;
    }
    // Playing implies a player: Play falls back to Idle when it drops the one it made.
    if (phase_ == Phase::Playing) player_->Update(static_cast<float>(GetWorld().Time().deltaTime), Transition());
}

void Scripter::LateUpdate() {
    if (player_) player_->LateUpdate();
    if (portraits) portraits->Update();
    ApplyJitter(backgroundRect, backgroundJitter_);
    ApplyJitter(dialogTransform, dialogJitter_);
}

void Scripter::FixedUpdate() {
    if (player_) player_->FixedStep(static_cast<float>(GetWorld().Time().fixedDeltaTime));
}

void Scripter::OnDestroyed() {
    portraits.reset();
    pictures_.clear();
    soundLoads_.clear();
    currentBackground_.Release();
    music_ = audio::AudioSource();
    // Unblocks only if this scripter blocked, and clears the flag, so Block and Unblock stay
    // paired even if this runs twice.
    if (blockingMenuMusic_) {
        blockingMenuMusic_ = false;
        const Scene* active = GetWorld().Scenes().Active();
        const float target = BGMBlocking::Unblock(active ? active->Name() : std::string());
        if (BGMManaging::instance) BGMManaging::instance->targetVolume = target;
    }
}

// Puts the rect at a random point on a circle around its rest position, anew on each call. At
// strength 0.5 the reach is 7.5, and a draw of 0.25 is a quarter turn, so the offset is about (0,
// 7.5).
void Scripter::ApplyJitter(Ref<RectTransform>& rect, Jitter& jitter) {
    if (!rect) return;
    if (!jitter.strength) {
        // No strength means the shake is over: the rect goes back and the rest is forgotten, so
        // the next shake can start from a new place.
        if (jitter.rest) rect->anchoredPosition = *jitter.rest;
        jitter.rest.reset();
        return;
    }
    // Taken once per shake. Taking it every frame would add the offsets up and let the rect drift
    // away.
    if (!jitter.rest) jitter.rest = rect->anchoredPosition;
    const float angle = random01() * 2.0f * std::numbers::pi_v<float>;
    const float reach = kJitterBaseStrength * *jitter.strength;
    rect->anchoredPosition = *jitter.rest + glm::vec2(std::cos(angle), std::sin(angle)) * reach;
}

void Scripter::LoadSounds() {
    Assets* assets = GetWorld().TryService<Assets>();
    if (!assets || !player_) return;
    for (const Clip& clip : player_->Clips()) {
        const std::string* key = nullptr;
        if (const auto* se = std::get_if<PlaySEClip>(&clip)) key = &se->SEKey;
        if (const auto* bgm = std::get_if<PlayBGMClip>(&clip)) key = &bgm->BGMKey;
        // Passes over keys already loading or already in sounds, so a sound named ten times is
        // loaded once.
        if (!key || soundLoads_.contains(*key) || FindSound(*key)) continue;
        const auto address = soundAddresses.find(*key);
        // An unknown key is reported when its clip plays; the story goes on without it.
        if (address == soundAddresses.end()) continue;
        soundLoads_.emplace(*key, assets->LoadClip(address->second));
    }
}

// Moves finished loads into sounds and stops at the first one still loading; the next call carries
// on with what is left. A failed load is logged and dropped too, so it cannot hold the story back.
bool Scripter::SoundsSettled() {
    for (auto it = soundLoads_.begin(); it != soundLoads_.end();) {
        const LoadStatus status = it->second.Status();
        if (status == LoadStatus::Loading) return false;
        if (status == LoadStatus::Ready) {
            sounds.push_back({it->first, it->second.Get()});
        } else {
            log::Warning("The story sound {} could not be loaded: {}", it->first, it->second.Error());
        }
        it = soundLoads_.erase(it);
    }
    return true;
}

audio::ClipPtr Scripter::FindSound(const std::string& key) const {
    const auto found = std::find_if(sounds.begin(), sounds.end(), [&key](const SoundInfo& s) { return s.key == key; });
    return found == sounds.end() ? nullptr : found->clip;
}

void Scripter::SetText(const std::string& text) {
    if (mainText) mainText->SetText(text);
}

void Scripter::SetTextAlpha(float alpha) {
    if (mainText) mainText->color.a = alpha;
}

void Scripter::SetSpeaker(const std::optional<std::string>& name) {
    if (character) character->SetActive(name.has_value());
    if (name && nameText) nameText->SetText(*name);
}

void Scripter::ShowNextHint(bool shown) {
    if (nextHint) nextHint->SetActive(shown);
}

void Scripter::SetBackgroundAlpha(float alpha) {
    if (background) background->color.a = alpha;
}

void Scripter::SetBackgroundJitter(std::optional<float> strength) { backgroundJitter_.strength = strength; }

void Scripter::SetDialogJitter(std::optional<float> strength) { dialogJitter_.strength = strength; }

bool Scripter::SetOverlayAlpha(int index, float alpha) {
    if (index < 0 || index >= static_cast<int>(overlays.size()) || !overlays[static_cast<std::size_t>(index)]) {
        return false;
    }
    overlays[static_cast<std::size_t>(index)]->color.a = alpha;
    return true;
}

void Scripter::PreloadBackground(const std::string& address) {
    if (!pictures_.contains(address)) pictures_[address] = GetWorld().Service<Assets>().LoadSprite(address);
}

PictureLoad Scripter::BackgroundState(const std::string& address) {
    const auto found = pictures_.find(address);
    // A picture that was not preloaded counts as failed, not loading: the player holds a
    // background clip for as long as the answer is Loading.
    if (found == pictures_.end()) return PictureLoad::Failed;
    switch (found->second.Status()) {
        case LoadStatus::Loading: return PictureLoad::Loading;
        case LoadStatus::Ready: return PictureLoad::Ready;
        case LoadStatus::Failed: break;
    }
    return PictureLoad::Failed;
}

void Scripter::ShowBackground(const std::string& address) {
    const auto found = pictures_.find(address);
    if (found == pictures_.end() || !found->second.Ready()) return;
    if (background) {
        background->SetSprite(found->second.Get());
        // The ink shown while nothing was loaded must not tint the picture.
        background->color = Color{1, 1, 1, background->color.a};
    }
    currentBackground_ = found->second;
}

// The result says whether the key is known, not whether anything was heard: without an audio
// service it is still true.
bool Scripter::PlaySound(const std::string& key, float volume) {
    const audio::ClipPtr clip = FindSound(key);
    if (!clip) return false;
    if (auto* service = GetWorld().TryService<AudioService>()) service->Mixer().PlayOneShot(clip, volume);
    return true;
}

bool Scripter::PlayMusic(const std::string& key) {
    const audio::ClipPtr clip = FindSound(key);
    if (!clip) return false;
    if (!music_) {
        if (auto* service = GetWorld().TryService<AudioService>()) music_ = service->Mixer().CreateSource();
    }
    // Blocks once, however many tracks follow. StopMusic does not lift the block; OnDestroyed
    // does.
    if (!blockingMenuMusic_) {
        blockingMenuMusic_ = true;
        const float target = BGMBlocking::Block();
        if (BGMManaging::instance) BGMManaging::instance->targetVolume = target;
    }
    music_.SetClip(clip);
    music_.SetLoop(true);
    // The player sets the volume before it starts the music, when the source may not exist yet, so
    // the remembered value is applied here.
    music_.SetVolume(musicVolume_);
    music_.Play();
    return true;
}

void Scripter::StopMusic() { music_.Stop(); }

// Remembered as well, since a fade reads its starting volume back through MusicVolume.
void Scripter::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    music_.SetVolume(volume);
}

float Scripter::MusicVolume() const { return musicVolume_; }

void Scripter::ShowPortrait(const TachieOnClip& portrait) {
    if (portraits) portraits->Show(portrait);
    if (showPortrait) showPortrait(portrait);
}

void Scripter::ShowLogPortrait(const LogTachieOnClip& portrait) {
    if (portraits) portraits->ShowLog(portrait);
    if (showLogPortrait) showLogPortrait(portrait);
}

void Scripter::ClearPortraits() {
    if (portraits) portraits->Clear();
    if (clearPortraits) clearPortraits();
}

void Scripter::OfferChoices(const std::vector<std::string>& options) {
    if (offerChoices) offerChoices(options);
}

void Scripter::LogEvent(const std::string& name) {
    if (logEvent) logEvent(name);
}

// Reached from the end clip, so onEnd runs while the player's Update is still on the stack.
void Scripter::EndOfStory() {
    if (onEnd) onEnd();
}

}  // namespace zv::story
