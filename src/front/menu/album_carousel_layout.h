// The album carousel's objects, for the selection scene's carousel group (registered group 6): one page per album
// of the album list, the two page strips, the arrows, the logo strip with its small list, the statistics column
// and the two ways into the track list. The selection scene calls it with the group's node and its panel manager.
#pragma once

#include <vector>

#include "engine/assets/assets.h"
#include "engine/scene/component.h"

namespace zv {

class AlbumSelector;
namespace ui {
class UIManager;
}
namespace kit {
class Node;
}

AlbumSelector& BuildAlbumCarousel(kit::Node group, ui::UIManager* manager);

// Loads every album's logo without holding up a frame and hands each to its album and small-list items as it
// arrives; the loads are released with the carousel.
class AlbumLogos : public Component {
public:
    explicit AlbumLogos(AlbumSelector& selector);
    [[nodiscard]] const char* TypeName() const override { return "AlbumLogos"; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

private:
    AlbumSelector* selector_;
    std::vector<SpriteHandle> handles_;
    int pending_ = 1;
};

}  // namespace zv
