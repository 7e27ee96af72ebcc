// The art of the scene-transition cover by how the last play ended: when the cover starts it loads the requested
// version's art set, paints its images and light layer with it, tells the running transition whether to end in a
// blackout and how long to wait, and resets the request to the normal version. While the cover lives it also keeps
// the game's time scale from staying stopped.
#pragma once

#include "core/handover/screen_handover.h"
#include "engine/assets/assets.h"
#include "engine/render/color.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace zv {
class Image;
}

namespace zv::ui {

class TransitionVersioning : public Component {
public:
    using V = handover::TransitionVersion;
    static constexpr double kTimeScaleGuard = 2.0;  // real seconds between checks of a stopped time scale

    struct VersionSpec {
        V version = V::Normal;
        Color lightColor = kWhite;
        bool blackOut = false;
        float extraWaitTime = 0.0f;
    };

    // The version the next cover shows; the play sets it, the cover resets it after loading.
    static V& version() { return handover::TransitionVersioning::version; }
    // Addresses without art of their own, and the set they borrow from.
    static const std::unordered_map<std::string, std::string>& EmptyAssetricAlias();
    [[nodiscard]] static std::string _getAssetricPath(const std::string& address);
    [[nodiscard]] static std::string VersionName(V version);
    // The seven addresses of a version, in the order bg, bgover, maskleft, maskright, label, chip, lazer.
    [[nodiscard]] static std::vector<std::string> ArtAddresses(V version);

    std::vector<VersionSpec> versionSpecs;
    Ref<Image> bg, bgOver, maskLeft, maskRight, lazerLeft, lazerRight, label, chip, lightAdd;

    [[nodiscard]] const std::vector<SpriteHandle>& Handles() const { return handles_; }
    [[nodiscard]] const char* TypeName() const override { return "TransitionVersioning"; }

protected:
    void Start() override;
    void OnDestroyed() override;

private:
    Routine Run();
    std::vector<SpriteHandle> handles_;
    bool dead_ = false;
};

}  // namespace zv::ui
