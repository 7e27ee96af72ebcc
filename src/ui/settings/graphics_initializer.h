// Applies the four graphics settings to the display every frame (vertical sync, multisampling, the frame-rate
// target and the rendering resolution), so that a change on the settings screen takes effect on the next frame.
// The resolution choices derive from the screen size the first applier started with.
#pragma once

#include "engine/scene/component.h"

#include <array>
#include <glm/vec2.hpp>

namespace zv {
struct DisplaySettings;
class Preferences;
}  // namespace zv

namespace zv::ui {

class Initializer : public ComponentOf<Initializer> {
public:
    static constexpr int kDefaultFrameRateIndex = 1;
    std::array<int, 6> frameRates{30, 60, 90, 120, 144, 240};

    inline static bool _init = false;
    inline static glm::ivec2 defaultWH{0, 0};
    inline static glm::ivec2 currentWH{0, 0};

    // The rendering size of resolution choice `r` for a start size (W, H); integer arithmetic.
    [[nodiscard]] static glm::ivec2 TargetSize(int r, glm::ivec2 start);
    // The target frame rate of a stored index; one outside the table takes the default index.
    [[nodiscard]] int FrameRateOf(int storedIndex) const;
    // One frame's work, on any preference store and display (the component passes the world's).
    void Apply(const Preferences& preferences, DisplaySettings& display);

    [[nodiscard]] const char* TypeName() const override { return "Initializer"; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace zv::ui
