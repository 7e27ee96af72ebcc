// What the files of chart commands share: the error text with the parser's place, the styles of note
// commands, and a maker for every command kind.
#pragma once

#include <memory>
#include <string_view>

#include "content/chart/parsa_zorv_exception.h"

namespace zv {

class Parsa;
class ParsaZorv;

// "Error: CODE what, at line N".
[[nodiscard]] ParsaZorvException CommandFailure(const ParsaZorv& context, std::string_view code, std::string_view what);

// The styles a note command comes in: plain, special CV, fake, or one of the three special TSL kinds.
struct NoteStyle {
    bool specialCV = false;
    int specialTSL = 0;
    bool fake = false;
};

// The command objects, by kind.
[[nodiscard]] std::unique_ptr<Parsa> MakeInitBeat();
[[nodiscard]] std::unique_ptr<Parsa> MakeInitBeatEx();
[[nodiscard]] std::unique_ptr<Parsa> MakeCreateBeatShift();
[[nodiscard]] std::unique_ptr<Parsa> MakeCreateBeatShiftEx();
[[nodiscard]] std::unique_ptr<Parsa> MakeKBeatShift();
[[nodiscard]] std::unique_ptr<Parsa> MakeKBeatShiftEx();
[[nodiscard]] std::unique_ptr<Parsa> MakeActivateBeatShift();
[[nodiscard]] std::unique_ptr<Parsa> MakeOffset();
[[nodiscard]] std::unique_ptr<Parsa> MakeStartAt();
[[nodiscard]] std::unique_ptr<Parsa> MakeSpeedChangeQ();
[[nodiscard]] std::unique_ptr<Parsa> MakeEdgeNote(NoteStyle style);
[[nodiscard]] std::unique_ptr<Parsa> MakeSpaceNote(NoteStyle style);
[[nodiscard]] std::unique_ptr<Parsa> MakeSnakeSubQ(NoteStyle style);
[[nodiscard]] std::unique_ptr<Parsa> MakeBeginSnake();
[[nodiscard]] std::unique_ptr<Parsa> MakeEndSnake();

}  // namespace zv
