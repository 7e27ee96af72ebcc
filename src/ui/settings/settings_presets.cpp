/*
 * Turns a list of managed preferences into one line of text and back, and keeps such lines in the
 * save as numbered slots. Switching slots writes the current preferences into the slot being left,
 * reads the next slot into the preferences and records it as the one in use. Start must run first,
 * because it takes the slot in use from the save and sets both index members, which a switch also
 * changes together. Leaving the screen stores the preferences once more and then asks for an
 * upload.
 */
#include "ui/settings/settings_presets.h"

#include "base/log.h"
#include "core/save/db_lifetime.h"
#include "engine/platform/preferences.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "ui/settings/generic_settings_panel.h"
#include "ui/settings/settings_ports.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace zv::ui {

namespace {

// The message states the range 0 to 4 in words, so it has to change together with kSlotCount.
constexpr const char* kBadIndex = "Prefab Index只能在0到4号之间！";

// Built from the defaults on first use, so it does not depend on the order in which statics are
// set up. Saving and loading both go through this one list.
std::vector<SettingsBuilderDebugger::PresetManagedSettingsKey>& ManagedKeys() {
    static std::vector<SettingsBuilderDebugger::PresetManagedSettingsKey> keys =
        SettingsBuilderDebugger::DefaultManagedKeys();
    return keys;
}

// Strips spaces and tabs only. The result is a view into the caller's text and must not outlive
// it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Called before the save is touched, so a bad index throws without anything being read or written
// there.
void CheckIndex(int index) {
    if (index < 0 || index >= SettingsBuilderDebugger::kSlotCount) throw std::out_of_range(std::string("index: ") + kBadIndex);
}

// Empty pieces are kept and there is at least one piece: "a||b" gives three, "k==" gives "k" and
// "", and an empty text gives one empty piece. The separator must not be empty, or the position
// would never advance.
std::vector<std::string> Split(const std::string& text, std::string_view separator) {
    std::vector<std::string> pieces;
    size_t at = 0;
    while (true) {
        const size_t found = text.find(separator, at);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(at));
            return pieces;
        }
        pieces.push_back(text.substr(at, found - at));
        at = found + separator.size();
    }
}

}  // namespace

std::string PresetFloatText(float value) { return fmt::format("{}", value); }

// On failure it returns false and leaves out untouched, so callers can tell a bad text from a
// zero.
bool ParsePresetFloat(const std::string& text, float& out) {
    std::string plain(Trimmed(text));
    // from_chars accepts a minus sign but no plus, so a leading plus is taken off first.
    if (!plain.empty() && plain.front() == '+') plain.erase(0, 1);
    // Presets travel between devices: a comma is read as the decimal mark, as a point is.
    for (char& c : plain) {
        // "0,7" reads as 0.7. Commas never group digits: "1,234" is 1.234, and "1,234.5" is
        // refused because it ends up with two points.
        if (c == ',') c = '.';
    }
    if (plain.empty()) return false;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
    // The whole text must be used up, so "0.7x" fails. The finite test is needed because
    // from_chars takes "inf" and "nan" as valid numbers.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Like the float form, but without a decimal mark: "7.0" stops at the point and is refused, as is
// a number too large for an int.
bool ParsePresetInt(const std::string& text, int& out) {
    std::string plain(Trimmed(text));
    if (!plain.empty() && plain.front() == '+') plain.erase(0, 1);
    if (plain.empty()) return false;
    int value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size()) return false;
    out = value;
    return true;
}

std::vector<SettingsBuilderDebugger::PresetManagedSettingsKey> SettingsBuilderDebugger::DefaultManagedKeys() {
    using K = KeyType;
    // Each entry holds a name, the preference key, its type and its default as text. The default
    // must parse as that type, since saving reads it every time. The order sets the order of the
    // saved text; loading goes by key and does not depend on it.
    return {
        {"chart speed", "global_speed_mult", K::Float, "0.7"},
        {"appear distance", "global_note_appear_distance", K::Int, "110"},
        {"side note size", "global_note_size_edge", K::Int, "8"},
        {"space note size", "global_note_size_space", K::Int, "7"},
        {"guide frame", "global_sky_line_duration", K::Int, "80"},
        {"hit effect", "global_note_effect_style", K::Int, "0"},
        {"early/late in play", "global_early_late_display_play", K::Int, "0"},
        {"bottom display", "global_bottom_display", K::Int, "0"},
        {"result display", "global_early_late_display_result", K::Int, "0"},
        {"audio offset", "global_ofs_set_v3", K::Float, "0"},
        {"video offset", "global_draw_ofs", K::Float, "0"},
        {"hit sounds", "hitSoundEffects", K::Int, "0"},
        {"hit sound volume", "hitSoundVolume", K::Float, "1"},
    };
}

