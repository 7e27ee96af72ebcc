// The player's five presets of the play settings. A preset is a text "key==value|key==value" over the managed
// keys; the five texts and the slot in use live in the save, so they travel with the account. The settings screen
// carries the tool with the five slot buttons; leaving it stores the current values into the slot in use.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <string>
#include <vector>

namespace zv {
class Image;
class Button;
class Label;
}  // namespace zv

namespace zv::ui {

class SettingsBuilderDebugger : public Component {
public:
    enum class KeyType { Float = 0, Int = 1, String = 2 };
    struct PresetManagedSettingsKey {
        std::string comment;
        std::string key;
        KeyType type = KeyType::Float;
        std::string defaultValue;
    };
    struct SlotButton {
        Ref<Image> image;
        Ref<Button> button;
        Ref<Label> text;
    };
    static constexpr int kSlotCount = 5;

    // The tool of the current settings screen; none before the first one starts and after it goes.
    inline static SettingsBuilderDebugger* Instance = nullptr;
    // The slot in use, readable after the screen has gone.
    inline static int EditingGameSettingsPresetIndex = 0;
    int editingGameSettingsPresetIndex = 0;
    std::array<SlotButton, kSlotCount> presetSwitchButtons;

    // The managed keys, in order. They stay for the rest of the process once set, so that screens after the
    // settings screen (the calibration screen) can still write a preset text.
    static void SetPresetManagedSettingsKeys(std::vector<PresetManagedSettingsKey> keys);
    [[nodiscard]] static const std::vector<PresetManagedSettingsKey>& PresetManagedSettingsKeys();
    // The managed keys the settings screen uses: the play settings it edits.
    [[nodiscard]] static std::vector<PresetManagedSettingsKey> DefaultManagedKeys();

    [[nodiscard]] static std::string SaveCurrentManagedSettingsToString();
    static void TryLoadManagedSettingsFromString(const std::string& text, bool& succeeded);
    // Throws std::out_of_range for an index outside 0 to 4.
    static void SaveToManagedSettingsPreset(const std::string& presetString, int index);
    static void LoadFromManagedSettingsPreset(int index);
    // The slot in use as the save holds it; a value outside 0 to 4 reads as 0.
    [[nodiscard]] static int StoredSlotInUse();
    // Stores the current values into the slot in use and marks it in use.
    static void StoreCurrentIntoSlotInUse();

    void OnClickGameSettingsPresetSwitchButton(int nextIndex);
    void RefreshGameSettingsPresetSwitchButtonDisplay();
    void RefreshGameSettingsCurrentViewPageDisplay() { RefreshGameSettingsPresetSwitchButtonDisplay(); }
    void RefreshUserInfo();

    [[nodiscard]] const char* TypeName() const override { return "SettingsBuilderDebugger"; }

protected:
    void Start() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

// Numbers of preset texts: a decimal point on writing; a point or a comma on reading, whatever the device.
[[nodiscard]] std::string PresetFloatText(float value);
[[nodiscard]] bool ParsePresetFloat(const std::string& text, float& out);
[[nodiscard]] bool ParsePresetInt(const std::string& text, int& out);

}  // namespace zv::ui
