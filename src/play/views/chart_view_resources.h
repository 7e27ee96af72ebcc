// The play scene's one holder of what the chart's views need: the frame, the camera's reach, the note styles and
// special switches, and the two cullers (by draw time and by camera depth). It is the chart's view port: each
// component places its views here once at play start; each frame only the cullers switch them, and the note
// field draws what is on. Views are plain records in stable storage, so a culled view costs nothing.
#pragma once

#include "content/chart/chart_view_port.h"
#include "content/chart/note_view_rules.h"
#include "engine/render/vertex.h"
#include "core/util/dimensional_culler.h"
#include "play/views/frame_geometry.h"
#include "play/views/note_palette.h"
#include "play/views/scene_object_cullee.h"
#include "play/views/snake_mesh_solver.h"
#include "play/views/special_note_switches.h"

#include <deque>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace zv {

class Chart;
class NoteEvent;
class SEPlayer;

struct CameraLimits {
    float nearPlane = 0.3f;
    float farPlane = 90.0f;
};

// An edge note or a snake head: anchored on its edge, turned to lie along it.
struct EdgeNoteView {
    const NoteEvent* note = nullptr;
    SceneObjectCullee cull;
    glm::vec2 anchor{0.0f};
    glm::vec2 offset{0.0f};
    float rotation = 0.0f;  // degrees
    float z = 0.0f;
    int edge = 0;
    NoteLook look = NoteLook::Tap;
    const NoteStylePalette* palette = nullptr;
    bool border = false;  // the double edge of a simultaneous link
};

struct SkyNoteView {
    const NoteEvent* note = nullptr;
    SceneObjectCullee cull;
    glm::vec2 anchor{0.0f};
    float z = 0.0f;
    float t = 0.0f;
    NoteLook look = NoteLook::Tap;
    const NoteStylePalette* palette = nullptr;
    bool multiShine = false;
};

struct HintLineView {
    SceneObjectCullee cull;  // by time
    glm::vec2 anchor{0.0f};
    float t = 0.0f;
    float brightness = 1.0f;
};

struct SnakeView {
    const SnakeEventGroup* snake = nullptr;
    SceneObjectCullee body;
    SceneObjectCullee light;  // by time
    SnakeMeshSolver::Solution solution;
    // The solution as the field draws it: only the colours change from frame to frame.
    std::vector<Vertex> mesh;
    std::vector<uint32_t> meshIndices;
    std::vector<glm::vec3> meshPositions;  // where the solution put each vertex
    const NoteStylePalette* palette = nullptr;
    bool tapHead = false;
    bool multiTapHead = false;
    float smoothHappiness = 0.0f;
};

struct BarLineView {
    SceneObjectCullee cull;
    float z = 0.0f;
    int type = -1;  // a beat line's type, or -1 for a bar line
};

class ChartViewResources final : public ChartViewPort {
public:
    ChartViewResources(const Chart& chart, SpecialNoteSwitches switches, int noteColorStyle);
    ~ChartViewResources() override;

    // --- set by the play before the chart is started ---
    FrameGeometry frame;
    CameraLimits camera;
    float GlobalNoteSizeEdge = 1.2f;
    float GlobalNoteSizeSpace = 1.1f;
    float hintDuration = 1.0f;         // seconds a space note's hint line shows ahead of it
    float hintInitSize = 1.4f;         // the hint line's size when it appears, in note sizes
    float spaceAlphaDuration = 1.43f;  // seconds of a space note's approach shading
    double clipSeconds = 0.0;   // length of the song, for the bar lines; 0 when there is no clip
    SEPlayer* hitSounds = nullptr;

    // --- the view port ---
    [[nodiscard]] std::unique_ptr<PlacedViews> PlaceEdgeNote(const EdgedNoteEvent& note) override;
    [[nodiscard]] std::unique_ptr<PlacedViews> PlaceSkyNote(const SkyNoteEvent& note) override;
    [[nodiscard]] std::unique_ptr<PlacedViews> PlaceSnake(const SnakeEventGroup& snake) override;
    [[nodiscard]] std::unique_ptr<PlacedViews> PlaceBars(const BarsComponent& bars) override;
    [[nodiscard]] std::unique_ptr<PlacedViews> PlaceBeatLines(BeatLinesComponent& lines) override;

    // Every frame: the draw time, then (late) both cullers. The hold-sound flag is cleared here and raised again
    // by every held snake that is shown.
    void BeginFrame(float drawTime);
    void Cull(float cameraDepth);
    // Snake brightness: five frames from dark to bright. Raises the hold sound while a shown snake is held.
    void StepSnakes(bool songPlaying);

    [[nodiscard]] float CurrentTime() const { return currentTime_; }
    [[nodiscard]] float CameraDepth() const { return cameraDepth_; }
    [[nodiscard]] float HiSpeedMultiplier() const;
    [[nodiscard]] const SpecialNoteSwitches& Switches() const { return switches_; }
    [[nodiscard]] const NoteStylePalette& Palette() const { return *palette_; }

    [[nodiscard]] DimensionalCuller<SceneObjectCullee>& CullerTime() { return cullerTime_; }
    [[nodiscard]] DimensionalCuller<SceneObjectCullee>& CullerZ() { return cullerZ_; }

    // The views the note field draws; only those whose entries are on are visited through the cullers.
    [[nodiscard]] const std::deque<EdgeNoteView>& EdgeNotes() const { return edgeNotes_; }
    [[nodiscard]] const std::deque<SkyNoteView>& SkyNotes() const { return skyNotes_; }
    [[nodiscard]] const std::deque<HintLineView>& HintLines() const { return hintLines_; }
    [[nodiscard]] std::deque<SnakeView>& Snakes() { return snakes_; }
    [[nodiscard]] const std::deque<BarLineView>& BarLines() const { return barLines_; }
    [[nodiscard]] const std::deque<EdgeNoteView>& SnakeHeads() const { return snakeHeads_; }

    // Depth windows of a view at depth z (camera depth units).
    [[nodiscard]] SceneObjectCullee DepthWindow(float z) const;
    [[nodiscard]] SceneObjectCullee ShortDepthWindow(float z) const;  // fake notes and snake heads

private:
    class Placed;
    std::unique_ptr<PlacedViews> Register(std::vector<std::pair<SceneObjectCullee*, bool>> entries);  // (entry, by depth)
    void Retire(SceneObjectCullee& entry);
    void DropRetired();
    [[nodiscard]] NoteStyleSwitches StyleSwitches() const;
    [[nodiscard]] const NoteStylePalette& PaletteOf(NoteStyleKind style) const;

    const Chart& chart_;
    SpecialNoteSwitches switches_;
    const NoteStylePalette* palette_;
    std::shared_ptr<ChartViewResources*> self_;  // cleared on destruction, so late handles do nothing
    float currentTime_ = 0.0f;
    float cameraDepth_ = 0.0f;
    DimensionalCuller<SceneObjectCullee> cullerTime_;
    DimensionalCuller<SceneObjectCullee> cullerZ_;
    std::deque<EdgeNoteView> edgeNotes_;
    std::deque<EdgeNoteView> snakeHeads_;
    std::deque<SkyNoteView> skyNotes_;
    std::deque<HintLineView> hintLines_;
    std::deque<SnakeView> snakes_;
    std::deque<BarLineView> barLines_;
    bool retiredPending_ = false;
};

}  // namespace zv
