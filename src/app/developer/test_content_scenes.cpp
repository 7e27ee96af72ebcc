/*
 * Holds developer test components and the builders that put each on a sheet: content lookup and
 * loading, a stalled download, an audio switch, a testers' watermark and a transform benchmark.
 * The builders configure a component first, and its Start or a button then begins the work.
 * Content and download results go to the developer log, while the benchmark runs inside its
 * builder and draws its result at once. Services are looked up when needed, and the component
 * tests carry on or stop early when one is missing.
 */
#include "app/developer/test_content_scenes.h"

#include "app/app_services.h"
#include "app/developer/developer_log.h"
#include "app/developer/developer_scene_kit.h"
#include "app/developer/developer_services.h"
#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "core/handover/global_static_info.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "online/client/online_client.h"
#include "online/packs/post_download_secure_assetry.h"
#include "ui/common/spectrum.h"
#include "ui/widgets/node.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numbers>

namespace zv {
namespace {

using namespace kit;

// Finishes at once. It gives the catalogue's failure handler a routine to return when there is
// nothing to wait for.
Routine Nothing() { co_return; }

std::string Describe(const TestCorrupt::Location& location) {
    return fmt::format("{} {} {}", location.primaryKey, location.internalId, location.providerId);
}

}  // namespace

// --- TestCorrupt --------------------------------------------------------------------------------------------------

std::vector<TestCorrupt::Location> TestCorrupt::Locate(const std::string& key) const {
    // Installed content is searched before downloaded content, so the first location is the
    // installed one whenever both catalogues know the key. A source that isn't available is
    // skipped, and an unknown key gives an empty list.
    std::vector<Location> found;
    auto add = [&](const Catalog& catalog, const char* provider) {
        if (const CatalogEntry* entry = catalog.Find(key)) {
            // The internal id joins pack and offset, so an entry at offset 4096 of pack "a" reads
            // "a#4096".
            found.push_back({key, fmt::format("{}#{}", entry->pack, entry->offset), provider, entry->type});
        }
    };
    if (auto* assets = const_cast<World&>(GetWorld()).TryService<Assets>()) add(assets->GetCatalog(), "InstalledPacks");
    if (DeveloperServices* services = DeveloperServices::Instance()) {
        // Each link may be absent: the client, its pack downloader, or a catalogue that hasn't
        // been loaded yet.
        if (OnlineClient* client = services->Client(); client && client->packs && client->packs->LoadedCatalog()) {
            add(*client->packs->LoadedCatalog(), "DownloadedPacks");
        }
    }
    return found;
}

std::string TestCorrupt::ObjectProvider(const Location&) { return "BytesProvider"; }

// Decides by media type alone: "audio/ogg" gives ClipProvider, anything else falls back to
// BytesProvider.
std::string TestCorrupt::ClipProvider(const Location& location) {
    return location.mediaType.starts_with("audio/") ? "ClipProvider" : "BytesProvider";
}

// The count is written even when it is 0, and the remaining lines then stay out because there is
// no first location to describe.
void TestCorrupt::Report(const std::string& key) const {
    const std::vector<Location> locations = Locate(key);
    DeveloperLog::Write("R:{}", locations.size());
    if (locations.empty()) return;
    DeveloperLog::Write("O:{}", ObjectProvider(locations.front()));
    DeveloperLog::Write("A:{}", ClipProvider(locations.front()));
    DeveloperLog::Write("I:{}", Describe(locations.front()));
}

void TestCorrupt::Start() { StartRoutine(Run()); }

// Signs in, loads the downloaded catalogue, reports where the key was found, then tries a real
// load. The order matters, as Locate sees downloaded packs only once their catalogue is in. The
// report is about the track's preview, whereas the load that follows uses its music.
Routine TestCorrupt::Run() {
    const std::string key = Paddr::Preview(kTrack);
    DeveloperServices* services = DeveloperServices::Ensure(GetWorld());
    OnlineClient* client = services ? services->Client() : nullptr;
    bool signedIn = false;
    // The result comes back through the pointer, and signedIn stays false if there is no client.
    if (client) co_await services->SignIn(&signedIn);
    if (client && client->packs && signedIn) {
        bool done = false;
        // Both callbacks write to a local of this routine, which therefore waits below until one
        // of them has run. A failure sets done as well; otherwise the wait would never end and the
        // report would never appear.
        RoutineHandle loading = client->packs->LoadCatalog(
            [&done] { done = true; },
            [&done](std::string message) {
                DeveloperLog::Write("catalogue: {}", message);
                done = true;
                return Nothing();
            },
            {});
        co_await Until([&done] { return done; });
    } else {
        DeveloperLog::Line("no content-pack downloader: the installed content only");
    }
    Report(key);
    co_await TestCorruptDataPack();
}

// Can run on its own, which is how the sheet's button repeats the load without a new sign-in or
// report. Without an asset service it ends silently.
Routine TestCorrupt::TestCorruptDataPack() {
    Assets* assets = GetWorld().TryService<Assets>();
    if (!assets) co_return;
    ClipHandle music = assets->LoadClip(Paddr::Music(kTrack));
    co_await music;
    if (music.Ready()) {
        DeveloperLog::Line("Succeed!");
    } else {
        DeveloperLog::Line("Not successful with status Failed");
        DeveloperLog::Write("Error: {}", music.Error());
        DeveloperLog::Line("Result: (null)");
    }
    // Comes after both branches, since the failed one still reads the error from the handle.
    music.Release();
}

// --- TestTimeout --------------------------------------------------------------------------------------------------

void TestTimeout::Start() {
    // A client set beforehand is kept; the world's service is only the fallback.
    if (!http) {
        if (auto* client = GetWorld().TryService<net::HttpClient>()) http = client;
    }
    if (!http || url.empty()) {
        DeveloperLog::Line("no HTTP client or no address");
        // Marks the test as over, so Update has nothing to watch.
        finished = true;
        return;
    }
    net::HttpRequest request{.method = "GET", .url = url, .timeoutSeconds = kTimeoutSeconds};
    // The silence is measured from here, so a server that never sends a first byte is caught too.
    lastGrowth_ = GetWorld().RealSeconds();
    request_ = http->Send(std::move(request), [this](net::HttpResult outcome) { Finish(std::move(outcome)); },
                          owner_.Token());
}

// Watches for inactivity, separately from the request's own timeout. Each growth in the byte count
// restarts the clock, so a slow but steady download isn't cut off here.
void TestTimeout::Update() {
    if (!request_ || finished) return;
    const double now = GetWorld().RealSeconds();
    const std::int64_t bytes = http->BytesReceived(*request_);
    if (bytes > seenBytes_) {
        seenBytes_ = bytes;
        lastGrowth_ = now;
        return;
    }
    // Exactly at the limit the request still goes on; only a longer silence cuts it.
    if (now - lastGrowth_ <= kInactivityLimit) return;
    http->Cancel(*request_);
    aborted = true;
    // Builds the outcome by hand so that an abort goes through the same reporting as a reply. With
    // the limit passed, a last byte at 12.0 s and a clock of 17.5 s, the message says 5500 ms.
    net::HttpResult cut;
    cut.outcome = net::HttpOutcome::Cancelled;
    cut.bytesReceived = seenBytes_;
    cut.error = fmt::format("aborted after {:.0f} ms without a byte", (now - lastGrowth_) * 1000.0);
    Finish(std::move(cut));
}

void TestTimeout::Finish(net::HttpResult outcome) {
    // Both the client's callback and the inactivity check end up here; the first one counts and a
    // later one is dropped.
    if (finished) return;
    request_.reset();
    finished = true;
    static constexpr const char* kOutcomes[] = {"Response", "Failed", "TimedOut", "Aborted"};
    // The names are picked by the enum's integer value, so the list has to follow the order of
    // HttpOutcome and grow with it.
    DeveloperLog::Write("Result: {}", kOutcomes[int(outcome.outcome)]);
    DeveloperLog::Write("Error: {}", outcome.error);
    DeveloperLog::Write("Body: {}", outcome.body);
    // Moved last, because the log lines above still read the outcome's fields.
    result = std::move(outcome);
}

// The completion callback holds a pointer to this component, so a request still open is cancelled
// before the component goes.
void TestTimeout::OnDestroyed() {
    if (request_ && http) http->Cancel(*request_);
    request_.reset();
}

// --- TestSceneTimeLineController ----------------------------------------------------------------------------------

void TestSceneTimeLineController::SetAudioPlay(bool value) {
    play = value;
    // Switches by volume and leaves the source running, so turning it on again doesn't restart the
    // clip. Without a source only the flag changes.
    if (audioSource) audioSource->SetVolume(value ? 1.0f : 0.0f);
}

// --- ExternalTestCtr ----------------------------------------------------------------------------------------------

void ExternalTestCtr::Start() { GetWorld().Destroy(GetObject()); }

// Sorts the container's labels by parts of their object names, so renaming a label can drop it
// from the watermark. The lists are rebuilt on each call and stay empty without a container.
void ExternalTestCtr::FindChild() {
    infoTexts.clear();
    currentTimeTexts.clear();
    if (!container) return;
    for (Label* label : container->GetComponentsInChildren<Label>(true)) {
        const std::string& name = label->GetObject().Name();
        if (name.find("Info") != std::string::npos) infoTexts.push_back(label);
        if (name.find("CurrentTime") != std::string::npos) currentTimeTexts.push_back(label);
    }
}

// Needs the lists from FindChild. An empty mark blanks the time as well as the info text;
// otherwise the time is written once, to the minute, and doesn't tick on.
void ExternalTestCtr::OnSceneLoaded() {
    const std::string& mark = GlobalStaticInfo::mark;
    std::string now;
    if (!mark.empty()) {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        now = fmt::format("{:%Y-%m-%d %H:%M}", local);
    }
    for (Label* label : infoTexts) label->SetText(mark);
    for (Label* label : currentTimeTexts) label->SetText(now);
}

// --- Benchmark ----------------------------------------------------------------------------------------------------

namespace Test {

SpectrumImage Benchmark(ui::IDft& dft, std::span<const float> input) {
    constexpr int kRuns = 32;
    // One run outside the measurement, so that first-use costs don't count towards the average.
    dft.Transform(input);
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) dft.Transform(input);
    const auto ticks = (std::chrono::steady_clock::now() - begin).count();
    using Period = std::chrono::steady_clock::period;
    // Clock ticks per second. On a nanosecond clock, 3,200,000 ticks over 32 runs come to 3200 us
    // in total, or 100 us per run.
    const double frequency = double(Period::den) / double(Period::num);
    SpectrumImage image;
    image.microsecondsPerRun = double(ticks) * 1'000'000.0 / frequency / kRuns;
    log::Info("{:.2f} us per transform", image.microsecondsPerRun);
    const std::span<const float> spectrum = dft.Spectrum();
    // The image keeps its full size whatever the transform returns: a shorter spectrum leaves
    // zeros at the end, a longer one is cut.
    image.pixels.assign(std::size_t(image.width * image.height), 0.0f);
    std::copy_n(spectrum.begin(), std::min(spectrum.size(), image.pixels.size()), image.pixels.begin());
    return image;
}

}  // namespace Test

