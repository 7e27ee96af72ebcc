// The hand-over from whichever scene launches a play: the parsed chart and the song's clip, left in two
// class-wide slots before the play scene opens. In the play scene the component moves them into the controller
// and the song's voice, sets the scroll speed and fills the title card.
#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

#include <memory>

namespace zv {

class Chart;
class GameControl;
class SongClock;
class Label;

class Messenger final : public Component {
public:
    // Set by the launcher; never cleared, each launch overwrites it.
    inline static std::shared_ptr<Chart> ChartHandle;
    // Set by the launcher once the clip loaded; released when the play scene goes.
    inline static audio::ClipPtr AudioHandle;

    Ref<GameControl> gameControl;
    Ref<SongClock> audioSource;
    Ref<Label> titleText;
    Ref<Label> difficultyText;
    Ref<Label> levelText;
    std::string title;       // the selected track's title, given by the launcher's catalogue
    std::string levelString;

    [[nodiscard]] const char* TypeName() const override { return "Messenger"; }

protected:
    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;

private:
    audio::ClipPtr taken_;  // the song this play took; a newer launch's is not ours to release
};

}  // namespace zv
