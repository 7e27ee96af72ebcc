// The five stage shows. Each sits on the timeline manager's object; its operations are bound to the show's cues
// and work on the pictures and play-screen objects the manager holds.
#pragma once

#include "engine/anim/tween.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zv {
class Image;
class Label;
class Object;
}  // namespace zv

namespace zv::shows {

class GameShowTimelineManager;
class TrackEventController;
struct PostMaterial;

// The parts every show shares: its manager and its track events.
class ShowBase : public Component {
public:
    Ref<TrackEventController> ctr;
    [[nodiscard]] GameShowTimelineManager* Manager() const;
    void StartTrackEventController();
    void HiedePause();
};

// Blinks each group of objects in `steps` steps 0.1 s apart (active on odd steps when `hide`, on even ones
// otherwise), pausing `pause[i]` after group i's last step plus 0.1 s.
Routine BlinkGroups(Component* owner, std::vector<std::vector<Ref<Object>>> groups, std::vector<int> steps,
                    std::vector<float> pauses, bool hide);

class ZavarozizeShow final : public ShowBase {
public:
    TweenHandle CacheTween1, ZorvA, ZorvB;
    // The background material the play background draws with; shared across plays.
    std::shared_ptr<PostMaterial> AbyBGMaterial;
    inline static std::shared_ptr<PostMaterial> sharedMaterial;  // "Material/AbyBackgroundMaterial"

    void Event_1_HideUIs();
    void SE_1();
    void SE_2();
    void SE_3();
    void OffZorv();
    void ResetAbyBGMaterial();
    [[nodiscard]] const char* TypeName() const override { return "ZavarozizeShow"; }

private:
    TweenHandle Material(const char* name, float to, float duration, Ease ease);
    void SetMaterial(const char* name, float value);
};

class ZOZUVShow final : public ShowBase {
public:
    std::string BG_1, BG_2, BG_3, Railing_1, Railing_2, Building_1, Building_2;
    Ref<Image> BG_currentImage, BG_nextImage, Buildings_currentImage, Buildings_nextImage, Railings_currentImage,
        Railings_nextImage;
    std::vector<TweenHandle> CacheTween;

    void DefaultBGShow();
    void Show_0013();
    void Show_0034();
    void Show_0051();
    void Show_0055();
    void Show_0137();
    void Show_0145();
    void Show_0147();
    // One cross-fade of a layer; layer 0 background, 1 building, 2 railing.
    void ChangeTargetImage(int layer, const std::string& LoadPath, float time, Ease ease, bool isBGAni);
    [[nodiscard]] const char* TypeName() const override { return "ZOZUVShow"; }
};

class ObservatoryShow final : public ShowBase {
public:
    RoutineHandle StoryTextroutine;
    TweenHandle speakerTweenHandle, storyTextTweenHandle;
    TweenHandle phaseTween;

    void HiedePauseAndContainers();
    void Phase2Event();
    void Phase3Event();
    void Event_2_HideOtherUI();
    void Event_4_ShowOtherUI();
    // The line's keys are looked up in the interface texts.
    void Stroy(const std::string& Speaker, const std::string& Text, float showTime, float waitTime);
    [[nodiscard]] const char* TypeName() const override { return "ObservatoryShow"; }
};

class VODEDADAVUZShow final : public ShowBase {
public:
    std::array<glm::vec4, 2> TargetColor{glm::vec4(1, 1, 1, 1), glm::vec4(1, 1, 1, 1)};
    std::array<glm::vec4, 2> DefaultColor{glm::vec4(1, 1, 1, 1), glm::vec4(1, 1, 1, 1)};

    void InitObj();
    void StartTrackEventControllerAndParticles();
    void Show_0011();
    void Show_0112();
    void Show_0114();
    void Show_0116();
    void Show_0124();
    void Show_0127();
    void Show_0146();
    void Show_0147();
    void Show_0148();
    // Gives line renderer `renderer` (0 to 3) the gradient.
    void Paint(const std::array<glm::vec4, 2>& gradient, int renderer);
    [[nodiscard]] const char* TypeName() const override { return "VODEDADAVUZShow"; }
};

class WheelOf4TuneShow final : public ShowBase {
public:
    std::array<TweenHandle, 5> ShowCharactersTweenList;
    void Show_Character(int target);
    void Hide_Character(int target);
    void ShowFullBG();
    [[nodiscard]] Image* GetTargetImage(int number) const;
    [[nodiscard]] const char* TypeName() const override { return "WheelOf4TuneShow"; }
};

}  // namespace zv::shows
