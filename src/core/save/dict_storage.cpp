/*
 * Gives names and defaults to player values over two stores. Named values pass through Upsert and
 * Query, which put "/dict/" before the name and use the key-value save, so a changed value lands
 * in its stash and an equal one changes nothing. The values from Rating down to CurrentTitle sit
 * in save_->player instead: they skip the stash, and their setters bump the version even when the
 * value is the same. Defaults are returned, not stored, so reading an absent name leaves it
 * absent.
 */
#include "core/save/dict_storage.h"

#include "core/save/save_state.h"

namespace zv {

namespace {

const std::string kPrefix = "/dict/";

// Numbered("cvProgress_", 2) gives "cvProgress_2", which the save holds as "/dict/cvProgress_2";
// each number is an entry of its own.
std::string Numbered(const char* name, int n) {
    return name + std::to_string(n);
}

}  // namespace

void DictStorage::Upsert(const std::string& name, SaveValue value) {
    save_->kvdb.Upsert(kPrefix + name, std::move(value));
}

template <class T>
T DictStorage::Query(const std::string& name, T defaultValue) const {
    return save_->kvdb.Query<T>(kPrefix + name, std::move(defaultValue));
}
// The template's body is in this .cpp, so other sources can link only against the kinds
// instantiated here; a new T needs its own line and must be one ReadSaveValue accepts.
template bool DictStorage::Query<bool>(const std::string&, bool) const;
template int32_t DictStorage::Query<int32_t>(const std::string&, int32_t) const;
template double DictStorage::Query<double>(const std::string&, double) const;
template SaveString DictStorage::Query<SaveString>(const std::string&, SaveString) const;
template SaveValue DictStorage::Query<SaveValue>(const std::string&, SaveValue) const;

int DictStorage::GetInt(const std::string& name, int defaultValue) const {
    return Query<int32_t>(name, defaultValue);
}
void DictStorage::SetInt(const std::string& name, int value) {
    Upsert(name, value);
}
SaveString DictStorage::GetString(const std::string& name, const std::string& defaultValue) const {
    return Query<SaveString>(name, defaultValue);
}
void DictStorage::SetString(const std::string& name, const std::string& value) {
    Upsert(name, value);
}
float DictStorage::GetFloat(const std::string& name, float defaultValue) const {
    return static_cast<float>(Query<double>(name, defaultValue));
}
// Narrowing on read undoes the widening exactly: 0.1f is stored as about 0.10000000149 and reads
// back as 0.1f. An infinite or NaN value makes the save's Upsert throw SaveError.
void DictStorage::SetFloat(const std::string& name, float value) {
    Upsert(name, static_cast<double>(value));
}
bool DictStorage::HasKey(const std::string& name) const {
    // Asking for a SaveValue accepts any kind, so a mismatch cannot throw here; with SaveNull as
    // the default, an absent name and a stored none look the same.
    return !std::holds_alternative<SaveNull>(Query<SaveValue>(name, SaveNull{}));
}

SaveString DictStorage::CurrentCharacter() const {
    return GetString("currentCharacter", "vuderi");
}
void DictStorage::SetCurrentCharacter(const std::string& character) {
    SetString("currentCharacter", character);
}
// The default is built from the character: with nothing stored, "vuderi" gives "vuderi/default".
SaveString DictStorage::GetActiveSkin(const std::string& character) const {
    return GetString("skin/active/" + character, character + "/default");
}
void DictStorage::SetActiveSkin(const std::string& character, const std::string& skinId) {
    SetString("skin/active/" + character, skinId);
}
SaveString DictStorage::CurrentSkin() const {
    const SaveString character = CurrentCharacter();
    // GetString's default covers an absent name, but its result is still optional, so a missing
    // character yields no skin instead of being dereferenced.
    return character ? GetActiveSkin(*character) : std::nullopt;
}

bool DictStorage::WillMassiveBeAutoUnlocked() const {
    return GetInt("agreement/massive_auto_unlock", 0) > 0;
}
bool DictStorage::IsFirstCarnivalDone() const {
    return GetInt("carnival/firstdone", 0) > 0;
}
// One entry holds both steps: 0 is not done, 1 done, 2 done and acknowledged. A 2 therefore also
// passes the test in IsFirstCarnivalDone.
bool DictStorage::IsFirstCarnivalAck() const {
    return GetInt("carnival/firstdone", 0) > 1;
}
// Belongs before SetFirstCarnivalAck: it writes 1 over whatever is stored, which would turn a 2
// back into done but not acknowledged.
void DictStorage::SetFirstCarnivalDone() {
    SetInt("carnival/firstdone", 1);
}
void DictStorage::SetFirstCarnivalAck() {
    SetInt("carnival/firstdone", 2);
}
void DictStorage::TestSetFirstCarnivalUndone() {
    SetInt("carnival/firstdone", 0);
}
bool DictStorage::IsIntroPlayerDone() const {
    return GetInt("intro/pdone", 0) > 0;
}
void DictStorage::SetIntroPlayerDone() {
    SetInt("intro/pdone", 1);
}

// An absent entry reads as -2 here and in GetObsProgress, but as -1 for the CV and Aby values, so
// one test for "nothing stored" does not fit them all.
int DictStorage::GetNWADProgress(int difficulty) const {
    return GetInt(Numbered("nwadProgress_", difficulty), -2);
}
void DictStorage::UpsertNWADProgress(int difficulty, int progress) {
    SetInt(Numbered("nwadProgress_", difficulty), progress);
}
int DictStorage::GetCVProgress(int difficulty) const {
    return GetInt(Numbered("cvProgress_", difficulty), -1);
}
void DictStorage::UpsertCVProgress(int difficulty, int progress) {
    SetInt(Numbered("cvProgress_", difficulty), progress);
}
int DictStorage::GetAbyProgress(int difficulty) const {
    return GetInt(Numbered("abyProgress_", difficulty), -1);
}
void DictStorage::UpsertAbyProgress(int difficulty, int progress) {
    SetInt(Numbered("abyProgress_", difficulty), progress);
}
int DictStorage::GetObsProgress() const {
    return GetInt("obsProgress", -2);
}
void DictStorage::UpsertObsProgress(int progress) {
    SetInt("obsProgress", progress);
}
int DictStorage::GetObsChallengeFailedTime() const {
    return GetInt("obsFailedTime", 0);
}
void DictStorage::SetObsChallengeFailedTime() {
    // An absent entry counts as 0, so the first call stores 1.
    SetInt("obsFailedTime", GetObsChallengeFailedTime() + 1);
}
int DictStorage::GetObsConditions(int n) const {
    return GetInt(Numbered("obsConditions_", n), -1);
}
void DictStorage::UpsertObsConditions(int n, int value) {
    SetInt(Numbered("obsConditions_", n), value);
}

// Reads as 100 when nothing is stored, while shikaRound reads as -1 and the other side-event
// numbers as 0. The setters store the value as given, without clamping, so keeping it in range is
// up to the caller.
int DictStorage::shikaHp() const {
    return GetInt("shika_hp", 100);
}
void DictStorage::SetShikaHp(int value) {
    SetInt("shika_hp", value);
}
int DictStorage::shikaSpeed() const {
    return GetInt("shika_speed", 0);
}
void DictStorage::SetShikaSpeed(int value) {
    SetInt("shika_speed", value);
}
int DictStorage::shikaCore() const {
    return GetInt("shika_core", 0);
}
void DictStorage::SetShikaCore(int value) {
    SetInt("shika_core", value);
}
int DictStorage::shikaSoothing() const {
    return GetInt("shika_soothing", 0);
}
void DictStorage::SetShikaSoothing(int value) {
    SetInt("shika_soothing", value);
}
int DictStorage::shikaMystery() const {
    return GetInt("shika_mystery", 0);
}
void DictStorage::SetShikaMystery(int value) {
    SetInt("shika_mystery", value);
}
int DictStorage::shikaRound() const {
    return GetInt("shika_round", -1);
}
void DictStorage::SetShikaRound(int value) {
    SetInt("shika_round", value);
}
SaveString DictStorage::shikaLastTrack() const {
    return GetString("shika_last_track", "");
}
void DictStorage::SetShikaLastTrack(const std::string& address) {
    SetString("shika_last_track", address);
}
int DictStorage::shikaTrackRepeat() const {
    return GetInt("shika_track_repeat", 0);
}
void DictStorage::SetShikaTrackRepeat(int value) {
    SetInt("shika_track_repeat", value);
}
int DictStorage::shikaIsPlain() const {
    return GetInt("shika_plain", 0);
}
void DictStorage::SetShikaIsPlain(int value) {
    SetInt("shika_plain", value);
}
int DictStorage::shikaIsRepeat() const {
    return GetInt("shika_repeat", 0);
}
void DictStorage::SetShikaIsRepeat(int value) {
    SetInt("shika_repeat", value);
}

int DictStorage::FragmentCollabA() const {
    return GetInt(kCollabA, 0);
}
void DictStorage::SetFragmentCollabA(int value) {
    SetInt(kCollabA, value);
}
int DictStorage::FragmentCollabB() const {
    return GetInt(kCollabB, 0);
}
void DictStorage::SetFragmentCollabB(int value) {
    SetInt(kCollabB, value);
}
int DictStorage::FragmentCollabC() const {
    return GetInt(kCollabC, 0);
}
void DictStorage::SetFragmentCollabC(int value) {
    SetInt(kCollabC, value);
}
// Only the sum counts: 1+1+1 opens it and so does 3+0+0, while 2+1+1 does not. Widening the first
// operand makes both additions 64-bit.
bool DictStorage::FragmentLockTSL() const {
    // Summed in 64 bits: three stored values near the integer limits must not wrap into 3.
    return int64_t{FragmentCollabA()} + FragmentCollabB() + FragmentCollabC() == 3;
}

SaveString DictStorage::GetSettingsPreset(int n) const {
    return GetString(Numbered("settings_preset_", n), "");
}
// The slot number comes last here. Storing a preset does not select it;
// SetSettingsPresetUsingIndex does that.
void DictStorage::SetSettingsPreset(const std::string& text, int n) {
    SetString(Numbered("settings_preset_", n), text);
}
int DictStorage::GetSettingsPresetUsingIndex() const {
    return GetInt("settings_preset_using", 0);
}
void DictStorage::SetSettingsPresetUsingIndex(int index) {
    SetInt("settings_preset_using", index);
}
int DictStorage::GetSettingsLastViewPageIndex() const {
    return GetInt("settings_last_view_page", 0);
}
void DictStorage::SetSettingsLastViewPageIndex(int index) {
    SetInt("settings_last_view_page", index);
}

int DictStorage::Rating() const {
    return save_->player.rating;
}
// Assigned directly and not through Upsert, so nothing enters the stash; without the Bump, a
// display watching the version would not notice the change.
void DictStorage::SetRating(int value) {
    save_->player.rating = value;
    save_->kvdb.Bump();
}
int DictStorage::DataParticle() const {
    return save_->player.dataParticle;
}
void DictStorage::SetDataParticle(int value) {
    save_->player.dataParticle = value;
    save_->kvdb.Bump();
}
int DictStorage::Navidata() const {
    return save_->player.navidata;
}
void DictStorage::SetNavidata(int value) {
    save_->player.navidata = value;
    save_->kvdb.Bump();
}
int DictStorage::IsFoolSp() const {
    return save_->player.isFoolSp;
}
void DictStorage::SetIsFoolSp(int value) {
    save_->player.isFoolSp = value;
    save_->kvdb.Bump();
}
int DictStorage::MaxClearCommonChallenge() const {
    return save_->player.maxClearCommonChallenge;
}
void DictStorage::SetMaxClearCommonChallenge(int value) {
    save_->player.maxClearCommonChallenge = value;
    save_->kvdb.Bump();
}
// Returns a reference into the save, so a later SetCurrentBackground changes what the holder sees;
// copy it to keep the old value.
const std::string& DictStorage::CurrentBackground() const {
    return save_->player.currentBackground;
}
void DictStorage::SetCurrentBackground(const std::string& style) {
    save_->player.currentBackground = style;
    save_->kvdb.Bump();
}
const StyleTitle& DictStorage::CurrentTitle() const {
    return save_->player.currentTitle;
}
void DictStorage::SetCurrentTitle(const StyleTitle& title) {
    save_->player.currentTitle = title;
    save_->kvdb.Bump();
}

}  // namespace zv
