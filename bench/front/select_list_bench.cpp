// The song list on a headless host with drawing: a frame of a scrolling list of 30 and of 1,000 tracks (the
// recycled rows make both cost the same), and a frame in which the selection moves on and a new cover and preview
// start loading on the workers. The counters tell how many rows live and how many cover pictures the rows still
// hold once the scroll is over: the ones out of sight are let go. Ordering a long catalogue is timed alone.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/durable_file.h"
#include "base/png.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/storage_service.h"
#include "engine/assets/assets.h"
#include "engine/assets/catalog.h"
#include "engine/host/host.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/recycling_list.h"
#include "front/select/front_ports.h"
#include "front/select/select_controller.h"
#include "front/select/song_item.h"
#include "front/select/ui_scene_layout.h"
#include "ui/common/ui_text.h"

namespace zv::front {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Builds the same tracks for the same count. 7919 shares no factor with 30 or 1,000, so the title
// numbers are a shuffle without repeats: of 30 tracks, the second is "Track 29" and the third
// "Track 28". Titles are thus not in address order, and sorting has work to do.
std::vector<SongMeta::Item> Catalogue(int tracks) {
    std::vector<SongMeta::Item> items(static_cast<size_t>(tracks));
    for (int i = 0; i < tracks; ++i) {
        SongMeta::Item& item = items[size_t(i)];
        item.address = "s/track" + std::to_string(i);
        item.title = "Track " + std::to_string((i * 7919) % tracks);
        item.musician = "Halden Loop";
        item.trackType = TrackType::PaidSingle;
        // The first chart's level lies between 1 and 16, the second's between 10 and 16, so many
        // tracks share a level and ordering by difficulty meets plenty of ties.
        item.charts = {{.difficulty = EDifficulty::Detected, .level = 1 + (i * 31) % 16},
                       {.difficulty = EDifficulty::Massive, .level = 10 + (i * 7) % 7}};
        item.updateVersion = {1 + i % 4, i % 7, 0};
    }
    return items;
}

// Makes the bytes of one small flat picture by way of a temporary file, as WritePng writes to a
// path. The process number in the name keeps two runs at the same time apart.
std::string Png() {
    const auto path =
        std::filesystem::temp_directory_path() / ("zv-bench-cover-" + std::to_string(::getpid()) + ".png");
    std::vector<uint8_t> pixels(64 * 64 * 4, 180);
    // WritePng gives back something true on failure, not on success; the pack writer and the
    // catalog parser used below follow the same convention.
    if (WritePng(path, 64, 64, pixels)) throw std::runtime_error("cannot write a cover");
    auto bytes = ReadWholeFile(path);
    std::filesystem::remove(path);
    return bytes.value_or("");
}

// Builds a silent 16-bit stereo WAV at 48,000 frames a second. Half a second gives 24,000 frames
// of 4 bytes, 96,000 bytes of sound after a 44 byte header.
std::string Wav(double seconds) {
    // Cutting down to whole frames before multiplying by 4 keeps the data length a multiple of the
    // frame size.
    const uint32_t data = uint32_t(seconds * 48000) * 4;
    std::string wav = "RIFF";
    // Copies the number as it lies in memory, which matches the format's little-endian fields only
    // on a little-endian machine.
    auto u32 = [&wav](uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&wav](uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first eight bytes: 36 + 96,000 for a file of 96,044.
    u32(36 + data);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(48000);
    u32(48000 * 4);
    u16(4);
    u16(16);
    wav += "data";
    u32(data);
    wav.append(data, '\0');
    return wav;
}

// A run of the selection scene over a catalogue, every track with a cover and a preview in one pack.
struct ListRun {
    // Sets up services, save and pack before loading the scene, because the screen starts asking
    // for them as soon as it opens. The folder is named by process only, so just one run may be
    // alive at a time.
    explicit ListRun(int tracks) {
        folder = std::filesystem::temp_directory_path() / ("zv-bench-list-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        // Each text is its own key, so no language data is needed.
        ui::SetTextLookup([](std::string_view key) { return std::string(key); });
        HostOptions options;
        options.offscreen = true;
        options.manualClock = true;
        options.width = 1280;
        options.height = 720;
        std::string error;
        host = Host::Create(options, error);
        if (!host) throw std::runtime_error(error);
        World& world = host->GetWorld();
        world.SetService(std::make_shared<Preferences>(folder / "prefs.json"));
        // The storage service gets a plain pointer to this object's save, and the ports one to
        // songs below; both must outlive the host.
        storage->save = &save;
        world.SetService(storage);
        songs = std::make_unique<SongMeta>(Catalogue(tracks), true);
        ports->songs = songs.get();
        world.SetService(ports);
        const std::string cover = Png();
        const std::string preview = Wav(0.5);
        // Assets are appended behind these ten bytes, so the first cover has offset 10 and the
        // first preview 10 plus the cover's size.
        std::string pack = "ZVPK-bench";
        nlohmann::json assets = nlohmann::json::object();
        for (const SongMeta::Item& item : songs->Items()) {
            TrackUnlockStorage(save).Unlock(item.address, 0b1);
            // The same two files are stored again for every track under its own key and offset, so
            // each track causes loads of its own. Pointers spare copying the bytes into the list.
            for (const auto& [key, bytes] :
                 {std::pair{item.address + "/cover", &cover}, std::pair{item.address + "/preview", &preview}}) {
                // The checksum covers this asset's bytes alone, not the pack as a whole.
                const auto crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes->data()), uInt(bytes->size())));
                // The offset is the pack's length at this moment, so the entry must be written
                // before the bytes are appended below.
                assets[key] = {{"pack", "packs/bench.zvpk"},
                               {"type", "application/octet-stream"},
                               {"offset", pack.size()},
                               {"size", bytes->size()},
                               {"crc32", crc}};
                pack += *bytes;
            }
        }
        if (WriteFileDurably(folder / "packs/bench.zvpk", pack)) throw std::runtime_error("cannot write the pack");
        nlohmann::json doc = {{"format", 1},
                              {"version", 1},
                              {"packs", {{"packs/bench.zvpk", {{"size", pack.size()}, {"labels", {"Core"}}}}}},
                              {"assets", assets}};
        Catalog catalog;
        if (Catalog::Parse(doc.dump(), catalog)) throw std::runtime_error("bad catalog");
        world.Service<Assets>().SetCatalog(std::move(catalog), folder);
        // Static, because the library may call a benchmark several times while it looks for an
        // iteration count: OnEnable runs once per process, and the object outlives every run.
        static GlobalStaticInfo info;
        static const bool enabled = info.OnEnable();
        (void)enabled;
        info.useInitSort = false;
        // This value and the start override below live outside the host, so each run sets them
        // again; otherwise it would open with what the run before left behind.
        SelectController::CurrentAlbumIndex() = -1;
        handover::UIManager::startOverridePN = std::pair{5, 2};
        world.Scenes().Define("UI", BuildUIScene);
        world.Scenes().Load("Scenes/UI");
        // Waits until the screen exists and has selected a track, for at most 600 frames, ten
        // seconds of the manual clock.
        for (int i = 0; i < 600 && !(screen() && !screen()->selectedAddress.empty()); ++i) host->Frame(kFrame);
        if (!screen()) throw std::runtime_error("the list did not open");
        // Loads started by opening the screen are finished here, so they don't fall into the timed
        // loop.
        Settle();
    }
    // The host must go first: its world still uses save, songs and the files in the folder. Left
    // to the members' own order it would be destroyed after save and songs, as it is declared
    // before them.
    ~ListRun() {
        host.reset();
        ui::SetTextLookup(nullptr);
        std::filesystem::remove_all(folder);
    }
    // Looks the controller up afresh and gives null while any step on the way is missing, which
    // the constructor relies on while it waits. Once construction has succeeded, callers use the
    // result unchecked.
    SelectController* screen() const {
        Scene* scene = host->GetWorld().Scenes().Find("UI");
        Object* canvas = scene ? scene->FindRoot("Canvas") : nullptr;
        Object* panel = canvas ? canvas->FindChild("List") : nullptr;
        return panel ? panel->GetComponent<SelectController>() : nullptr;
    }
    // Frames until no load is pending; workers are real threads.
    void Settle() {
        Assets& assets = host->GetWorld().Service<Assets>();
        // The manual clock lets frames pass much faster than the workers load, so each round
        // yields to them. The limit of 2,000 frames ends the wait even if a load never finishes.
        for (int i = 0; i < 2000 && assets.Pending() > 0; ++i) {
            host->Frame(kFrame);
            std::this_thread::yield();
        }
        // Half a second more of simulated time lets the screen act on what has just arrived.
        for (int i = 0; i < 30; ++i) host->Frame(kFrame);
    }
    // Goes through the rows that exist, not through the tracks. An empty slot or a row without a
    // song item counts as none.
    int CoversHeld() const {
        RecyclingList& list = *screen()->list;
        int held = 0;
        for (size_t i = 0; i < list.RowCount(); ++i) {
            Object* row = list.RowAt(i);
            auto* item = row ? row->GetComponent<SongItemController>() : nullptr;
            held += item && item->CoverHandle().Valid() ? 1 : 0;
        }
        return held;
    }

