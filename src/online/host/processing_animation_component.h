// Drives the busy overlay once a frame from a persistent object. The first one made drives it; a later one
// removes its own object, so a scene that brings its own copy does not run the clock twice.
#pragma once

#include "engine/scene/component.h"

namespace zv {

class ProcessingAnimationController;

class ProcessingAnimationComponent : public Component {
public:
    explicit ProcessingAnimationComponent(ProcessingAnimationController& overlay) : overlay_(&overlay) {}
    void OnEnabled() override;
    void OnDestroyed() override;
    void Update() override;

private:
    ProcessingAnimationController* overlay_;
    bool driving_ = false;
};

}  // namespace zv
