/*
 * Runs a scene action at the lifecycle moment its component names, provided the build flavour
 * fits: the three hooks lead to Trigger, which tests the flavour before acting.
 */
#include "ui/settings/platform_ui_action.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <stdexcept>
#include <string>

namespace zv::ui {

BuildFlavour ThisBuild() { return {}; }

bool PlatformUIAction::Matches(EPlatformMatch match, BuildFlavour build) {
    const int value = int(match);
    if (value < 0 || value > 5) throw std::out_of_range("platformMatch got unknown value:" + std::to_string(value));
    // Two ranges of three share one layout: 0 to 2 global, 3 to 5 China, and the remainder picks
    // the platform. ChinaAndroid is 5, so 5 % 3 gives 2 and needs Android.
    const bool chinaMatch = value >= 3;
    if (chinaMatch != build.china) return false;
    switch (value % 3) {
        case 0: return true;            // the edition on any platform
        case 1: return !build.android;  // iOS
        default: return build.android;
    }
}

void PlatformUIAction::Trigger() {
    if (Matches(platformMatch, ThisBuild())) PlatformTrigger();
}

void PlatformUIAction::PlatformTrigger() {
    if (execution) execution();
    if (destroyMe) GetWorld().Destroy(GetObject());
}

void PlatformUIAction::OnCreated() {
    if (activationTime == ActivationTime::Created) Trigger();
}
void PlatformUIAction::OnEnabled() {
    if (activationTime == ActivationTime::Enabled) Trigger();
}
void PlatformUIAction::Start() {
    if (activationTime == ActivationTime::Start) Trigger();
}

}  // namespace zv::ui
