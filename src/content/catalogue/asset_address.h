// The asset keys of a track, built from its address ("s/wintercube") in this one place so that every screen and
// the play load the same keys. A chart's key also names the chart in best scores and play records.
#pragma once

#include <string>
#include <string_view>

#include "content/catalogue/difficulty.h"

namespace zv::Paddr {

[[nodiscard]] std::string Music(std::string_view address);                          // address + "/music"
[[nodiscard]] std::string Chart(std::string_view address, EDifficulty difficulty);  // address + "/invaded"
[[nodiscard]] std::string Cover(std::string_view address);                          // address + "/cover"
[[nodiscard]] std::string Preview(std::string_view address);                        // address + "/preview"
[[nodiscard]] std::string TrackBackground(std::string_view address);                // "trackBackground/" + address

// The audio key of a chart: its own override when that holds anything but blanks, else its track's music.
[[nodiscard]] std::string SelectedMusic(std::string_view trackAddress, std::string_view overrideMusicAddress);

}  // namespace zv::Paddr
