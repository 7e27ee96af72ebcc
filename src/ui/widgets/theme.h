// The look's tokens: colours, spacing, lines, type sizes and timings that every screen is laid out from, on the
// 2560 x 1440 canvas. Change the look here and every screen follows.
#pragma once

#include "engine/render/color.h"

#include <array>
#include <cstdint>

namespace zv::theme {

// A colour from 0xRRGGBB, usable in constant expressions.
[[nodiscard]] constexpr Color Rgb(uint32_t rgb, float alpha = 1.0f) {
    return Color{float((rgb >> 16) & 0xffu) / 255.0f, float((rgb >> 8) & 0xffu) / 255.0f, float(rgb & 0xffu) / 255.0f,
                 alpha};
}

// Colours.
inline constexpr Color kInk = Rgb(0x070A16);
inline constexpr Color kInkDeep = Rgb(0x04060E);
inline constexpr Color kPanel = Rgb(0x121933);
inline constexpr Color kPanelHigh = Rgb(0x1A2346);  // the lit top of a panel's gradient
inline constexpr Color kLine = Rgb(0x2C3866);
inline constexpr Color kDimText = Rgb(0x8F9BC4);
inline constexpr Color kText = Rgb(0xF4F6FF);
inline constexpr Color kOrange = Rgb(0xFF9731);     // the one main action of a screen
inline constexpr Color kOrangeEnd = Rgb(0xFF5E4D);  // where the main action's gradient ends
inline constexpr Color kPurple = Rgb(0x5F1AF5);     // what is selected
inline constexpr Color kCyan = Rgb(0x15A1C4);
inline constexpr Color kVioletHaze = Rgb(0x3A148F);
inline constexpr Color kTealHaze = Rgb(0x0E5A6E);
inline constexpr Color kGold = Rgb(0xFFE14D);   // top grades
inline constexpr Color kGreen = Rgb(0x7CF05A);  // gains
inline constexpr Color kRed = Rgb(0xFF6B6B);    // losses and warnings

// Each difficulty's own colour, by difficulty number (Detected, Invaded, Massive, Zorvane, Chaotic).
inline constexpr std::array<Color, 5> kDifficulty = {Rgb(0x3FCBFF), Rgb(0xFF6B6B), Rgb(0xEB88FF), Rgb(0xFF9731),
                                                     Rgb(0xB0B0C8)};
// Each judgement's own colour: Decrypted, Received, Lost.
inline constexpr Color kDecrypted = Rgb(0xF4F6FF);
inline constexpr Color kReceived = Rgb(0x7CF05A);
inline constexpr Color kLost = Rgb(0xFF6B6B);
inline constexpr Color kEarly = Rgb(0x3FB8F0);
inline constexpr Color kLate = Rgb(0xFF6B6B);

// Spacing, in steps of 8 canvas units.
inline constexpr float kStep = 8.0f;
inline constexpr float kGapTight = 1 * kStep;
inline constexpr float kGap = 2 * kStep;
inline constexpr float kGapWide = 4 * kStep;
inline constexpr float kInset = 5 * kStep;    // from a panel's edge to its content
inline constexpr float kMargin = 10 * kStep;  // from the screen's edge
// The quick navigation's toggle stands at the left edge, half-way down, over every screen that offers the board;
// those screens start their left column past it.
inline constexpr float kNavToggleInset = 3 * kStep;
inline constexpr float kNavToggleSize = 14 * kStep;
inline constexpr float kNavGutter = kNavToggleInset + kNavToggleSize + 5 * kStep;

// Shape.
inline constexpr float kLineWidth = 3.0f;
inline constexpr float kCut = 3 * kStep;       // the cut corners of panels and buttons
inline constexpr float kCutLarge = 5 * kStep;  // of the big main action
inline constexpr float kGlow = 3 * kStep;      // how far a glow reaches beyond its line
inline constexpr float kTouchTarget = 96.0f;   // nothing pressable is smaller
inline constexpr float kButtonHeight = 16 * kStep;
inline constexpr float kButtonWidth = 44 * kStep;

// Type sizes: nothing is under kTypeSmall.
inline constexpr float kTypeSmall = 28.0f;
inline constexpr float kTypeLabel = 32.0f;
inline constexpr float kTypeBody = 40.0f;
inline constexpr float kTypeTitle = 56.0f;
inline constexpr float kTypeHeading = 72.0f;
inline constexpr float kTypeFigure = 88.0f;
inline constexpr float kTypeHero = 200.0f;
inline constexpr float kCaptionTracking = 0.25f;  // spaced capitals of captions and button texts

// Motion, in seconds.
inline constexpr float kEnter = 0.22f;
inline constexpr float kLeave = 0.15f;

}  // namespace zv::theme
