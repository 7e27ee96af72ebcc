// "Scenes/TapToStart": the fifteen title backgrounds with their foregrounds, the version line, the consent row,
// the initialisation bar, and the whole screen as the tap that starts the game.
#pragma once

#include <string>

#include "engine/assets/assets.h"
#include "engine/scene/component.h"

namespace zv {

class Scene;

inline constexpr const char* kTitleBackgroundPrefix = "title/background_";

void BuildTapToStart(Scene& scene);

// A picture loaded while its object is active and let go when it is not, so that only the shown background of
// fifteen holds memory.
class LazyPicture : public Component {
public:
    std::string key;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void Update() override;

private:
    SpriteHandle handle_;
    bool shown_ = false;
};

// A slow breath of a label's or image's alpha, for the tap prompt.
class Pulse : public Component {
public:
    float period = 2.4f;  // seconds
    float low = 0.35f;

protected:
    void Update() override;

private:
    float t_ = 0.0f;
};

}  // namespace zv
