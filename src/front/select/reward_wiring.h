// The end of a play launched from the song list: the reward step runs on the record the play left, queues the
// currencies and the exploration for the result screen, uploads the save, and may send the player into a story.
#pragma once

namespace zv {
class World;
}

namespace zv::front {

// Connects the play controller's end to the reward step unless the run connected it already.
void ConnectRewardStep(World& world);

}  // namespace zv::front
