#include "core/services/app_helpers.h"

#include "base/log.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/platform/preferences.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <random>

namespace zv {
namespace {

AudioManager* gAudioManager = nullptr;
LifeWatch gAudioManagerLife;
constexpr double kQuitDelay = 2.5;

std::string NewGuid() {
    std::random_device random;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id.push_back('-');
        id.push_back(hex[random() & 15u]);
    }
    return id;
}

Routine QuitSoon() {
    co_await RealSeconds{kQuitDelay};
    if (QuitListener::quit) QuitListener::quit();
}

}  // namespace

double AudioManager::AudioPlayer::time() const { return audioSource ? audioSource->PositionSeconds() : 0.0; }

AudioManager* AudioManager::Instance() { return gAudioManagerLife.Alive() ? gAudioManager : nullptr; }

void AudioManager::OnEnabled() {
    if (Instance() && Instance() != this) {
        GetWorld().Destroy(GetObject());
        return;
    }
    gAudioManager = this;
    gAudioManagerLife = Watch();
    GetWorld().KeepAcrossLoads(GetObject());
    audioPlayers.clear();
}

void AudioManager::OnDestroyed() {
    if (gAudioManager == this) gAudioManager = nullptr;
}

void AudioManager::AddPlayer(std::string& uid, AudioPlayer& player) {
    AudioManager* manager = Instance();
    if (!manager) throw std::logic_error("AudioManager is not running");
    auto source = std::make_shared<audio::AudioSource>(manager->GetWorld().Service<AudioService>().Mixer().CreateSource());
    uid = NewGuid();
    player.audioSource = source;
    player.play = [source](std::shared_ptr<const audio::AudioClip> clip) {
        source->SetClip(std::move(clip));
        source->Play();
    };
    player.pause = [source] { source->Pause(); };
    Ref<AudioManager> owner = manager;
    player.destroySelf = [owner, source, id = uid] {
        source->Stop();
        if (owner) owner->audioPlayers.erase(id);
    };
    manager->audioPlayers[uid] = player;
}

void QuitListener::Update() {
    if (!triggerQuit) return;
    triggerQuit = false;
    StartRoutine(QuitSoon());
}

void DebugEngineMessage::Invoke(const std::string& message) { log::Info("{}", message); }

void DebugMonitor::Start() {
    auto* preferences = GetWorld().TryService<Preferences>();
    if (!preferences || preferences->GetInt("debug_gameplay_monitor_on", 0) == 0) {
        GetWorld().Destroy(GetObject());
        return;
    }
    length = nativeSourceUntilSafeMs ? int(nativeSourceUntilSafeMs->size()) : 0;
}

}  // namespace zv
