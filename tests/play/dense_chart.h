// A dense chart for the pictures and frame figures of the play's views: a note every eighth beat at 150 BPM, of
// every kind, with simultaneous pairs and winding snakes, drawn from a fixed seed.
#pragma once

#include <algorithm>
#include <string>

#include <fmt/format.h>

namespace zv::testing {

inline std::string DenseChart(int beats) {
    std::string text = "InitBeat,150,4\n";
    unsigned seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    };
    constexpr int kEighth = 630;
    for (int step = 0; step < beats * 8; ++step) {
        const int tick = step * kEighth;
        if (step % 64 == 10) {  // a snake over two beats
            text += "BeginSnake\n";
            float x = 2.0f + float(next(8)), y = 2.0f + float(next(5));
            for (int k = 0; k <= 4; ++k) {
                text += fmt::format("SQ,{},{},0,{}\n", x, y, tick + k * 2520);
                x = std::clamp(x + float(next(5)) - 2.0f, 1.0f, 11.0f);
                y = std::clamp(y + float(next(3)) - 1.0f, 1.0f, 8.0f);
            }
            text += "EndSnake\n";
            continue;
        }
        switch (next(6)) {
            case 0: text += fmt::format("E,0,3,{},{}\n", 1.5f + float(next(9)), tick); break;
            case 1: text += fmt::format("E,1,{},{},{}\n", next(2), 1.5f + float(next(6)), tick); break;
            case 2: text += fmt::format("S,0,{},{},{}\n", 2.0f + float(next(8)), 2.0f + float(next(5)), tick); break;
            case 3: text += fmt::format("S,1,{},{},{}\n", 2.0f + float(next(8)), 2.0f + float(next(5)), tick); break;
            case 4:  // a simultaneous pair
                text += fmt::format("E,0,0,{},{}\nE,0,1,{},{}\n", 4.5f, tick, 4.5f, tick);
                break;
            default: text += fmt::format("E,0,2,{},{}\n", 1.5f + float(next(9)), tick); break;
        }
    }
    return text;
}

}  // namespace zv::testing
