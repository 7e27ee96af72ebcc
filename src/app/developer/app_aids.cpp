/*
 * Builds three developer sheets and holds the logic of two of them. Lookuper sends a TXT query
 * through c-ares and drives it to its end with a select loop on the calling thread, so its caller
 * waits for the result or a LookupError. UglyDownloaderUI works by callbacks instead: its routine
 * signs in, has the pack catalogue loaded and, once that is there, asks for one pack, with each
 * step reported through SetText. The Build functions create the components and connect them to
 * their labels and buttons.
 */
#include "app/developer/app_aids.h"

#include "app/app_services.h"
#include "app/developer/developer_log.h"
#include "app/developer/developer_scene_kit.h"
#include "app/developer/developer_services.h"
#include "core/services/app_helpers.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "online/client/online_client.h"
#include "online/packs/post_download_secure_assetry.h"
#include "ui/widgets/node.h"

#include <ares.h>
#include <arpa/nameser.h>
#include <sys/select.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace zv {
namespace {

using namespace kit;

// A routine that ends at once, for error callbacks that must return a Routine but have nothing to
// wait for.
Routine Nothing() { co_return; }

// Carries the result from OnReply back to the waiting loop; status holds the query's error first
// and the parser's after that.
struct Answer {
    bool done = false;
    int status = ARES_SUCCESS;
    std::vector<std::string> texts;
};

void OnReply(void* argument, int status, int, unsigned char* reply, int length) {
    auto* answer = static_cast<Answer*>(argument);
    // Set before the status is examined, so a failed query ends the waiting loop as well.
    answer->done = true;
    answer->status = status;
    if (status != ARES_SUCCESS) return;
    ares_txt_ext* records = nullptr;
    // The parser's status replaces the query's, so a reply that arrives but cannot be parsed is
    // reported as a failure too.
    answer->status = ares_parse_txt_reply_ext(reply, length, &records);
    if (answer->status != ARES_SUCCESS) return;
    // A record may come in several strings; a new record starts where record_start is set.
    for (ares_txt_ext* r = records; r; r = r->next) {
        std::string part(reinterpret_cast<const char*>(r->txt), r->length);
        // Pieces "abc" (start), "def" and "x" (start) become {"abcdef", "x"}. The empty test keeps
        // back() from being called on an empty vector if the first piece lacks the mark.
        if (r->record_start || answer->texts.empty()) {
            answer->texts.push_back(std::move(part));
        } else {
            answer->texts.back() += part;
        }
    }
    // Frees the whole linked list from its head; the texts were copied out above.
    ares_free_data(records);
}

}  // namespace

std::vector<std::string> Lookuper::LookUpText(const std::string& host, const std::string& nameServer,
                                              double timeoutSeconds) {
    static std::once_flag initialised;
    // The library is initialised once per process, and threads arriving meanwhile wait for it to
    // finish.
    std::call_once(initialised, [] { ares_library_init(ARES_LIB_INIT_ALL); });
    ares_channel channel = nullptr;
    ares_options options{};
    // c-ares wants milliseconds here, so the default 5.0 becomes 5000.
    options.timeout = int(timeoutSeconds * 1000);
    // Tries are counted for each name server, so a single one keeps retries from multiplying the
    // waiting time.
    options.tries = 1;
    if (const int status = ares_init_options(&channel, &options, ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES);
        status != ARES_SUCCESS) {
        throw LookupError(std::string("the resolver did not start: ") + ares_strerror(status));
    }
    // From here on the channel is destroyed on every way out, the throws included.
    std::unique_ptr<ares_channeldata, void (*)(ares_channel)> owned(channel, ares_destroy);
    if (!nameServer.empty()) {
        if (const int status = ares_set_servers_ports_csv(channel, nameServer.c_str()); status != ARES_SUCCESS) {
            throw LookupError("the name server " + nameServer + " is no address: " + ares_strerror(status));
        }
    }
    Answer answer;
    // This only starts the query, though OnReply may already run inside the call, which is why the
    // loop tests done before it waits.
    ares_query(channel, host.c_str(), ns_c_in, ns_t_txt, OnReply, &answer);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!answer.done) {
        fd_set readers, writers;
        FD_ZERO(&readers);
        FD_ZERO(&writers);
        const int count = ares_fds(channel, &readers, &writers);
        // No sockets to watch means no query is pending, so waiting longer would bring nothing.
        if (count == 0) break;
        timeval wait{};
        // Limits the sleep to the nearest c-ares timeout. ares_process must run even when no
        // socket is ready, because that is where an expired query is ended and OnReply told of it.
        timeval* until = ares_timeout(channel, nullptr, &wait);
        select(count, &readers, &writers, nullptr, until);
        ares_process(channel, &readers, &writers);
        if (std::chrono::steady_clock::now() > deadline) break;
    }
    // Covers a loop left without any reply; a timeout that c-ares noticed itself arrives as a
    // status and is reported by the next test.
    if (!answer.done) throw LookupError("the look-up of " + host + " timed out");
    if (answer.status != ARES_SUCCESS) {
        throw LookupError("the look-up of " + host + " failed: " + ares_strerror(answer.status));
    }
    return answer.texts;
}

