// A bit for every type of note, for filters over notes: edge taps and links by edge, space taps and links,
// snake points.
#pragma once

namespace zv {

class NoteEvent;

namespace NoteTypeMask {

inline constexpr int None = 0;
inline constexpr int LeftTap = 1;
inline constexpr int RightTap = 2;
inline constexpr int UpTap = 4;
inline constexpr int DownTap = 8;
inline constexpr int LeftLink = 16;
inline constexpr int RightLink = 32;
inline constexpr int UpLink = 64;
inline constexpr int DownLink = 128;
inline constexpr int SpaceTap = 256;
inline constexpr int SpaceLink = 512;
inline constexpr int SnakeSub = 1024;
inline constexpr int Left = LeftTap | LeftLink;
inline constexpr int Right = RightTap | RightLink;
inline constexpr int Up = UpTap | UpLink;
inline constexpr int Down = DownTap | DownLink;
inline constexpr int HorizontalEdge = Up | Down;
inline constexpr int VerticalEdge = Left | Right;
inline constexpr int Space = SpaceTap | SpaceLink;
inline constexpr int Tap = LeftTap | RightTap | UpTap | DownTap | SpaceTap;
inline constexpr int Link = LeftLink | RightLink | UpLink | DownLink | SpaceLink;
inline constexpr int All = 1023;  // every type but the snake point

// Throws GameSystemException "Unrecognized note event: ..." for a note of no known type, or none.
[[nodiscard]] int FromNoteEvent(const NoteEvent* note);

}  // namespace NoteTypeMask
}  // namespace zv
