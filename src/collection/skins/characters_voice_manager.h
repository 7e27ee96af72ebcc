// The voice lines of character skins: a random menu line when the picture is tapped, result lines on the result
// screen. It keeps the last clip cached and holds the lock that lets one line play at a time; the dialogue that
// follows a line (the skin loader's) gives the lock back. It also holds the side event's speech pools.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collection/skins/skin_catalogue.h"
#include "core/handover/global_static_info.h"
#include "engine/assets/assets.h"

namespace zv {

// Where clips come from (the world's assets) and where lines sound (one audio source of the mixer).
class VoiceClips {
public:
    virtual ~VoiceClips() = default;
    virtual ClipHandle LoadClip(const std::string& address) = 0;
};
class VoiceOutput {
public:
    virtual ~VoiceOutput() = default;
    virtual void Play(std::shared_ptr<const audio::AudioClip> clip) = 0;
    virtual void Stop() = 0;
    [[nodiscard]] virtual bool IsPlaying() const = 0;
};

enum class VoiceType : int { Menu = 0, Result = 1 };

// The line's id and length in seconds; no id and 0 when no line plays.
using VoiceCallback = std::function<void(std::optional<std::string> voiceId, float length)>;

struct ShikaList {
    std::string type;
    std::vector<std::string> SpeechText;
};

class CharactersVoiceManager {
public:
    static constexpr const char* kLockedMessage = "!播放锁定中!";

    CharactersVoiceManager(VoiceClips& clips, VoiceOutput& output);
    ~CharactersVoiceManager();
    CharactersVoiceManager(const CharactersVoiceManager&) = delete;
    CharactersVoiceManager& operator=(const CharactersVoiceManager&) = delete;

    // The one live manager, or none.
    [[nodiscard]] static CharactersVoiceManager* Instance();

    [[nodiscard]] static std::string VoiceAddress(const std::string& skinId, const std::string& voiceId);

    [[nodiscard]] const VoiceEntry* TryGetCharacterBySkinID(const std::string& skinId) const;
    // Plays one line under the lock; the callback may come now or from a later Poll.
    void PlayVoice(int type, const std::string& skinId, int index, VoiceCallback callback);
    // Loads the line only to report its id and length; plays nothing, takes no lock. No entry: no callback.
    void FindVoiceAddrID(int type, const std::string& skinId, int index, VoiceCallback callback);
    void ClearCache();
    // After every scene load.
    void OnSceneLoaded(std::string_view scene);
    // The speech pool of the side event for the last play.
    [[nodiscard]] std::vector<std::string> GetShikaRandomText(const GlobalStaticInfo::ShikaTrackCache& last) const;

    // Finishes the loads that are done; once a frame.
    void Poll();
    [[nodiscard]] bool Loading() const { return !pending_.empty(); }
    // Skin id + "/" + voice id of the last line loaded and played; empty after the play scene loads.
    [[nodiscard]] const std::string& CachedVoiceAddrID() const { return cachedVoiceAddrID_; }
    void StopLine() { output_->Stop(); }

    std::vector<VoiceEntry> DialogueCharacterList;
    std::vector<ShikaList> ShikaLists;
    std::vector<std::string> ShikaList_LessB;
    bool UnlockVoice = false;
    bool DialogTextSwitch = true;

private:
    struct Pending {
        ClipHandle clip;
        std::string voiceId;
        std::string address;
        std::string cacheId;  // empty: only report, no play
        VoiceCallback callback;
    };
    // The voice id at the index of the type's list; none (logged) for an index the list lacks.
    std::optional<std::string> VoiceAt(const VoiceEntry& entry, int type, int index) const;
    void Finish(Pending& pending);

    VoiceClips* clips_;
    VoiceOutput* output_;
    std::shared_ptr<const audio::AudioClip> cachedAudioClip_;
    std::string cachedVoiceAddrID_;
    std::vector<Pending> pending_;
};

}  // namespace zv