// --- Scenes -------------------------------------------------------------------------------------------------------

void BuildTestCorrupt(Scene& scene) {
    developer::Sheet sheet = developer::BeginSheet(scene, "TestCorrupt");
    auto& test = sheet.canvas->AddComponent<TestCorrupt>();
    sheet.Buttons()
        .Add("Again", kit::Button{.raw = "Load the music again", .size = {800, 120}})
        .OnClick(test.Watch(), [&test] { test.StartRoutine(test.TestCorruptDataPack()); });
}

void BuildTestTimeout(Scene& scene) {
    developer::Sheet sheet = developer::BeginSheet(scene, "TestTimeout");
    auto& test = sheet.canvas->AddComponent<TestTimeout>();
    std::string url = "http://127.0.0.1:8095/stall";
    // The built-in address doubles as the default for the setting, and it also stands when there
    // are no app services.
    if (auto* app = scene.GetWorld().TryService<AppServices>()) url = app->settings.GetString("testTimeoutUrl", url);
    test.url = url;
    sheet.Root().Add("Address", kit::Text{.raw = url, .anchor = Anchor::TopLeft, .offset = {80, -220},
                                          .size = {1100, 64}, .type = theme::kTypeBody, .color = theme::kCyan});
}

void BuildTestSceneTimeLine(Scene& scene) {
    developer::Sheet sheet = developer::BeginSheet(scene, "TestSceneTimeLineController");
    auto& controller = sheet.canvas->AddComponent<TestSceneTimeLineController>();
    if (auto* audio = scene.GetWorld().TryService<AudioService>()) {
        // A quiet two-second tone, looped, so the switch can be heard.
        std::vector<float> samples(std::size_t(audio::kSampleRate) * 2 * audio::kChannels);
        // Samples are interleaved. The integer division gives every channel of a frame the same
        // time, and 440 Hz over two seconds makes 880 whole cycles, so the loop joins without a
        // click.
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = double(i / audio::kChannels) / audio::kSampleRate;
            samples[i] = float(0.1 * std::sin(2.0 * std::numbers::pi * 440.0 * t));
        }
        controller.audioSource = std::make_shared<audio::AudioSource>(audio->Mixer().CreateSource());
        controller.audioSource->SetClip(std::make_shared<audio::AudioClip>("tone", std::move(samples)));
        controller.audioSource->SetLoop(true);
        controller.audioSource->Play();
        // Starts running but silent, in step with the "0.0" shown below.
        controller.SetAudioPlay(false);
    }
    Node buttons = sheet.Buttons();
    Node state = sheet.Root().Add("State", kit::Figure{.value = "0.0", .anchor = Anchor::TopLeft, .offset = {80, -560},
                                                       .size = {400, 96}, .color = theme::kCyan, .align = Align::Left});
    Label* figure = state.TextLabel();
    // The figure is updated by the button itself, so it still changes when there is no audio
    // service.
    buttons.Add("Play", kit::Button{.raw = "Audio on", .size = {800, 120}}).OnClick(controller.Watch(), [&controller, figure] {
        controller.SetAudioPlay(true);
        if (figure) figure->SetText("1.0");
    });
    buttons.Add("Mute", kit::Button{.raw = "Audio off", .size = {800, 120}}).OnClick(controller.Watch(), [&controller, figure] {
        controller.SetAudioPlay(false);
        if (figure) figure->SetText("0.0");
    });
}

