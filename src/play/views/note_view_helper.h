// The shared geometry of the note views: which frame edge a point leans on, how a view is anchored against
// that edge, and the per-frame shapes of the edge-note border, the space note, its hint line and the hold light.
// Plain functions, so that the views only apply what these compute.
#pragma once

#include <array>

#include <glm/vec2.hpp>

namespace zv {

namespace edges {
inline constexpr int kLeft = 0;
inline constexpr int kRight = 1;
inline constexpr int kUp = 2;
inline constexpr int kDown = 3;
}  // namespace edges

struct NoteViewHelper {
    // Degrees of a snake point's cross-section, by edge.
    static constexpr std::array<float, 4> edgeRotations{90.0f, 270.0f, 0.0f, 180.0f};
    // Width of a snake's cross-section, frame units.
    static constexpr float EdgeLeScale = 2.7000027f;

    // The edge whose line is nearest to (x, y) in frame units; a tie goes to the lower edge number.
    [[nodiscard]] static int NearestEdge(float x, float y);

    struct Anchoring {
        glm::vec2 anchorOffset{0.0f};
        glm::vec2 anchor{0.0f};  // normalised, snapped onto the edge
        float rotation = 0.0f;   // degrees about the depth axis
    };
    // Snaps a normalised anchor onto `edge`; `frameScaleX` is the judge frame's local x scale (1 standard, 1.2
    // wide). An edge out of range leaves the anchor as given with no offset and no turn.
    [[nodiscard]] static Anchoring SetAchorR(int edge, float frameScaleX, glm::vec2 normalised);
};

// The border of an edge note (and of a snake head) narrows as it nears the judge line.
struct EdgeBorderShape {
    glm::vec2 scale;  // x and y; z stays the border's own
    float z;          // local depth of the border
};
[[nodiscard]] EdgeBorderShape EdgeBorderAt(float viewDepth, float cameraDepth);

// The layers of a space note in one frame.
struct SkyNoteShape {
    float approach;      // 0 until the approach window, 1 at the note time
    float fade;          // 1 up to the note time, then down to 0 within 1 / (12 * speed) s
    float layer1Alpha;
    float layer2Alpha;
    float layer3Alpha;
};
[[nodiscard]] SkyNoteShape SkyNoteAt(float now, float noteTime, float approachDuration, float hiSpeedMultiplier);

// A space note's hint line in one frame.
struct HintLineShape {
    float sizeFactor;   // initial size at the window's start, 1 at the note time
    float alpha;        // of the line, times its brightness
    float fillerScale;  // of the inner fill, 0 to 0.89
};
[[nodiscard]] HintLineShape HintLineAt(float now, float noteTime, float hintDuration, float initSize,
                                       float brightness);

// Stored preferences in hundredths of a second (and tenths of the note size), over the scroll speed.
[[nodiscard]] float SpaceAlphaHintDuration(int storedHundredths, float hiSpeedMultiplier);
[[nodiscard]] float SkyLineDuration(int storedHundredths, float hiSpeedMultiplier);

}  // namespace zv
