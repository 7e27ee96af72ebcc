// libFuzzer entry for the chart parser: any bytes end in a chart or a GameSystemException, and a parsed chart
// answers what a play asks of it. Built with clang's -fsanitize=fuzzer (see tests/fuzz/CMakeLists.txt).
#include "base/game_exception.h"
#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/parsa_zorv.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::ParsaZorv parser;
    try {
        parser.Execute(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const zv::GameSystemException&) {
        return 0;
    }
    const zv::Chart& chart = *parser.chart;
    for (const zv::NoteEvent* note : chart.noteEvents) {
        static_cast<void>(chart.PulseToZ(note->pulse));
        static_cast<void>(chart.chartCache.CheckDouble(note->pulse));
    }
    static_cast<void>(chart.musicTimeZ.TryTimeToPulse(1e9));
    return 0;
}
