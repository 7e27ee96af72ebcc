// Where a note can be touched and when it is due: the judge rectangle of a note in the 12 by 9 judge frame, a
// touch's closeness to its centre, and the note's time.
#pragma once
#include <glm/vec2.hpp>

namespace zv {

class NoteEvent;

struct JudgeRect {
    float xMin = 0.0f;
    float yMin = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class IJudgePositioning {
public:
    virtual ~IJudgePositioning() = default;
    [[nodiscard]] virtual bool Contains(glm::vec2 normalizedPosition) const = 0;
    [[nodiscard]] virtual float Weight(glm::vec2 normalizedPosition) const = 0;
};

class NotePositioner final : public IJudgePositioning {
public:
    explicit NotePositioner(const NoteEvent& note);
    [[nodiscard]] bool ShouldIgnore() const;
    // Closed at the low edges, open at the high ones.
    [[nodiscard]] bool Contains(glm::vec2 normalizedPosition) const override;
    // 1 at the note's centre, 0 six units away, negative beyond.
    [[nodiscard]] float Weight(glm::vec2 normalizedPosition) const override;
    // Edge notes 7.125 wide, space notes 5.415; GameSystemException for any other kind.
    [[nodiscard]] static JudgeRect JR(const NoteEvent& note);
    [[nodiscard]] const NoteEvent& Note() const { return *note_; }

private:
    const NoteEvent* note_;
    JudgeRect rect_;
};

class INoteTimeProvider {
public:
    virtual ~INoteTimeProvider() = default;
    [[nodiscard]] virtual float NoteTime() const = 0;
};

class NoteTimeProvider final : public INoteTimeProvider {
public:
    explicit NoteTimeProvider(const NoteEvent& note);
    [[nodiscard]] float NoteTime() const override { return time_; }

private:
    float time_;  // the note's time is fixed for a play, so it is read once
};

}  // namespace zv
