// Draws the play field from the view resources: the tunnel grid and bar lines, every note, snake and hint line
// that the cullers keep on, the judge frame with its shine, the hold lights, the judgement effects and the
// background cone. One component walks only the active entries and batches into a few draws, allocating nothing
// once the first frame has sized its scratch list.
#pragma once

#include "engine/render/mesh.h"
#include "play/views/judge_line_shine.h"

#include <memory>
#include <vector>

namespace zv {

class ChartViewResources;
class JudgementEffects;
class PFBAnalyzer;
class FieldPainter;
class FieldBackground;
class Texture;
struct EdgeNoteView;
struct SkyNoteView;
struct SnakeView;

class NoteField : public ComponentOf<NoteField, Renderable> {
public:
    ChartViewResources* resources = nullptr;
    const JudgementEffects* effects = nullptr;
    JudgeLineShine shine;
    BackgroundCone::Look cone{false, 70.0f, 0.0f};
    float effectTime = 0.0f;  // the clock of the judgement effects
    const PFBAnalyzer* spectrum = nullptr;  // the two spectrum displays beside the frame, when set
    float floorOffset = 0.0f;               // of the streaming grid floor
    glm::vec2 frameCentre{0.0f, 0.0f};      // where the judge frame's centre stands in the world
    float beatPulse = 0.0f;                 // 1 on each beat, fading before the next: the judge lines breathe
    const FieldBackground* background = nullptr;  // the grid, lights, triangles, dark frames and meters

    void Draw(DrawContext& context) override;

    // How far ahead of the camera the judge line stands.
    static constexpr float kJudgeAhead = 6.0f;

private:
    struct Item {
        float z;
        uint8_t kind;
        uint32_t index;
    };
    void DrawTunnel(FieldPainter& painter, float cameraZ, float farZ) const;
    void DrawBackground(FieldPainter& painter, float judgeZ) const;
    void DrawEdgeNote(FieldPainter& painter, const EdgeNoteView& view) const;
    void DrawSkyNote(FieldPainter& painter, const SkyNoteView& view, float now) const;
    void DrawSnake(FieldPainter& painter, SnakeView& view, float judgeZ);
    void DrawHoldLight(FieldPainter& painter, const SnakeView& view, float now, float judgeZ, bool glowPass) const;

    std::shared_ptr<Texture> glow_;
    std::vector<Item> items_;
};

}  // namespace zv
