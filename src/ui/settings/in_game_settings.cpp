/*
 * Fills the offset board with two number cells and a way back, and carries changed offsets into
 * the running play. OnCreated takes the one-time permission or destroys the object. From then on
 * the preferences are the link: ContentUpdate compares them with what the play uses and asks it to
 * reapply. Leave ends the visit by storing the preset in use and starting the save sync.
 */
#include "ui/settings/in_game_settings.h"

#include "base/log.h"
#include "core/handover/screen_handover.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/settings/generic_settings_panel.h"
#include "ui/settings/settings_builder.h"
#include "ui/settings/settings_cells.h"
#include "ui/settings/settings_ports.h"
#include "ui/settings/settings_presets.h"

namespace zv::ui {

namespace {
constexpr Color kAwakenBack{73.0f / 255.0f, 28.0f / 255.0f, 180.0f / 255.0f, 1.0f};
constexpr glm::vec2 kPlatePadding{14.0f, 6.0f};  // around the header's difficulty text
}

void InGameSettings::OnCreated() {
    if (!handover::InGameSettings::IsEnabled) {
        // Leave first: destroying the object may free this component, so nothing of it is touched after that.
        Leave();
        GetWorld().Destroy(GetObject());
        return;
    }
    handover::InGameSettings::IsEnabled = false;  // the permission is used once
    if (Object* hint = offsetHint.TryGet()) hint->SetActive(true);
    if (!difficultyBack) AddDifficultyPlate();
    GenericSettingsPanel* panel = GetObject().GetComponentInChildren<GenericSettingsPanel>(true);
    if (!panel) {
        log::Error("the offset board has no settings panel");
        return;
    }
    auto tab = std::make_unique<GenericSettingsPanel::Tab>("");
    auto offset = [](const char* label, const char* tooltip, const char* key, float low, float high) {
        // The captions pair with the steps in order and count thousandths of the stored value:
        // "-10" goes with -0.01 and "+1" with 0.001.
        return std::make_unique<NumberButtonCell>(label, tooltip, key, 0.0f, low, high, nullptr, FormatOffsetMs,
                                                  std::array<std::string, 4>{"-10", "-1", "+1", "+10"}, -0.01f,
                                                  -0.001f, 0.001f, 0.01f);
    };
    tab->Add(offset("audio_offset", "audio_offset_tip", "global_ofs_set_v3", -0.999f, 0.999f));
    tab->Add(offset("video_offset", "video_offset_tip", "global_draw_ofs", -0.5f, 0.5f));
    World* world = &GetWorld();
    // The action captures the world, not this component, and reads FromScene at the press, not
    // here.
    tab->Emplace<RawActionCell>().Add("back", [world] { GoToScene(*world, handover::InGameSettings::FromScene, false); });
    panel->Add(0, std::move(tab));
    // Gives ContentUpdate its starting value, so an untouched audio offset causes no reapply.
    _oldSetOffset = GenericSettingsPanel::GetPref<float>("global_ofs_set_v3", 0.0f);
}

void InGameSettings::AddDifficultyPlate() {
    Label* text = difficultyText.TryGet();
    const RectTransform* textRect = text ? text->GetRect() : nullptr;
    Object* holder = text ? text->GetObject().Parent() : nullptr;
    if (!textRect || !holder) return;
    Object& plate = holder->AddChild("DifficultyPlate");
    plate.SetSiblingIndex(text->GetObject().SiblingIndex());  // drawn first, under the text
    auto& rect = plate.AddComponent<RectTransform>();
    rect.SetAnchors(textRect->anchorMin, textRect->anchorMax);
    rect.pivot = {0.0f, 0.5f};
    // kHeaderText is measured, not the label's current text, because Refresh writes it into the
    // label.
    const float width = text->MeasureWidth(kHeaderText) + 2.0f * kPlatePadding.x;
    // The text's left edge: at x 100 with pivot 0.5 and width 200 it is 0, so the plate starts at
    // -14 and is 28 wider than the measured text.
    const float left = textRect->anchoredPosition.x - textRect->pivot.x * textRect->sizeDelta.x;
    rect.anchoredPosition = {left - kPlatePadding.x, textRect->anchoredPosition.y};
    rect.sizeDelta = {width, textRect->sizeDelta.y + 2.0f * kPlatePadding.y};
    auto& image = plate.AddComponent<Image>();
    image.raycastTarget = false;
    difficultyBack = &image;
    ownPlate_ = true;
}

void InGameSettings::Refresh() {
    // The base step runs first, so the arrow is turned by the new `ease`.
    EasingBoardBase::Refresh();
    if (RectTransform* arrow = buttonImage.TryGet()) {
        arrow->GetTransform().SetLocalEuler({0.0f, 0.0f, ease > kShown ? 180.0f : 0.0f});
    }
    if (Label* text = difficultyText.TryGet()) {
        text->SetText(kHeaderText);
        if (ownPlate_) text->color = kWhite.WithAlpha(text->color.a);  // on the plate's violet
    }
    if (Graphic* back = difficultyBack.TryGet()) back->color = kAwakenBack.WithAlpha(back->color.a);
}

void InGameSettings::ContentUpdate() {
    const float audio = GenericSettingsPanel::GetPref<float>("global_ofs_set_v3", 0.0f);
    const float video = GenericSettingsPanel::GetPref<float>("global_draw_ofs", 0.0f);
    const float drawn = play.currentDrawOffset ? play.currentDrawOffset() : video;
    // Audio is compared with the value last applied, video with what the play reports. The video
    // test settles only once `reapply` has brought currentDrawOffset to the preference; until then
    // it fires on every frame the board is up. Without that link `drawn` is `video` itself and
    // never triggers.
    if (Approximately(audio, _oldSetOffset) && Approximately(video, drawn)) return;
    _oldSetOffset = audio;
    if (play.reapply) play.reapply();
}

void InGameSettings::OnDisabled() { Leave(); }

void InGameSettings::Leave() {
    if (left_) return;
    // Set before the work, so that a second call, such as OnDisabled after OnCreated has already
    // left, does nothing.
    left_ = true;
    if (SettingsBuilderDebugger::Instance != nullptr) SettingsBuilderDebugger::StoreCurrentIntoSlotInUse();
    if (const auto& sync = TheSettingsPorts().startSaveSync) sync();
}

}  // namespace zv::ui
