// The judge lines' beat pulse: while the song plays they flash at every beat of the whole elapsed draw time, at
// the tempo of now, and fade linearly until the next; at any other time they stay dark.
#pragma once

#include "engine/scene/component.h"

namespace zv {

class GameControl;
class NoteField;

class BeatHint final : public ComponentOf<BeatHint> {
public:
    Ref<GameControl> gameControl;
    Ref<NoteField> lines;  // the field whose judge lines pulse

protected:
    void Update() override;
    void LateUpdate() override;

private:
    bool needHide_ = true;
};

}  // namespace zv
