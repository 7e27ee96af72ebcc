// The difficulties of a track's charts, by number as they are stored.
#pragma once

namespace zv {

enum class EDifficulty { Detected = 0, Invaded = 1, Massive = 2, Zorvane = 3, Chaotic = 4 };

}  // namespace zv
