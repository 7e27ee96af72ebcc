/*
 * Keeps one registered audio manager and one registered monitor, each as a raw pointer paired with
 * a life watch, and the accessors return the pointer only while its watch reports alive. Audio
 * players are built as closures over a shared source and recorded in the manager under a random
 * id. The quit listener polls a static flag each update and turns it into a delayed routine. The
 * monitor builds its items once at start, then refreshes them from an external vector.
 */
#include "core/services/app_helpers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "base/log.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/platform/preferences.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace zv {
namespace {

AudioManager* gAudioManager = nullptr;
DebugMonitor* gDebugMonitor = nullptr;
LifeWatch gDebugMonitorLife;
LifeWatch gAudioManagerLife;
constexpr double kQuitDelay = 2.5;

std::string NewGuid() {
    std::random_device random;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // Dashes go in before digits 8, 12, 16 and 20, giving groups of 8-4-4-4-12 and 36
        // characters in all.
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

double AudioManager::AudioPlayer::time() const {
    return audioSource ? audioSource->PositionSeconds() : 0.0;
}

AudioManager* AudioManager::Instance() {
    return gAudioManagerLife.Alive() ? gAudioManager : nullptr;
}

void AudioManager::OnEnabled() {
    // The manager registered first wins: a later one destroys its own object and leaves the
    // registration alone.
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
    // A rejected duplicate also ends up here, so only the registered manager may clear the
    // pointer.
    if (gAudioManager == this) gAudioManager = nullptr;
}

void AudioManager::AddPlayer(std::string& uid, AudioPlayer& player) {
    AudioManager* manager = Instance();
    if (!manager) throw std::logic_error("AudioManager is not running");
    auto source =
        std::make_shared<audio::AudioSource>(manager->GetWorld().Service<AudioService>().Mixer().CreateSource());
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
    // The map gets a copy, so this comes after the closures are set; both copies share one source.
    manager->audioPlayers[uid] = player;
}

void QuitListener::Update() {
    if (!triggerQuit) return;
    // Cleared before the routine starts, otherwise every update during the wait would start
    // another one.
    triggerQuit = false;
    StartRoutine(QuitSoon());
}

void DebugEngineMessage::Invoke(const std::string& message) {
    log::Info("{}", message);
}

DebugMonitor* DebugMonitor::instance() {
    return gDebugMonitorLife.Alive() ? gDebugMonitor : nullptr;
}

std::string DebugMonitor::ValueText(float value) {
    // Widened to double before scaling; a tie goes to the even number, so 0.0625 gives 62.5 and
    // shows 62.
    return fmt::format("{}", static_cast<long long>(std::nearbyint(double(value) * 1000.0)));
}

void DebugMonitor::Start() {
    gDebugMonitor = this;
    gDebugMonitorLife = Watch();
    auto* preferences = GetWorld().TryService<Preferences>();
    if (!preferences || preferences->GetInt("debug_gameplay_monitor_on", 0) == 0) {
        GetWorld().Destroy(GetObject());
        return;
    }
    // The item count is fixed here; sources added to the vector later get no item.
    length = nativeSourceUntilSafeMs ? int(nativeSourceUntilSafeMs->size()) : 0;
    if (!itemTemplate) return;
    for (int i = 0; i < length; ++i) objs.push_back(itemTemplate(GetObject(), i));
}

void DebugMonitor::Update() {
    if (!nativeSourceUntilSafeMs) return;
    const std::vector<float>& values = *nativeSourceUntilSafeMs;
    for (std::size_t i = 0; i < objs.size() && i < values.size(); ++i) {
        const float value = values[i];
        const Item& item = objs[i];
        if (item.value) item.value->SetText(ValueText(value));
        // A negative value updates the text but leaves the bar's last colour and width.
        if (value < 0.0f) continue;
        // A value of 0.5 gives half red and width 375; from 1 upward the bar stays at full red and
        // 500.
        const float level = std::min(value, 1.0f);
        if (item.bar) item.bar->color = Color{level, 0.0f, 0.0f, 0.5f};
        if (item.barRect) item.barRect->sizeDelta.x = 250.0f + 250.0f * level;
    }
}

void DebugMonitor::OnDestroyed() {
    if (gDebugMonitor == this) gDebugMonitor = nullptr;
}

}  // namespace zv
