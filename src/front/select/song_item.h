// One row of the song list: the track's cover, title and musician, the level of the shown difficulty, its best
// grade and badge, the new and original marks, and a lock with the unlock requirements. The list recycles rows:
// a fill rebinds the row to another entry and difficulty. Tapping the selected row again runs its unlock flow,
// which can open Massive for data particles.
#pragma once

#include "content/catalogue/song_meta.h"
#include "engine/assets/assets.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <string>
#include <vector>

namespace zv {
class Button;
class Image;
class Label;
class Object;
namespace kit {
class CoverArt;
class IconShape;
class PanelShape;
}  // namespace kit
}  // namespace zv

namespace zv::front {

class SelectController;

// The requirement texts of locked tracks and difficulties.
struct SongItemControllerHelper {
    // Throws std::out_of_range for a track kind the table has no row for.
    [[nodiscard]] static std::string GetTrackUnlockRequirementTextString(const SongMeta::Item& track);
    // The lines of the difficulty's lock (none when the track has no lock for it).
    [[nodiscard]] static std::vector<std::string> GetDifficultyUnlockRequirementTextString(const SongMeta::Item& track,
                                                                                          EDifficulty d);
    // The whole text on a row's lock for the difficulty and mask.
    [[nodiscard]] static std::string LockText(const SongMeta::Item& track, int mask, EDifficulty d);
};

class SongItemController : public Component {
public:
    const SongMeta::Item* metaItem = nullptr;
    int difficultyUnlockMask = 0;

    Ref<Button> button;
    Ref<kit::PanelShape> board;
    Ref<Image> coverImage;
    Ref<kit::CoverArt> coverArt;
    Ref<Label> titleText, subtitleText, levelText, gradeText, badgeText, unlockRequirement;
    Ref<Object> lockCover, newMark, originalMark;
    Ref<Label> newLabel;
    // The sign on the lock, and the three collaboration fragments on the locked wheel's entry (T, S, L).
    Ref<kit::IconShape> lockSign;
    std::array<Ref<Object>, 3> fragmentMarks;
    SelectController* selectController = nullptr;

    [[nodiscard]] bool IsSelected() const { return isSelected_; }
    void SetSelected(bool selected);
    [[nodiscard]] EDifficulty DisplayedDifficulty() const { return displayedDifficulty_; }
    void SetDisplayedDifficulty(EDifficulty difficulty);
    [[nodiscard]] bool IsTrackUnlocked() const { return difficultyUnlockMask != 0; }
    [[nodiscard]] bool IsCurrentDifficultyUnlocked() const {
        return (difficultyUnlockMask & (1 << int(displayedDifficulty_))) != 0;
    }
    [[nodiscard]] const SpriteHandle& CoverHandle() const { return coverHandle_; }

    // The "new" mark's shared flicker: every 0.033 s it steps one state forward or back (off, orange, blue).
    inline static float ShineTimer = 0.0f;
    inline static int ShineState = 0;
    static void AdvanceShine(float unscaledDelta, bool forward);

    void ResetComponent();
    Routine OnClickUnlockButton();
    Routine PurchaseMassive(std::string address, int price);

    [[nodiscard]] const char* TypeName() const override { return "SongItemController"; }

protected:
    void Update() override;
    void OnDestroyed() override;

private:
    void Fill();
    void UpdateDifficultyDisplay(EDifficulty d);
    Routine CoverLoader(std::string address);

    bool isSelected_ = false;
    EDifficulty displayedDifficulty_ = EDifficulty::Detected;
    SpriteHandle coverHandle_;
};

}  // namespace zv::front