// Replaces the whole list, so references to its former entries become invalid, while a reference
// to the list itself shows the new one.
void SettingsBuilderDebugger::SetPresetManagedSettingsKeys(std::vector<PresetManagedSettingsKey> keys) {
    ManagedKeys() = std::move(keys);
}

const std::vector<SettingsBuilderDebugger::PresetManagedSettingsKey>& SettingsBuilderDebugger::PresetManagedSettingsKeys() {
    return ManagedKeys();
}

// Writes "key==value" pairs joined by "|", such as
// "global_speed_mult==0.7|global_note_appear_distance==110". A key that was never stored is
// written with its default, so every managed key appears in the text.
std::string SettingsBuilderDebugger::SaveCurrentManagedSettingsToString() {
    const Preferences& store = SettingsPreferences();
    std::string text;
    bool first = true;
    for (const PresetManagedSettingsKey& entry : ManagedKeys()) {
        if (!first) text += '|';
        first = false;
        switch (entry.type) {
            case KeyType::Float: {
                float fallback = 0.0f;
                if (!ParsePresetFloat(entry.defaultValue, fallback)) {
                    // A default that cannot be read throws, even when the key has a stored value,
                    // so no preset is written from a broken list.
                    throw std::invalid_argument("default of " + entry.key + " is no number: " + entry.defaultValue);
                }
                text += entry.key + "==" + PresetFloatText(store.GetFloat(entry.key, fallback));
                break;
            }
            case KeyType::Int: {
                int fallback = 0;
                if (!ParsePresetInt(entry.defaultValue, fallback)) {
                    throw std::invalid_argument("default of " + entry.key + " is no number: " + entry.defaultValue);
                }
                text += entry.key + "==" + std::to_string(store.GetInt(entry.key, fallback));
                break;
            }
            case KeyType::String: text += entry.key + "==" + store.GetString(entry.key, entry.defaultValue); break;
            default: throw std::out_of_range("type of " + entry.key);
        }
    }
    return text;
}

// Values go into the preferences piece by piece, and the preferences are saved only after the last
// one. A piece that cannot be read ends the loading there.
void SettingsBuilderDebugger::TryLoadManagedSettingsFromString(const std::string& text, bool& succeeded) {
    std::unordered_map<std::string, const PresetManagedSettingsKey*> lookup;
    // If a key is listed twice, the later entry decides its type. The pointers hold as long as the
    // list is not replaced during the call.
    for (const PresetManagedSettingsKey& entry : ManagedKeys()) lookup[entry.key] = &entry;
    log::Info("Try Load Prefab: {}", text);
    Preferences& store = SettingsPreferences();
    // Set before the loop so that each early return reports failure.
    succeeded = false;
    for (const std::string& piece : Split(text, "|")) {
        const std::vector<std::string> parts = Split(piece, "==");
        // An empty text gives one piece without "==", so loading a slot that was never filled
        // fails here and changes no preference.
        if (parts.size() < 2) return;
        const auto found = lookup.find(parts[0]);
        // Keys outside the list are skipped, so a preset made with another list can still load.
        // Managed keys that the text lacks keep their current values.
        if (found == lookup.end()) continue;
        const std::string& value = parts[1];
        switch (found->second->type) {
            case KeyType::Float: {
                float number = 0.0f;
                if (!ParsePresetFloat(value, number)) return;
                store.SetFloat(parts[0], number);
                break;
            }
            case KeyType::Int: {
                int number = 0;
                if (!ParsePresetInt(value, number)) return;
                store.SetInt(parts[0], number);
                break;
            }
            case KeyType::String: store.SetString(parts[0], value); break;
            default: return;
        }
    }
    SaveSettingsPreferences();
    succeeded = true;
}

void SettingsBuilderDebugger::SaveToManagedSettingsPreset(const std::string& presetString, int index) {
    CheckIndex(index);
    DbLifetime::Service().Dict().SetSettingsPreset(presetString, index);
    log::Info("Save to gameplay settings prefab #{} succeed.", index + 1);
}

