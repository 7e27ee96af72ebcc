/*
 * Plays character voice lines, reports their id and length through callbacks, and gathers the side
 * event's candidate lines. PlayVoice and FindVoiceAddrID queue a clip load in pending_; Poll takes
 * out the loads that are done and Finish plays or just measures each. Poll has to be called
 * repeatedly, or slower loads never reach their callbacks. DialogTextSwitch is the lock on
 * playback: PlayVoice closes it, and a failed load or the loading of a scene other than Settings
 * opens it again.
 */
#include "collection/skins/characters_voice_manager.h"

#include <algorithm>

#include "base/log.h"
#include "engine/audio/audio_clip.h"

namespace zv {
namespace {

CharactersVoiceManager* gInstance = nullptr;

// Scores at or below this count as weak and add the weak-score lines.
constexpr int kWeakScore = 850000;
// Positions in the side event's pools.
constexpr size_t kCoreLines = 1, kSoftLines = 2, kMysteryLines = 3, kPerfectLines = 4;

// Keeps the order of first appearance and skips a line already present, so text shared by two
// pools is listed once.
void Join(std::vector<std::string>& into, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (std::find(into.begin(), into.end(), line) == into.end()) into.push_back(line);
    }
}

void Report(const VoiceCallback& callback, std::optional<std::string> id, float length) {
    if (callback) callback(std::move(id), length);
}

}  // namespace

CharactersVoiceManager::CharactersVoiceManager(VoiceClips& clips, VoiceOutput& output)
    : clips_(&clips), output_(&output) {
    gInstance = this;
}

CharactersVoiceManager::~CharactersVoiceManager() {
    // The newest manager is the instance. An older one destroyed later must not clear the pointer
    // to its successor.
    if (gInstance == this) gInstance = nullptr;
}

CharactersVoiceManager* CharactersVoiceManager::Instance() { return gInstance; }

std::string CharactersVoiceManager::VoiceAddress(const std::string& skinId, const std::string& voiceId) {
    return "character/voice/" + skinId + "/" + voiceId;
}

// The first entry with the id wins. The pointer leads into DialogueCharacterList and holds until
// that list changes.
const VoiceEntry* CharactersVoiceManager::TryGetCharacterBySkinID(const std::string& skinId) const {
    for (const VoiceEntry& entry : DialogueCharacterList) {
        if (entry.SkinID == skinId) return &entry;
    }
    return nullptr;
}

std::optional<std::string> CharactersVoiceManager::VoiceAt(const VoiceEntry& entry, int type, int index) const {
    // Any type other than Menu reads the result list.
    const auto& list = type == int(VoiceType::Menu) ? entry.VoiceAddrIDMenu : entry.VoiceAddrIDResult;
    if (index < 0 || size_t(index) >= list.size()) {
        log::Warning("No voice {} of type {} for {}", index, type, entry.SkinID);
        return std::nullopt;
    }
    return list[size_t(index)];
}

void CharactersVoiceManager::PlayVoice(int type, const std::string& skinId, int index, VoiceCallback callback) {
    // A request made while the lock is closed is dropped, not queued, but its callback still runs
    // at once with no id and length zero.
    if (!DialogTextSwitch) {
        log::Info("{}", kLockedMessage);
        Report(callback, std::nullopt, 0.0f);
        return;
    }
    const VoiceEntry* entry = TryGetCharacterBySkinID(skinId);
    const std::optional<std::string> voiceId = entry ? VoiceAt(*entry, type, index) : std::nullopt;
    if (!entry) log::Warning("Character not found for SkinID: {}", skinId);
    if (!voiceId) {
        Report(callback, std::nullopt, 0.0f);
        DialogTextSwitch = true;
        return;
    }
    // Closed before the load starts, so a second request is refused during loading as well as
    // during playback.
    DialogTextSwitch = false;
    const std::string cacheId = skinId + "/" + *voiceId;
    // One clip is cached, the last one loaded for playing. Repeating that line plays it and runs
    // the callback before this call returns, with no load.
    if (cacheId == cachedVoiceAddrID_ && cachedAudioClip_) {
        output_->Play(cachedAudioClip_);
        Report(callback, voiceId, float(cachedAudioClip_->LengthSeconds()));
        return;
    }
    const std::string address = VoiceAddress(skinId, *voiceId);
    pending_.push_back({clips_->LoadClip(address), *voiceId, address, cacheId, std::move(callback)});
    // A load that is already done finishes right here, so the callback may run before PlayVoice
    // returns.
    Poll();
}