void BuildExternalTestOverlay(Scene& scene) {
    developer::Sheet sheet = developer::BeginSheet(scene, "ExternalTestCtr", false);
    // The component sits on a root of its own, apart from the watermark, so destroying that object
    // in Start leaves the labels on the sheet.
    Object& overlay = scene.CreateRoot("ExternalTestCtr");
    auto& control = overlay.AddComponent<ExternalTestCtr>();
    Node root = sheet.Root();
    Node box = root.Add("Watermark", kit::Panel{.anchor = Anchor::BottomRight, .offset = {-80, 80}, .size = {900, 200}});
    box.Add("Info", kit::Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {40, -30}, .size = {820, 64}});
    box.Add("CurrentTime", kit::Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {40, -110}, .size = {820, 64},
                                     .color = theme::kDimText});
    control.container = &box.Get();
    // Called here, in this order, because the texts need the label lists and the component removes
    // itself once it starts.
    control.FindChild();
    control.OnSceneLoaded();
    root.Add("Note", kit::Text{.raw = "The overlay removes itself when the scene starts; builds for outside testers keep "
                                      "the watermark and the time.",
                               .anchor = Anchor::TopLeft, .offset = {80, -220}, .size = {1600, 120},
                               .type = theme::kTypeBody, .color = theme::kDimText, .prose = true});
}