    std::filesystem::path folder;
    std::unique_ptr<Host> host;
    SaveState save;
    std::shared_ptr<StorageService> storage = std::make_shared<StorageService>();
    std::shared_ptr<FrontPorts> ports = std::make_shared<FrontPorts>();
    std::unique_ptr<SongMeta> songs;
};

void BM_ScrollTrackList(benchmark::State& state) {
    ListRun run(int(state.range(0)));
    RecyclingList& list = *run.screen()->list;
    float position = 1.0f;
    // A full pass takes 250 frames whatever the length, so a frame moves nearly four rows in a
    // list of 1,000 but only about a tenth of a row in one of 30.
    float step = -0.004f;
    for (auto _ : state) {
        position += step;
        if (position < 0.0f || position > 1.0f) {
            // Turns round at either end and undoes the step too far: from 0.002 the position falls
            // to -0.002, then 0.008 is added, giving 0.006, one step back up from 0.002.
            step = -step;
            position += 2 * step;
        }
        list.SetVerticalNormalizedPosition(position);
        run.host->Frame(kFrame);
    }
    // Covers asked for in the last frames must have arrived or been dropped before they are
    // counted.
    run.Settle();  // after the timed loop
    state.counters["rows"] = double(list.RowCount());
    state.counters["coversHeld"] = double(run.CoversHeld());
}
BENCHMARK(BM_ScrollTrackList)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileSelectionLoads(benchmark::State& state) {
    ListRun run(1000);
    SelectController& screen = *run.screen();
    int next = 0;
    size_t pendingMost = 0;
    for (auto _ : state) {
        screen.SongItemClick(next);
        // 37 shares no factor with 1,000, so every track of the full list is selected once before
        // one repeats: 0, 37 and so on to 999, then 36.
        next = (next + 37) % screen.Count();
        run.host->Frame(kFrame);
        // Keeps the highest number seen, since the count falls again as workers finish and its
        // last value would say little.
        pendingMost = std::max(pendingMost, run.host->GetWorld().Service<Assets>().Pending());
    }
    state.counters["pendingLoadsMost"] = double(pendingMost);
}
BENCHMARK(BM_FrameWhileSelectionLoads)->Unit(benchmark::kMicrosecond);

void BM_OrderByDifficulty(benchmark::State& state) {
    const std::vector<SongMeta::Item> items = Catalogue(int(state.range(0)));
    std::vector<Entry> entries;
    MaskMap masks;
    for (const SongMeta::Item& item : items) {
        // Entries point into items, which must therefore stay alive and unmoved while they are
        // being ordered.
        entries.push_back(&item);
        // The length of the address decides who gets a mask: "s/track5" has 8 characters and gets
        // one, "s/track15" has 9 and doesn't. That makes 10 of 30 tracks, and 910 of 1,000.
        if (item.address.size() % 2 == 0) masks[item.address] = 0b111;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            OrderEntries(entries, {ESortBy::Difficulty, true, EDifficulty::Massive, &masks, nullptr}));
    }
}
BENCHMARK(BM_OrderByDifficulty)->Arg(30)->Arg(1000);

}  // namespace
}  // namespace zv::front