std::vector<std::string> Lookuper::FindRescue() const {
    std::vector<std::string> texts = LookUpText(host);
    for (const std::string& text : texts) DeveloperLog::Line(text);
    return texts;
}

// --- UglyDownloaderUI ---------------------------------------------------------------------------------------------

std::string UglyDownloaderUI::Shown() const { return shown_; }

void UglyDownloaderUI::SetText(std::string text) {
    // The text is kept even without a label, so Shown() reports the latest message either way.
    shown_ = std::move(text);
    if (everythingText) everythingText->SetText(shown_);
}

void UglyDownloaderUI::CatalogueStage(int stage) {
    static constexpr const char* kStages[] = {"正在检查数据包版本...", "正在更新数据包目录...", "正在加载数据包目录...",
                                              "数据包目录加载完成"};
    // Stages 0 to 3 have a text.
    if (stage >= 0 && stage < 4) SetText(kStages[stage]);
}

void UglyDownloaderUI::Start() { StartRoutine(Run()); }

Routine UglyDownloaderUI::Run() {
    DeveloperServices* services = DeveloperServices::Ensure(GetWorld());
    OnlineClient* client = services ? services->Client() : nullptr;
    if (!client || !client->packs) {
        SetText("Error downloading: no content-pack service");
        co_return;
    }
    // SignIn writes its result through this pointer; the variable lives in the coroutine's frame
    // and so survives the co_await.
    bool signedIn = false;
    co_await services->SignIn(&signedIn);
    if (!signedIn) {
        SetText("Error downloading: not signed in");
        co_return;
    }
    PostDownloadSecureAssetry* packs = client->packs.get();
    auto onError = [this](std::string message) {
        SetText(std::move(message));
        return Nothing();
    };
    // The download is asked for only from this callback, because the pack has to be looked up in a
    // loaded catalogue.
    auto onLoaded = [this, packs] {
        packs->DownloadDynamicDataPacks(
            {kPack}, [this] { SetText("Download Successful!"); },
            [this](std::string message) {
                SetText("Error downloading: " + message);
                return Nothing();
            },
            [this](int done, int total) { SetText(fmt::format("Downloading {0}/{1}", done, total)); });
    };
    // The routine ends right after this call; what follows reaches the screen through the
    // callbacks alone.
    packs->LoadCatalog(onLoaded, onError, [this](int stage, int) { CatalogueStage(stage); });
    co_return;
}

// --- Scenes -------------------------------------------------------------------------------------------------------

