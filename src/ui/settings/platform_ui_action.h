// Scene actions bound to build flavours: the action runs (and can remove its object) only in the flavours it
// names. This build is the China edition for Android.
#pragma once

#include "engine/scene/component.h"

#include <functional>

namespace zv::ui {

enum class EPlatformMatch { Global = 0, GlobalIOS = 1, GlobalAndroid = 2, China = 3, ChinaIOS = 4, ChinaAndroid = 5 };
enum class ActivationTime { Start = 0, Enabled = 1, Created = 2 };

// The flavour this program is built as.
struct BuildFlavour {
    bool china = true;
    bool android = true;
};
[[nodiscard]] BuildFlavour ThisBuild();

class PlatformUIAction : public Component {
public:
    std::function<void()> execution;
    bool destroyMe = false;
    EPlatformMatch platformMatch = EPlatformMatch::China;
    ActivationTime activationTime = ActivationTime::Start;

    // Throws std::out_of_range for a match outside 0 to 5.
    void Trigger();
    [[nodiscard]] static bool Matches(EPlatformMatch match, BuildFlavour build);

    [[nodiscard]] const char* TypeName() const override { return "PlatformUIAction"; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void Start() override;

private:
    void PlatformTrigger();
};

}  // namespace zv::ui