// A slot that cannot be read is treated like an empty one: the text stays empty and the load is
// logged as failed. A bad index still throws, as it is checked outside the try block.
void SettingsBuilderDebugger::LoadFromManagedSettingsPreset(int index) {
    CheckIndex(index);
    std::string text;
    try {
        text = DbLifetime::Service().Dict().GetSettingsPreset(index).value_or("");
    } catch (const std::exception& error) {
        log::Warning("preset #{} cannot be read: {}", index + 1, error.what());
    }
    bool succeeded = false;
    TryLoadManagedSettingsFromString(text, succeeded);
    if (succeeded) {
        log::Info("Load from gameplay settings prefab #{} succeed.", index + 1);
    } else {
        log::Error("Load from gameplay settings prefab #{} failed.", index + 1);
    }
}

int SettingsBuilderDebugger::StoredSlotInUse() {
    int stored = 0;
    try {
        stored = DbLifetime::Service().Dict().GetSettingsPresetUsingIndex();
    } catch (const std::exception& error) {
        log::Warning("the preset slot in use cannot be read: {}", error.what());
    }
    // A slot number outside the range counts as slot 0: a stored 7 gives 0, as does a failed read.
    return stored >= 0 && stored < kSlotCount ? stored : 0;
}

// Falls back to slot 0 while the index is out of range, so the checked save below always gets a
// valid slot.
void SettingsBuilderDebugger::StoreCurrentIntoSlotInUse() {
    const int slot = EditingGameSettingsPresetIndex >= 0 && EditingGameSettingsPresetIndex < kSlotCount
                         ? EditingGameSettingsPresetIndex
                         : 0;
    SaveToManagedSettingsPreset(SaveCurrentManagedSettingsToString(), slot);
    DbLifetime::Service().Dict().SetSettingsPresetUsingIndex(slot);
}

void SettingsBuilderDebugger::OnClickGameSettingsPresetSwitchButton(int nextIndex) {
    // The text must be taken before the load below, which overwrites the preferences it is made
    // from.
    const std::string current = SaveCurrentManagedSettingsToString();
    log::Info("Left&Save Prefab #{}: {}", editingGameSettingsPresetIndex + 1, current);
    SaveToManagedSettingsPreset(current, editingGameSettingsPresetIndex);
    // The result of the load does not stop the switch. When slot 3 is still empty, the preferences
    // stay as they are, slot 3 becomes the one in use, and it receives these values when it is
    // next left.
    LoadFromManagedSettingsPreset(nextIndex);
    DbLifetime::Service().Dict().SetSettingsPresetUsingIndex(nextIndex);
    editingGameSettingsPresetIndex = nextIndex;
    EditingGameSettingsPresetIndex = nextIndex;
    RefreshGameSettingsPresetSwitchButtonDisplay();
}

// The slot in use gets black text on white and cannot be pressed, so it cannot be switched to
// itself; the others get white text on half-transparent black. Parts that no longer exist are
// skipped.
void SettingsBuilderDebugger::RefreshGameSettingsPresetSwitchButtonDisplay() {
    for (int i = 0; i < kSlotCount; ++i) {
        const bool inUse = i == editingGameSettingsPresetIndex;
        SlotButton& slot = presetSwitchButtons[size_t(i)];
        if (Image* image = slot.image.TryGet()) image->color = inUse ? Color{1, 1, 1, 1} : Color{0, 0, 0, 128.0f / 255.0f};
        if (Button* button = slot.button.TryGet()) button->SetInteractable(!inUse);
        if (Label* text = slot.text.TryGet()) text->color = inUse ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
    }
}

void SettingsBuilderDebugger::RefreshUserInfo() {
    if (const auto& refresh = TheSettingsPorts().refreshUserHeader) refresh();
}

// Takes up the slot number only and does not load that slot, so the preferences on the device
// stand as they are. The index must be set before the buttons are painted.
void SettingsBuilderDebugger::Start() {
    Instance = this;
    editingGameSettingsPresetIndex = StoredSlotInUse();
    EditingGameSettingsPresetIndex = editingGameSettingsPresetIndex;
    log::Info("Select {} Settings Index", editingGameSettingsPresetIndex);
    log::Info("{}", SaveCurrentManagedSettingsToString());
    RefreshGameSettingsPresetSwitchButtonDisplay();
}

void SettingsBuilderDebugger::OnDisabled() {
    if (Instance != this) return;  // never started
    // Stored before the upload is asked for, so that the upload can include it.
    StoreCurrentIntoSlotInUse();
    if (const auto& sync = TheSettingsPorts().startSaveSync) sync();
}

void SettingsBuilderDebugger::OnDestroyed() {
    // Cleared only by the object it points to, so destroying an older one leaves a newer one
    // registered.
    if (Instance == this) Instance = nullptr;
}

}  // namespace zv::ui