void BuildLookuper(Scene& scene) {
    developer::Sheet sheet = developer::BeginSheet(scene, "Lookuper");
    auto& lookuper = sheet.canvas->AddComponent<Lookuper>();
    // Without AppServices the component keeps its default host. This comes before the label is
    // built, so the sheet shows the host that will be asked.
    if (auto* app = scene.GetWorld().TryService<AppServices>()) {
        lookuper.host = app->settings.GetString(Lookuper::kHostSetting, Lookuper::kDefaultHost);
    }
    sheet.Root().Add("Host", kit::Text{.raw = lookuper.host, .anchor = Anchor::TopLeft, .offset = {80, -220},
                                       .size = {1100, 64}, .type = theme::kTypeBody, .color = theme::kCyan});
    // The handler refers to the component by reference, so it is registered with that component's
    // life watch.
    sheet.Buttons().Add("Find", kit::Button{.raw = "Find rescue", .size = {800, 120}}).OnClick(lookuper.Watch(), [&lookuper] {
        try {
            // Blocks inside the click until the reply or the timeout. The records are already
            // logged by FindRescue, so only their count is added, and a LookupError becomes a log
            // line.
            const auto texts = lookuper.FindRescue();
            DeveloperLog::Write("{} text records", texts.size());
        } catch (const LookupError& e) {
            DeveloperLog::Line(e.what());
        }
    });
    // The buttons stand below the host line.
    sheet.Buttons().Rect().anchoredPosition.y -= 100;
}

void BuildUglyDownloader(Scene& scene) {
    // No log panel, since the messages appear in the sheet's own status panel.
    developer::Sheet sheet = developer::BeginSheet(scene, "UglyDownloaderUI", false);
    auto& downloader = sheet.canvas->AddComponent<UglyDownloaderUI>();
    Node panel = sheet.Root().Add("Status", kit::Panel{.anchor = Anchor::Centre, .offset = {0, 0}, .size = {1600, 360}});
    panel.Add("Caption", kit::Caption{.raw = "CONTENT PACKS", .anchor = Anchor::TopLeft, .offset = {48, -28}});
    Node text = panel.Add("Everything", kit::Text{.raw = "", .anchor = Anchor::Centre, .offset = {0, -20},
                                                  .size = {1480, 200}, .type = theme::kTypeTitle, .align = Align::Centre,
                                                  .prose = true});
    // Until this link is set, SetText only stores the message.
    downloader.everythingText = text.TextLabel();
}

void BuildDebugMonitorSheet(Scene& scene) {
    developer::Sheet sheet = developer::BeginSheet(scene, "DebugMonitor", false);
    Node root = sheet.Root();
    Node column = root.Add("Monitor", Column{.anchor = Anchor::TopLeft, .offset = {80, -240}, .gap = 16});
    auto& monitor = column.Get().AddComponent<DebugMonitor>();
    // Builds one row for the given index and returns pointers to widgets that the scene owns.
    monitor.itemTemplate = [](Object& parent, int index) {
        Node item = Node(parent).Add(fmt::format("Item{}", index), Box{.size = {1400, 72}});
        Node value = item.Add("Value", kit::Text{.raw = "0", .anchor = Anchor::Left, .offset = {0, 0}, .size = {200, 64},
                                                 .type = theme::kTypeBody, .align = Align::Right});
        Node bar = item.Add("Bar", Box{.anchor = Anchor::Left, .offset = {240, 0}, .size = {250, 48}});
        // With the pivot on the left edge, a change of width moves only the right end of the bar.
        bar.Rect().pivot = {0.0f, 0.5f};
        auto& image = bar.Get().AddComponent<Image>();
        return DebugMonitor::Item{.value = value.TextLabel(), .bar = &image, .barRect = &bar.Rect()};
    };
    root.Add("Note", kit::Text{.raw = "Hit-sound safety margins, in ms. Shown while the device preference "
                                      "debug_gameplay_monitor_on is 1.",
                               .anchor = Anchor::BottomLeft, .offset = {80, 80}, .size = {2000, 64},
                               .type = theme::kTypeBody, .color = theme::kDimText, .prose = true});
}

}  // namespace zv
