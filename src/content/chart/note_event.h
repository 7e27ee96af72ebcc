// The notes of a chart: edge notes on the four edges of the 12 by 9 judge frame, space notes inside it, and snake
// points (the path of a held snake). They carry what the judge reads; at play start they ask the chart's view
// port for their views.
#pragma once

#include <memory>

#include "content/chart/chart_view_port.h"
#include "content/chart/p_component.h"

namespace zv {

class Chart;

enum class NoteFlags : int { None = 0, NoJudge = 1 };  // NoJudge: a fake note, drawn and never judged

class NoteEvent : public PComponent {
public:
    [[nodiscard]] virtual float W() const = 0;  // width, read by the chart checks
    [[nodiscard]] virtual float X() const = 0;  // position in field units
    [[nodiscard]] virtual float Y() const = 0;
    [[nodiscard]] float NormalizedX() const { return X() / 12.0f; }
    [[nodiscard]] float NormalizedY() const { return Y() / 9.0f; }

    // Judged notes are hidden: their views are switched off and stay off whatever the cullers do.
    [[nodiscard]] bool Hidden() const { return hidden_; }
    void SetHidden(bool hidden);

    [[nodiscard]] bool highlightForDouble() const;
    [[nodiscard]] double ToTimeDouble() const;
    [[nodiscard]] float ToTimeFloat() const { return static_cast<float>(ToTimeDouble()); }

    [[nodiscard]] bool HasFlag(NoteFlags flag) const { return (static_cast<int>(Flags) & static_cast<int>(flag)) != 0; }
    void AddFlag(NoteFlags flag) { Flags = static_cast<NoteFlags>(static_cast<int>(Flags) | static_cast<int>(flag)); }
    void RemoveFlag(NoteFlags flag) {
        Flags = static_cast<NoteFlags>(static_cast<int>(Flags) & ~static_cast<int>(flag));
    }
    void ToggleFlag(NoteFlags flag) {
        Flags = static_cast<NoteFlags>(static_cast<int>(Flags) ^ static_cast<int>(flag));
    }
    [[nodiscard]] bool ShouldJudge() const { return !HasFlag(NoteFlags::NoJudge); }

    Chart* chart = nullptr;
    int pulse = 0;
    NoteFlags Flags = NoteFlags::None;
    bool specialCV = false;
    int specialTSL = 0;  // 0, or the special kind T 1, S 2, L 3
    ViewSlot views;

protected:
    NoteEvent() = default;

private:
    bool hidden_ = false;
};

class EdgedNoteEvent final : public NoteEvent {
public:
    void PreEnable() override;
    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] std::shared_ptr<PComponent> Clone() const override;

    [[nodiscard]] float W() const override { return 2.85f; }
    [[nodiscard]] float X() const override;  // 0 on the left edge, 12 on the right, else the position
    [[nodiscard]] float Y() const override;  // 9 on the up edge, 0 on the down edge, else the position

    int kind = 0;           // TAP or LINK
    float position = 0.0f;  // along its edge: y on the left and right edges, x on the up and down edges
    int edge = 0;           // LEFT, RIGHT, UP, DOWN
};

class SkyNoteEvent : public NoteEvent {
public:
    void PreEnable() override;
    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] std::shared_ptr<PComponent> Clone() const override;

    [[nodiscard]] float W() const override { return 2.4f; }
    [[nodiscard]] float X() const override { return x; }
    [[nodiscard]] float Y() const override { return y; }

    int kind = 0;  // TAP or LINK; SNAKEDELTA for a snake point
    float x = 0.0f;
    float y = 0.0f;
};

// A point of a snake. It reaches the chart only through its snake, so its own steps do nothing.
class SnakeSubEvent final : public SkyNoteEvent {
public:
    SnakeSubEvent();
    void PreEnable() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    [[nodiscard]] std::shared_ptr<PComponent> Clone() const override;

    [[nodiscard]] float W() const override { return 1.2727922f; }
};

}  // namespace zv
