// The use-counted busy overlay: a full-screen input mask and a small five-picture animation that fades in while
// anyone talks to a server. The rule lives here; a view (OverlayView) shows it, and dialogs draw above it.
#pragma once

#include <memory>

#include "engine/routine/routine.h"

namespace zv {

// What the overlay shows; the screens' kit draws it. Kept apart so the rule runs without a scene.
class OverlayView {
public:
    virtual ~OverlayView() = default;
    virtual void ShowMask(bool shown) = 0;
    virtual void CatchInput(bool catches) = 0;
    virtual void ShowAnimation(bool shown) = 0;
    virtual void SetPicture(int index) = 0;
    virtual void SetOpacity(float alpha) = 0;
    virtual void SetCountText(int count) = 0;
};

class ProcessingAnimationController {
public:
    static constexpr int kPictures = 5;
    static constexpr float kCycle = 0.625f;     // length of the animation clock's cycle
    static constexpr float kFadeIn = 4.0f;      // opacity per second while in use
    static constexpr float kFadeOut = -3.0f;    // opacity per second once free

    explicit ProcessingAnimationController(std::shared_ptr<OverlayView> view = nullptr) : view_(std::move(view)) {}

    void Activate();
    void Inactivate();
    // One frame of `frameSeconds`.
    void Step(float frameSeconds);
    // Ends once nobody uses the overlay; loaders wait on it before they change scene.
    Routine Join();

    [[nodiscard]] int UseCount() const { return useCount_; }
    [[nodiscard]] bool MaskShown() const { return maskShown_; }
    [[nodiscard]] bool CatchesInput() const { return catchesInput_; }
    [[nodiscard]] int Picture() const { return picture_; }
    [[nodiscard]] float Opacity() const { return alpha_; }
    [[nodiscard]] float AnimationTime() const { return animationTime_; }
    void SetView(std::shared_ptr<OverlayView> view) { view_ = std::move(view); }

private:
    std::shared_ptr<OverlayView> view_;
    int useCount_ = 0;
    bool maskShown_ = false;
    bool catchesInput_ = false;
    bool animationShown_ = false;
    float animationTime_ = 0.0f;
    float alpha_ = 0.0f;
    int picture_ = 0;
};

// Holds the overlay for as long as it lives; a request that ends by an error or is stopped still releases it.
class OverlayHold {
public:
    OverlayHold() = default;
    explicit OverlayHold(ProcessingAnimationController& overlay) : overlay_(&overlay) { overlay_->Activate(); }
    OverlayHold(OverlayHold&& other) noexcept : overlay_(std::exchange(other.overlay_, nullptr)) {}
    OverlayHold& operator=(OverlayHold&& other) noexcept {
        Release();
        overlay_ = std::exchange(other.overlay_, nullptr);
        return *this;
    }
    ~OverlayHold() { Release(); }
    void Release() {
        if (overlay_) std::exchange(overlay_, nullptr)->Inactivate();
    }

private:
    ProcessingAnimationController* overlay_ = nullptr;
};

}  // namespace zv
