// `zorvane-drive bench`: the play's speed figures, measured in the real play scene on the headless host, printed
// as one JSON object.
#pragma once

namespace zv {

int RunBench();

}  // namespace zv