void BuildTestBenchmark(Scene& scene) {
    developer::Sheet sheet = developer::BeginSheet(scene, "Test.Benchmark", false);
    constexpr int kWidth = 1024;
    std::vector<float> input(kWidth);
    for (int i = 0; i < kWidth; ++i) {
        const double t = double(i) / kWidth;
        double v = 0.0;
        // Adds twelve harmonics, each weaker by 1/h. Harmonic h makes 24h whole cycles over the
        // 1024 samples, up to 288 for the last, which stays below the 512 bins drawn.
        for (int h = 1; h <= 12; ++h) v += std::sin(2 * std::numbers::pi * 24 * h * t) / h;
        input[std::size_t(i)] = float(v + 0.05 * std::sin(double(i) * 12.9898) );
    }
    ui::BurstFft fft(kWidth);
    ui::NaiveDft naive(kWidth);
    const Test::SpectrumImage image = Test::Benchmark(fft, input);
    // Same input as the fast transform, so the two times can be compared; only the fast one's
    // spectrum is drawn.
    const Test::SpectrumImage reference = Test::Benchmark(naive, input);
    Node root = sheet.Root();
    root.Add("FftTime", kit::Caption{.raw = "FAST TRANSFORM · US PER RUN", .anchor = Anchor::TopLeft, .offset = {80, -220}, .size = {600, 40}});
    root.Add("FftValue", kit::Figure{.value = fmt::format("{:.1f}", image.microsecondsPerRun), .anchor = Anchor::TopLeft,
                                     .offset = {80, -260}, .size = {500, 96}, .color = theme::kCyan, .align = Align::Left});
    root.Add("NaiveTime", kit::Caption{.raw = "PLAIN LOOP · US PER RUN", .anchor = Anchor::TopLeft, .offset = {760, -220}, .size = {600, 40}});
    root.Add("NaiveValue", kit::Figure{.value = fmt::format("{:.0f}", reference.microsecondsPerRun), .anchor = Anchor::TopLeft,
                                       .offset = {760, -260}, .size = {500, 96}, .align = Align::Left});
    Node graph = root.Add("Spectrum", kit::Panel{.anchor = Anchor::Bottom, .offset = {0, 120}, .size = {2400, 860}});
    graph.Add("Caption", kit::Caption{.raw = "SPECTRUM · 512 BINS", .anchor = Anchor::TopLeft, .offset = {48, -28}, .size = {600, 40}});
    // The floor keeps the division below valid when the spectrum is all zeros.
    const float peak = std::max(1e-6f, *std::max_element(image.pixels.begin(), image.pixels.end()));
    constexpr int kBars = 128;
    // Four bins per bar. The last bar reads up to index 127 * 4 + 3 = 511, so the image must hold
    // at least 512 pixels.
    constexpr int kBinsPerBar = 512 / kBars;
    const float barWidth = 2240.0f / kBars;
    for (int b = 0; b < kBars; ++b) {
        float value = 0.0f;
        // Takes the strongest bin, not the mean, so a narrow peak isn't thinned out by its
        // neighbours. Starting from 0 also keeps negative values away from the square root.
        for (int k = 0; k < kBinsPerBar; ++k) value = std::max(value, image.pixels[std::size_t(b * kBinsPerBar + k)]);
        value = std::sqrt(value / peak);  // the quiet bins stay visible
        // A quarter of the peak gives sqrt(0.25) = 0.5 and a height of 8 + 320 = 328; bars louder
        // than that turn cyan. The 8 units keep an empty bar visible.
        const float height = 8.0f + 640.0f * value;
        // Each bar has a slot of 2240 / 128 = 17.5 units and leaves 4 of them as a gap, with a
        // margin of 80 on both sides of the 2400 wide panel.
        Node bar = graph.Add(fmt::format("Bar{}", b), kit::Box{.anchor = Anchor::BottomLeft,
                                                               .offset = {80 + b * barWidth, 48},
                                                               .size = {barWidth - 4, height}});
        bar.Get().AddComponent<Image>().color = value > 0.5f ? theme::kCyan : theme::kDimText;
    }
}

}  // namespace zv
