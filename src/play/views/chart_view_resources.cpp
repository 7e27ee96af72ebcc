/*
 * Turns chart events into view records and switches them on and off by draw time or camera depth.
 * Each Place method appends records to a deque, labels their culling entries with a kind and an
 * index, and passes pointers to those entries to Register, which files them in a culler and
 * returns a handle. Dropping the handle retires the entries, and the next Cull removes them from
 * the cullers. The pointers and indices hold because appending to a deque does not move its
 * elements and nothing here erases a record. A frame runs BeginFrame, Cull, then StepSnakes.
 */
#include "play/views/chart_view_resources.h"

#include "content/chart/chart.h"
#include "content/chart/line_components.h"
#include "content/chart/note_event.h"
#include "content/chart/snake_event_group.h"
#include "play/audio/hit_sounds.h"
#include "play/views/field_painter.h"
#include "play/views/note_view_helper.h"

#include <algorithm>
#include <iterator>

namespace zv {
namespace {

constexpr int kLink = 1;
constexpr float kHappinessStep = 0.2f;

SceneObjectCullee Entry(CullWindow window) { return {window.begin, window.end}; }

// Edge and space templates share a look, and any template not named here is drawn as a tap.
NoteLook LookOf(NoteTemplate member) {
    switch (member) {
        case NoteTemplate::Link:
        case NoteTemplate::SpaceLink: return NoteLook::Link;
        case NoteTemplate::TapMulti:
        case NoteTemplate::SpaceTapMulti: return NoteLook::TapMulti;
        default: return NoteLook::Tap;
    }
}

}  // namespace

// The handle a component keeps on its views. It may outlive the resources (a chart dropped after its scene).
class ChartViewResources::Placed final : public PlacedViews {
public:
    // Shares the cell that holds the resources' address, not the resources themselves, so a handle
    // does not keep them alive.
    Placed(std::shared_ptr<ChartViewResources*> owner, std::vector<std::pair<SceneObjectCullee*, bool>> entries)
        : owner_(std::move(owner)), entries_(std::move(entries)) {}
    ~Placed() override {
        ChartViewResources* resources = *owner_;
        // Once the resources are gone the entry pointers dangle, so this test must come before any
        // entry is touched.
        if (resources == nullptr) return;
        for (auto& [entry, byDepth] : entries_) resources->Retire(*entry);
    }
    void SetExtraActive(bool active) override {
        if (*owner_ == nullptr) return;
        for (auto& [entry, byDepth] : entries_) entry->setExtraActive(active);
    }

private:
    std::shared_ptr<ChartViewResources*> owner_;
    std::vector<std::pair<SceneObjectCullee*, bool>> entries_;
};

// The chart is held by reference and must outlive this object. self_ stores this object's address,
// so the object must stay where it was built.
ChartViewResources::ChartViewResources(const Chart& chart, SpecialNoteSwitches switches, int noteColorStyle)
    : chart_(chart),
      switches_(switches),
      palette_(&NotePaletteOf(noteColorStyle)),
      self_(std::make_shared<ChartViewResources*>(this)) {}

// Empties the shared cell before the members are destroyed, which turns the remaining handles into
// no-ops.
ChartViewResources::~ChartViewResources() { *self_ = nullptr; }

float ChartViewResources::HiSpeedMultiplier() const { return chart_.hiSpeedMultiplier; }

SceneObjectCullee ChartViewResources::DepthWindow(float z) const {
    // The zv:: prefix is needed because the member function hides the free one of the same name.
    return Entry(zv::DepthWindow(z, camera.nearPlane, camera.farPlane));
}

SceneObjectCullee ChartViewResources::ShortDepthWindow(float z) const {
    return Entry(zv::ShortDepthWindow(z, camera.farPlane));
}

std::unique_ptr<PlacedViews> ChartViewResources::Register(std::vector<std::pair<SceneObjectCullee*, bool>> entries) {
    for (auto& [entry, byDepth] : entries) {
        // Remembered in the entry so that DropRetired knows which culler to put it back into.
        entry->byDepth = byDepth;
        (byDepth ? cullerZ_ : cullerTime_).Add(*entry);
    }
    // The list is moved only after the loop has used it. An empty list still gives a valid handle,
    // one that has nothing to switch.
    return std::make_unique<Placed>(self_, std::move(entries));
}

void ChartViewResources::Retire(SceneObjectCullee& entry) {
    // Hidden at once; taken out of its culler with all the others at the next cull, in one pass: the end of a
    // play drops every view, and one removal at a time would cost the square of the chart's size.
    entry.retired = true;
    // A retired entry can stay in a culler until the next Cull; with this off, StepSnakes skips
    // it.
    entry.setExtraActive(false);
    entry.SetActive(false);
    retiredPending_ = true;
}

// Refills two new cullers with the entries still in use and swaps them in. The retired records
// stay in their deques, so the indices of the others remain right.
void ChartViewResources::DropRetired() {
    retiredPending_ = false;
    DimensionalCuller<SceneObjectCullee> byTime;
    DimensionalCuller<SceneObjectCullee> byDepth;
    for (DimensionalCuller<SceneObjectCullee>* culler : {&cullerTime_, &cullerZ_})
        for (SceneObjectCullee* entry : *culler)
            if (!entry->retired) (entry->byDepth ? byDepth : byTime).Add(*entry);
    cullerTime_ = std::move(byTime);
    cullerZ_ = std::move(byDepth);
}

NoteStyleSwitches ChartViewResources::StyleSwitches() const {
    return {.allowCVNotes = switches_.AllowCVNotes, .tslNotes = switches_.TSLNotes};
}

const NoteStylePalette& ChartViewResources::PaletteOf(NoteStyleKind style) const {
    switch (style) {
        case NoteStyleKind::SpecialCV: return SpecialCVPalette();
        case NoteStyleKind::TslT: return SpecialTSLPalette(1);
        case NoteStyleKind::TslS: return SpecialTSLPalette(2);
        case NoteStyleKind::TslL: return SpecialTSLPalette(3);
        // Normal leaves the switch for the palette chosen at construction.
        case NoteStyleKind::Normal: break;
    }
    return *palette_;
}

std::unique_ptr<PlacedViews> ChartViewResources::PlaceEdgeNote(const EdgedNoteEvent& note) {
    const bool doubled = chart_.chartCache.CheckDouble(note.pulse);
    const TemplateChoice choice = ChooseEdgeNoteTemplate(note, StyleSwitches());
    EdgeNoteView& view = edgeNotes_.emplace_back();
    // The view keeps a pointer to the note, so the note must outlive it.
    view.note = &note;
    view.look = LookOf(choice.member);
    view.palette = &PaletteOf(choice.style);
    const auto anchoring = NoteViewHelper::SetAchorR(note.edge, frame.scaleX, {note.NormalizedX(), note.NormalizedY()});
    view.anchor = anchoring.anchor;
    view.offset = anchoring.anchorOffset;
    view.rotation = anchoring.rotation;
    view.edge = note.edge;
    view.z = chart_.PulseToZ(note.pulse);
    // Only kind 1 gets the border, and only when CheckDouble holds for its pulse.
    view.border = note.kind == kLink && doubled;
    // This assignment replaces the whole entry, so kind and index must be set after it. The same
    // order holds in the other Place methods.
    view.cull = note.HasFlag(NoteFlags::NoJudge) ? ShortDepthWindow(view.z) : DepthWindow(view.z);
    view.cull.kind = ViewKind::Edge;
    // The record was just appended, so its index is the new size less one.
    view.cull.index = static_cast<uint32_t>(edgeNotes_.size() - 1);
    return Register({{&view.cull, true}});
}

std::unique_ptr<PlacedViews> ChartViewResources::PlaceSkyNote(const SkyNoteEvent& note) {
    const TemplateChoice choice = ChooseSkyNoteTemplate(note, StyleSwitches());
    SkyNoteView& view = skyNotes_.emplace_back();
    view.note = &note;
    view.look = LookOf(choice.member);
    view.palette = &PaletteOf(choice.style);
    view.anchor = {note.NormalizedX(), note.NormalizedY()};
    view.z = chart_.PulseToZ(note.pulse);
    view.t = note.ToTimeFloat();
    view.multiShine = note.kind == kLink && chart_.chartCache.CheckDouble(note.pulse);
    view.cull = note.HasFlag(NoteFlags::NoJudge) ? ShortDepthWindow(view.z) : DepthWindow(view.z);
    view.cull.kind = ViewKind::Sky;
    view.cull.index = static_cast<uint32_t>(skyNotes_.size() - 1);

    HintLineView& hint = hintLines_.emplace_back();
    hint.anchor = view.anchor;
    hint.t = view.t;
    hint.brightness = HintLineBrightness(note);
    // The hint line is culled by time while its note is culled by depth. With hintDuration 1, a
    // note at 12 s shows its line from 11 to 12.
    hint.cull = {view.t - hintDuration, view.t};
    hint.cull.kind = ViewKind::Hint;
    hint.cull.index = static_cast<uint32_t>(hintLines_.size() - 1);
    // One handle covers both entries, so note and hint line are switched and retired together.
    return Register({{&view.cull, true}, {&hint.cull, false}});
}

std::unique_ptr<PlacedViews> ChartViewResources::PlaceSnake(const SnakeEventGroup& snake) {
    const SnakeSubEvent* head = snake.Head();
    // Returns before any record is made, so a snake without a head leaves nothing behind; the
    // caller gets a null handle.
    if (head == nullptr) return nullptr;
    const SnakeLook look = ChooseSnakeLook(snake, StyleSwitches());
    SnakeView& view = snakes_.emplace_back();
    view.snake = &snake;
    view.tapHead = look.head == SnakeHeadView::None;
    view.multiTapHead = look.body == SnakeBodyMaterial::MultiTapHead;
    view.palette = look.body == SnakeBodyMaterial::SpecialCV ? &SpecialCVPalette() : palette_;

    std::vector<std::pair<SceneObjectCullee*, bool>> entries;
    // A tap head gets no head record of its own and is marked only by the flag on the snake's
    // view.
    if (!view.tapHead) {
        EdgeNoteView& headView = snakeHeads_.emplace_back();
        headView.note = head;
        headView.look = NoteLook::SnakeHead;
        headView.palette = look.head == SnakeHeadView::SpecialCV ? &SpecialCVPalette() : palette_;
        headView.edge = NoteViewHelper::NearestEdge(head->X(), head->Y());
        const auto anchoring =
            NoteViewHelper::SetAchorR(headView.edge, frame.scaleX, {head->NormalizedX(), head->NormalizedY()});
        // Unlike an edge note, the head stays at its own position and takes just the offset and
        // rotation from its nearest edge.
        headView.anchor = {head->NormalizedX(), head->NormalizedY()};
        headView.offset = anchoring.anchorOffset;
        headView.rotation = anchoring.rotation;
        headView.z = chart_.PulseToZ(head->pulse);
        headView.border = look.headMultiShine;
        headView.cull = ShortDepthWindow(headView.z);
        headView.cull.kind = ViewKind::SnakeHead;
        headView.cull.index = static_cast<uint32_t>(snakeHeads_.size() - 1);
        entries.emplace_back(&headView.cull, true);
    }

    // Solved once, with the frame as it is now. frame and camera must therefore be set before the
    // chart is placed; later changes do not reach this mesh or its window.
    view.solution = SnakeMeshSolver::Solve(chart_, snake, frame);
    view.mesh.reserve(view.solution.vertices.size());
    // One vertex for each solved vertex, in the same order, so the solution's indices fit the
    // drawn mesh unchanged.
    for (size_t i = 0; i < view.solution.vertices.size(); ++i) {
        // The field's shared texture is opaque at this point; the solution's own uvs stay for a textured body.
        view.mesh.push_back({view.solution.vertices[i], {0.5f, kOpaqueV}, view.solution.normals[i], 0xffffffffu,
                             float(Shading::Lit)});
    }
    view.meshPositions = view.solution.vertices;
    view.meshIndices.assign(view.solution.indices.begin(), view.solution.indices.end());
    float minZ = chart_.PulseToZ(head->pulse);
    float maxZ = minZ;
    // Depth is taken over all points, since the ends need not be the extremes: depths 10, 30, 20
    // must give 10 to 30, or the body could be hidden while its middle is in view.
    for (const SnakeSubEvent* point : snake) {
        const float z = chart_.PulseToZ(point->pulse);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    }
    view.body = Entry(SpanDepthWindow(minZ, maxZ, camera.nearPlane, camera.farPlane));
    view.body.kind = ViewKind::SnakeBody;
    view.body.index = static_cast<uint32_t>(snakes_.size() - 1);
    const SnakeSubEvent* last = *std::prev(snake.end());
    view.light = {head->ToTimeFloat(), last->ToTimeFloat()};
    view.light.kind = ViewKind::SnakeLight;
    // Body and light entries lead to the same SnakeView; the kind tells them apart.
    view.light.index = view.body.index;
    entries.emplace_back(&view.body, true);
    entries.emplace_back(&view.light, false);
    return Register(std::move(entries));
}

std::unique_ptr<PlacedViews> ChartViewResources::PlaceBars(const BarsComponent&) {
    std::vector<std::pair<SceneObjectCullee*, bool>> entries;
    // clipSeconds must be set by now, as it decides how far the bar lines reach.
    for (const int pulse : BarLinePulses(chart_.musicTimeZ, LineMaxTime(clipSeconds))) {
        BarLineView& bar = barLines_.emplace_back();
        bar.z = chart_.PulseToZ(pulse);
        bar.cull = DepthWindow(bar.z);
        bar.cull.kind = ViewKind::Bar;
        bar.cull.index = static_cast<uint32_t>(barLines_.size() - 1);
        // Pointers collected here stay valid while the loop keeps appending to barLines_.
        entries.emplace_back(&bar.cull, true);
    }
    return Register(std::move(entries));
}

std::unique_ptr<PlacedViews> ChartViewResources::PlaceBeatLines(BeatLinesComponent& lines) {
    std::vector<std::pair<SceneObjectCullee*, bool>> entries;
    // No chart gives an empty handle here, not a null one.
    if (lines.chart == nullptr) return Register({});
    MarkBeatLineGrid(*lines.chart, LineMaxTime(clipSeconds));
    for (const auto& [pulse, sign] : lines.chart->chartCache.CornerSigns()) {
        BarLineView& line = barLines_.emplace_back();
        // The pulses come from lines.chart but the depths from chart_, so both must describe the
        // same chart.
        line.z = chart_.PulseToZ(static_cast<int>(pulse));
        // Beat lines share the deque and kind of the bar lines; the type sets them apart from a
        // bar line's -1.
        line.type = sign->type;
        line.cull = DepthWindow(line.z);
        line.cull.kind = ViewKind::Bar;
        line.cull.index = static_cast<uint32_t>(barLines_.size() - 1);
        entries.emplace_back(&line.cull, true);
    }
    return Register(std::move(entries));
}

void ChartViewResources::BeginFrame(float drawTime) {
    currentTime_ = drawTime;
    // Cleared before StepSnakes runs, so the flag lasts only while some held snake raises it again
    // each frame.
    if (hitSounds != nullptr) hitSounds->LongSoundBook = false;
}

void ChartViewResources::Cull(float cameraDepth) {
    // Retired entries go first, so the rebuilt cullers are culled in this same call.
    if (retiredPending_) DropRetired();
    cameraDepth_ = cameraDepth;
    // Uses the time stored by BeginFrame; without that call first, the previous frame's time would
    // be used.
    cullerTime_.Cull(currentTime_);
    cullerZ_.Cull(cameraDepth);
}

void ChartViewResources::StepSnakes(bool songPlaying) {
    // Only snakes in the depth culler's active list are stepped, so one out of view keeps the
    // brightness it had.
    for (const SceneObjectCullee* entry : cullerZ_.ActiveCache()) {
        if (entry->kind != ViewKind::SnakeBody || !entry->extraActive()) continue;
        SnakeView& view = snakes_[entry->index];
        const bool happy = view.snake->happy;
        // Moves by a fixed amount a call, not by elapsed time: 0 to 1 takes five calls at any
        // frame rate.
        view.smoothHappiness = std::clamp(view.smoothHappiness + (happy ? kHappinessStep : -kHappinessStep), 0.0f, 1.0f);
        // The sound also needs the song to be playing, whereas the brightness above moves even
        // when it is paused.
        if (songPlaying && happy && hitSounds != nullptr) hitSounds->LongSoundBook = true;
    }
}

}  // namespace zv