// Looks up a line's id and length without playing it, and leaves the lock and the cache alone. An
// unknown skin ends the call without a callback; a bad index reports no id.
void CharactersVoiceManager::FindVoiceAddrID(int type, const std::string& skinId, int index, VoiceCallback callback) {
    const VoiceEntry* entry = TryGetCharacterBySkinID(skinId);
    if (!entry) return;
    const std::optional<std::string> voiceId = VoiceAt(*entry, type, index);
    if (!voiceId) {
        Report(callback, std::nullopt, 0.0f);
        return;
    }
    const std::string address = VoiceAddress(skinId, *voiceId);
    // The empty cacheId marks the request as a lookup, which Finish tests to skip playback.
    pending_.push_back({clips_->LoadClip(address), *voiceId, address, std::string(), std::move(callback)});
    Poll();
}

void CharactersVoiceManager::Poll() {
    // Finished loads are moved out before any callback runs. A callback that starts another line
    // adds to pending_, which would invalidate the iterator if it ran inside the loop.
    std::vector<Pending> done;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->clip.Done()) {
            done.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks may start further lines.
    for (Pending& pending : done) Finish(pending);
}

void CharactersVoiceManager::Finish(Pending& pending) {
    const bool ok = pending.clip.Ready() && pending.clip.Get();
    if (pending.cacheId.empty()) {
        if (!ok) {
            log::Error("Failed to find audio: {}", pending.voiceId);
            Report(pending.callback, std::nullopt, 0.0f);
            return;
        }
        Report(pending.callback, pending.voiceId, float(pending.clip.Get()->LengthSeconds()));
        return;
    }
    if (!ok) {
        log::Error("语音加载失败 [ID:{}] [路径:{}]\n错误详情:{}", pending.voiceId, pending.address,
                   pending.clip.Failed() ? pending.clip.Error() : std::string());
        Report(pending.callback, std::nullopt, 0.0f);
        // Nothing will play, so the lock is opened; otherwise requests would be refused until a
        // later scene load. The callback has already run by now, so a PlayVoice made inside it is
        // still refused.
        DialogTextSwitch = true;
        return;
    }
    // The cache is replaced after a successful load, so a failure keeps the earlier clip.
    cachedAudioClip_ = pending.clip.Get();
    cachedVoiceAddrID_ = pending.cacheId;
    output_->Play(cachedAudioClip_);
    Report(pending.callback, pending.voiceId, float(cachedAudioClip_->LengthSeconds()));
}

void CharactersVoiceManager::ClearCache() {
    if (cachedAudioClip_ || !cachedVoiceAddrID_.empty()) log::Info("语音缓存已清理");
    cachedAudioClip_.reset();
    cachedVoiceAddrID_.clear();
}

void CharactersVoiceManager::OnSceneLoaded(std::string_view scene) {
    if (scene == "GamePlay") ClearCache();
    if (scene == "Menu" || scene == "UI") UnlockVoice = true;
    // Opening Settings lets a running line play on and leaves the lock as it is. Other scenes stop
    // the voice and open the lock.
    if (scene != "Settings") {
        if (output_->IsPlaying()) output_->Stop();
        DialogTextSwitch = true;
    }
}

std::vector<std::string> CharactersVoiceManager::GetShikaRandomText(const GlobalStaticInfo::ShikaTrackCache& last) const {
    auto pool = [this](size_t i) -> const std::vector<std::string>& {
        // The pool is returned by reference, so a missing one needs an empty list that outlives
        // the call.
        static const std::vector<std::string> kNone;
        return i < ShikaLists.size() ? ShikaLists[i].SpeechText : kNone;
    };
    // A score of zero takes the last list alone and skips the mixing below.
    if (last.LastTrackScore == 0) return ShikaLists.empty() ? std::vector<std::string>() : ShikaLists.back().SpeechText;
    std::vector<std::string> lines;
    Join(lines, pool(0));
    // Equal Core and Soft add neither pool. A score of 840000 with Core 5, Soft 3, no Mystery and
    // ADorFC false joins pools 0 and 1 and then the weak-score lines.
    if (last.Core > last.Soft) Join(lines, pool(kCoreLines));
    if (last.Soft > last.Core) Join(lines, pool(kSoftLines));
    if (last.Mystery > 0) Join(lines, pool(kMysteryLines));
    if (last.ADorFC) Join(lines, pool(kPerfectLines));
    if (last.LastTrackScore <= kWeakScore) Join(lines, ShikaList_LessB);
    return lines;
}

}  // namespace zv
