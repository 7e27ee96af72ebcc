// A track's cover in a slot: generated art drawn from the track's address at once, and the cover picture over it
// when the content has one. A locked slot shows the locked art instead.
#pragma once

#include <string>

#include "engine/assets/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "ui/widgets/node.h"

namespace zv {
class Image;
}

namespace zv::kit {
class CoverArt;
}

namespace zv::modes {

// The generated look of a track: two colours and a seed from its address.
[[nodiscard]] kit::CoverLook CoverLookOf(const std::string& address);

class TrackCover final : public ComponentOf<TrackCover> {
public:
    Ref<kit::CoverArt> art;
    Ref<Image> picture;
    Ref<Image> lockMark;

    void Show(const std::string& address, bool locked = false);
    [[nodiscard]] const std::string& Address() const { return address_; }

    [[nodiscard]] const char* TypeName() const override { return "TrackCover"; }

protected:
    void Update() override;

private:
    std::string address_;
    SpriteHandle handle_;
    bool locked_ = false;
};

// A cover slot under `parent`.
TrackCover& AddTrackCover(kit::Node parent, std::string name, kit::Anchor anchor, glm::vec2 offset, glm::vec2 size);

}  // namespace zv::modes
