// Developer scenes over content and transport: where a track's preview would load from and whether its music
// loads (TestCorrupt), a download aborted when its bytes stop coming (TestTimeout), a timeline's audio switch, the
// outside testers' watermark overlay, and the spectrum transform's timing.
#pragma once

#include "engine/net/http_client.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zv {

class Label;
class Scene;
namespace audio {
class AudioSource;
}
namespace ui {
class IDft;
}

class TestCorrupt : public Component {
public:
    static constexpr const char* kTrack = "s/zavarozize";

    // One place an asset could be loaded from.
    struct Location {
        std::string primaryKey;
        std::string internalId;  // the pack and the offset in it
        std::string providerId;  // which catalogue holds it
        std::string mediaType;
    };
    // The places of a key in the installed content and in the downloaded catalogue.
    [[nodiscard]] std::vector<Location> Locate(const std::string& key) const;
    // The loader that would read a location as a generic object, and as an audio clip.
    [[nodiscard]] static std::string ObjectProvider(const Location& location);
    [[nodiscard]] static std::string ClipProvider(const Location& location);
    // Logs the "R:", "O:", "A:" and "I:" lines of the key's locations.
    void Report(const std::string& key) const;
    Routine TestCorruptDataPack();

protected:
    void Start() override;

private:
    Routine Run();
};

class TestTimeout : public Component {
public:
    static constexpr double kTimeoutSeconds = 30.0;
    static constexpr double kInactivityLimit = 0.05;  // seconds without a new byte before the abort

    std::string url;
    net::HttpClient* http = nullptr;  // the app's when not given
    bool aborted = false;
    bool finished = false;
    std::optional<net::HttpResult> result;

protected:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

private:
    void Finish(net::HttpResult outcome);

    net::HttpOwner owner_;  // drops the reply once the scene is gone
    std::optional<net::RequestId> request_;
    std::int64_t seenBytes_ = 0;
    double lastGrowth_ = 0.0;
};

class TestSceneTimeLineController : public Component {
public:
    std::shared_ptr<audio::AudioSource> audioSource;
    bool play = false;
    void SetAudioPlay(bool value);
};

class ExternalTestCtr : public Component {
public:
    Object* container = nullptr;
    std::vector<Label*> infoTexts;
    std::vector<Label*> currentTimeTexts;

    void FindChild();
    void OnSceneLoaded();

protected:
    void Start() override;
};

namespace Test {
// A 512 x 1 single-channel float image.
struct SpectrumImage {
    int width = 512;
    int height = 1;
    std::vector<float> pixels;
    double microsecondsPerRun = 0.0;
};
// Runs the transform once to warm up, then 32 times timed; logs the mean and returns the spectrum.
SpectrumImage Benchmark(ui::IDft& dft, std::span<const float> input);
}  // namespace Test

void BuildTestCorrupt(Scene& scene);
void BuildTestTimeout(Scene& scene);
void BuildTestSceneTimeLine(Scene& scene);
void BuildExternalTestOverlay(Scene& scene);
void BuildTestBenchmark(Scene& scene);

}  // namespace zv
