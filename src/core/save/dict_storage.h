// The player dictionary: named player values kept in the save under "/dict/" + name (character and skins in use,
// special-track progress, side-event values, presets, guide flags, first-time flags), and beside them the player
// values from the server that live in memory only.
#pragma once

#include <optional>
#include <string>

#include "core/save/save_value.h"

namespace zv {

struct SaveState;
struct StyleTitle;

class DictStorage {
public:
    // The three collaborations whose fragments open the TSL lock.
    static constexpr const char* kCollabA = "fragment_aurora";
    static constexpr const char* kCollabB = "fragment_brume";
    static constexpr const char* kCollabC = "fragment_cinder";

    explicit DictStorage(SaveState& save) : save_(&save) {}

    // Generic access. Reads are strict about kinds, as the save is.
    void Upsert(const std::string& name, SaveValue value);
    template <class T>
    [[nodiscard]] T Query(const std::string& name, T defaultValue) const;
    [[nodiscard]] int GetInt(const std::string& name, int defaultValue) const;
    void SetInt(const std::string& name, int value);
    [[nodiscard]] SaveString GetString(const std::string& name, const std::string& defaultValue) const;
    void SetString(const std::string& name, const std::string& value);
    // Stored as the float kind, widened from single precision; read back narrowed.
    [[nodiscard]] float GetFloat(const std::string& name, float defaultValue) const;
    void SetFloat(const std::string& name, float value);
    // A name holding none counts as absent.
    [[nodiscard]] bool HasKey(const std::string& name) const;

    // Character and skins.
    [[nodiscard]] SaveString CurrentCharacter() const;
    void SetCurrentCharacter(const std::string& character);
    [[nodiscard]] SaveString GetActiveSkin(const std::string& character) const;
    void SetActiveSkin(const std::string& character, const std::string& skinId);
    // Takes the skin's name, which is its id.
    template <class Skin>
    requires requires(const Skin& skin) { std::string(skin.name); }
    void SetActiveSkin(const std::string& character, const Skin& skin) {
        SetActiveSkin(character, std::string(skin.name));
    }
    [[nodiscard]] SaveString CurrentSkin() const;

    [[nodiscard]] bool WillMassiveBeAutoUnlocked() const;
    [[nodiscard]] bool IsFirstCarnivalDone() const;
    [[nodiscard]] bool IsFirstCarnivalAck() const;
    void SetFirstCarnivalDone();
    void SetFirstCarnivalAck();
    void TestSetFirstCarnivalUndone();
    [[nodiscard]] bool IsIntroPlayerDone() const;
    void SetIntroPlayerDone();

    // Special-track roads; difficulty is the difficulty's enum value.
    [[nodiscard]] int GetNWADProgress(int difficulty) const;
    void UpsertNWADProgress(int difficulty, int progress);
    [[nodiscard]] int GetCVProgress(int difficulty) const;
    void UpsertCVProgress(int difficulty, int progress);
    [[nodiscard]] int GetAbyProgress(int difficulty) const;
    void UpsertAbyProgress(int difficulty, int progress);
    [[nodiscard]] int GetObsProgress() const;
    void UpsertObsProgress(int progress);
    [[nodiscard]] int GetObsChallengeFailedTime() const;
    // Adds one failed attempt.
    void SetObsChallengeFailedTime();
    [[nodiscard]] int GetObsConditions(int n) const;
    void UpsertObsConditions(int n, int value);

    // Side event.
    [[nodiscard]] int shikaHp() const;
    void SetShikaHp(int value);
    [[nodiscard]] int shikaSpeed() const;
    void SetShikaSpeed(int value);
    [[nodiscard]] int shikaCore() const;
    void SetShikaCore(int value);
    [[nodiscard]] int shikaSoothing() const;
    void SetShikaSoothing(int value);
    [[nodiscard]] int shikaMystery() const;
    void SetShikaMystery(int value);
    [[nodiscard]] int shikaRound() const;
    void SetShikaRound(int value);
    [[nodiscard]] SaveString shikaLastTrack() const;
    void SetShikaLastTrack(const std::string& address);
    [[nodiscard]] int shikaTrackRepeat() const;
    void SetShikaTrackRepeat(int value);
    [[nodiscard]] int shikaIsPlain() const;
    void SetShikaIsPlain(int value);
    [[nodiscard]] int shikaIsRepeat() const;
    void SetShikaIsRepeat(int value);

    [[nodiscard]] int FragmentCollabA() const;
    void SetFragmentCollabA(int value);
    [[nodiscard]] int FragmentCollabB() const;
    void SetFragmentCollabB(int value);
    [[nodiscard]] int FragmentCollabC() const;
    void SetFragmentCollabC(int value);
    // Open when the three fragments sum to exactly 3.
    [[nodiscard]] bool FragmentLockTSL() const;

    [[nodiscard]] SaveString GetSettingsPreset(int n) const;
    void SetSettingsPreset(const std::string& text, int n);
    [[nodiscard]] int GetSettingsPresetUsingIndex() const;
    void SetSettingsPresetUsingIndex(int index);
    [[nodiscard]] int GetSettingsLastViewPageIndex() const;
    void SetSettingsLastViewPageIndex(int index);

    // In-memory values from the server; each setter bumps the save's version so that displays refresh.
    [[nodiscard]] int Rating() const;
    void SetRating(int value);
    [[nodiscard]] int DataParticle() const;
    void SetDataParticle(int value);
    [[nodiscard]] int Navidata() const;
    void SetNavidata(int value);
    [[nodiscard]] int IsFoolSp() const;
    void SetIsFoolSp(int value);
    [[nodiscard]] int MaxClearCommonChallenge() const;
    void SetMaxClearCommonChallenge(int value);
    [[nodiscard]] const std::string& CurrentBackground() const;
    void SetCurrentBackground(const std::string& style);
    [[nodiscard]] const StyleTitle& CurrentTitle() const;
    void SetCurrentTitle(const StyleTitle& title);

private:
    SaveState* save_;
};

}  // namespace zv
