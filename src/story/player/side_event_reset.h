// Clears the side event's progress, in the cross-scene state and in the save, so that it starts from its first round.
#pragma once

namespace zv {
class GlobalStaticInfo;
struct SaveState;
}  // namespace zv

namespace zv::story {

void ResetShikaData(GlobalStaticInfo& state, SaveState& save);

}  // namespace zv::story
