// Small process-wide helpers that scenes hold: extra audio players on demand, quitting shortly after a request
// from anywhere, engine log lines from animation events, and the gameplay monitor.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace zv {

class Image;
class Label;
class Object;
class RectTransform;

namespace audio {
class AudioClip;
class AudioSource;
}  // namespace audio

class AudioManager : public Component {
public:
    struct AudioPlayer {
        std::shared_ptr<audio::AudioSource> audioSource;
        std::function<void(std::shared_ptr<const audio::AudioClip>)> play;
        std::function<void()> pause;
        std::function<void()> destroySelf;
        [[nodiscard]] double time() const;
    };

    [[nodiscard]] static AudioManager* Instance();
    // A new player with an id of its own.
    static void AddPlayer(std::string& uid, AudioPlayer& player);

    std::map<std::string, AudioPlayer> audioPlayers;

protected:
    void OnEnabled() override;
    void OnDestroyed() override;
};

class QuitListener : public Component {
public:
    // Set from anywhere (the publisher SDK on an account switch); the app quits 2.5 s of real time later.
    inline static bool triggerQuit = false;
    // What quitting does; the app connects it to the host.
    inline static std::function<void()> quit;

protected:
    void Update() override;
};

class DebugEngineMessage : public ComponentOf<DebugEngineMessage> {
public:
    void Invoke(const std::string& message);
};

// Shows the hit sounds' per-source safety margins when the device preference asks for it: one item per source,
// its value in milliseconds and a bar that widens and reddens as the margin nears a second.
class DebugMonitor : public Component {
public:
    // One display item: a text and a bar whose width is set through its box.
    struct Item {
        Label* value = nullptr;
        Image* bar = nullptr;
        RectTransform* barRect = nullptr;
    };
    // Makes one item under the monitor's object (scene content).
    using ItemTemplate = std::function<Item(Object& parent, int index)>;

    // The values to show, by source, in seconds; the hit-sound player may fill it.
    inline static std::vector<float>* nativeSourceUntilSafeMs = nullptr;
    [[nodiscard]] static DebugMonitor* instance();

    ItemTemplate itemTemplate;
    std::vector<Item> objs;
    int length = 0;

    // The item's text for a value: value x 1000, rounded half to even.
    [[nodiscard]] static std::string ValueText(float value);

protected:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;
};

}  // namespace zv
