// The life bar's motion: the shown fraction follows the life smoothly, and below 30 % a warning pulse runs faster
// the lower it falls.
#pragma once
#include <string>

namespace zv {

class LifeBarState {
public:
    static constexpr float kDanger = 0.3f;

    // Life 0..1,000,000.
    void SetValue(int value);
    void Step(float frameDelta);

    [[nodiscard]] float Current() const { return current_; }
    [[nodiscard]] float Target() const { return target_; }
    [[nodiscard]] bool InDanger() const { return isInDanger_; }
    // How far the fill colour leans toward the warning colour, 0..1.
    [[nodiscard]] float WarnBlend() const;
    [[nodiscard]] const std::string& Percent() const { return percent_; }

private:
    float current_ = 0.0f;
    float target_ = 1.0f;
    float dangerTime_ = 0.0f;
    bool isInDanger_ = false;
    std::string percent_ = "100";
};

}  // namespace zv
