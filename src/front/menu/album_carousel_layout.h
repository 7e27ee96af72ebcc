// The album carousel's objects, for the selection scene's carousel group (registered group 6): one page per album
// of the album list, the two page strips, the arrows, the logo strip with its small list, the statistics column
// and the two ways into the track list. The selection scene calls it with the group's node and its panel manager.
#pragma once

namespace zv {

class AlbumSelector;
namespace ui {
class UIManager;
}
namespace kit {
class Node;
}

AlbumSelector& BuildAlbumCarousel(kit::Node group, ui::UIManager* manager);

}  // namespace zv
