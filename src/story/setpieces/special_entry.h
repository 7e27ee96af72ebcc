// The special tracks' entry scenes: the NWAD letter wheels, and the CV, Zavarozize and observatory videos. Each
// seeds the track's progress, then starts its play with the special-play loader. A video that cannot be loaded or
// played never strands the player: the difficulty choice, or the way back, comes up at once.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "story/setpieces/video_port.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace zv {
class Button;
class Image;
class Label;
class Object;
struct SaveState;
}  // namespace zv

namespace zv::story {

class StoryRoad;

// Starts the play of a special track: the chart of `difficulty`, a loader on a carrier, the life rule of the
// track. The observatory played in chapter four brings its set-piece.
void StartSpecialPlay(World& world, const std::string& address, int difficulty);

class SpecialEntry : public Component {
public:
    SaveState* save = nullptr;
    StoryRoad* road = nullptr;
    VideoPort* video = nullptr;
    // Seeds the progress and starts the play once per visit.
    void EnterGame(int difficulty);
    [[nodiscard]] bool Started() const { return started_; }

    // A video that has shown no picture this long after it was asked for opens the scene's way on, as a failed
    // load does.
    static constexpr float kVideoStartWait = 6.0f;

protected:
    virtual void Seed() = 0;
    [[nodiscard]] virtual bool SyncsOnEnter() const { return true; }
    [[nodiscard]] virtual const char* Address() const = 0;
    // From now on, the time the video takes to show its first picture counts.
    void AwaitVideo() { awaiting_ = 0.0f; }
    // True once, in the frame the video has kept the player waiting past kVideoStartWait.
    [[nodiscard]] bool VideoStalled();
    bool started_ = false;

private:
    std::optional<float> awaiting_;
};

class NWADUnlock final : public ComponentOf<NWADUnlock, SpecialEntry> {
public:
    std::string NWADAddress = "s/nwad";
    std::array<Ref<Label>, 4> texts;
    Ref<Object> finalCanvas, beginCanvas;
    std::function<void(bool closer)> playSound;  // the closer or the farther sound
    Ref<Image> staticOverlay;  // the damaged screen: stronger the farther the word
    std::array<Ref<Object>, 4> wheels;  // shaken by the glitch
    // The damaged-screen look: VHS cut-off, colour displacement, glitch, the sun's turn and light.
    float vhsCutoff = 1, colorDisplace = 0, glitch = 0, sunTurn = -90, sunIntensity = 1;
    std::string guess = "PRAW";

    void Up(int index) { Change(index, +1); }
    void Down(int index) { Change(index, -1); }
    void Change(int index, int delta);
    [[nodiscard]] bool Unlocked() const { return unlocked_; }

    void Start() override;
    void Update() override;

protected:
    void Seed() override;
    [[nodiscard]] const char* Address() const override { return "s/nwad"; }

private:
    bool unlocked_ = false;
};

class CVUnlock final : public ComponentOf<CVUnlock, SpecialEntry> {
public:
    Ref<Object> finalCanvas, backButton;
    Ref<zv::Button> screenButton;
    std::array<Ref<Label>, 3> progresses;

    void Click();
    void Start() override;
    void Update() override;

protected:
    void Seed() override;
    [[nodiscard]] const char* Address() const override { return "s/cyberneticvampire"; }

private:
    bool loadFailed_ = false;
};

// Zavarozize and the observatory: a video, then the difficulty reveal.
class RevealEntry : public SpecialEntry {
public:
    Ref<Object> skipButton, backButton, difficulties;
    void Skip();
    void Back();
    [[nodiscard]] bool Revealed() const { return !lock_; }

protected:
    void Open(bool returning, const char* videoKey, const char* name);
    void WatchVideo();
    void Reveal();
    bool lock_ = true;
};

class AbyUnlock final : public ComponentOf<AbyUnlock, RevealEntry> {
public:
    std::array<Ref<Label>, 3> progresses;
    void Start() override;
    void Update() override { WatchVideo(); }

protected:
    void Seed() override;
    [[nodiscard]] bool SyncsOnEnter() const override { return false; }
    [[nodiscard]] const char* Address() const override { return "s/zavarozize"; }
};

class OBSUnlock final : public ComponentOf<OBSUnlock, RevealEntry> {
public:
    void Start() override;
    void Update() override { WatchVideo(); }

protected:
    void Seed() override;
    [[nodiscard]] const char* Address() const override { return "s/observatory"; }
};

}  // namespace zv::story
