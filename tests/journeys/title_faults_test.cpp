// The title's start-up sequence on the whole game, in a child process, with each of its requests in turn refused
// or cut off after the backend has answered it. The player reads the notice and taps again; within three taps the
// title hands over every time, with the busy overlay free and the account the backend keeps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "base/durable_file.h"
#include "front/boot/front_services.h"
#include "journeys/child_process.h"
#include "journeys/fault_proxy.h"
#include "journeys/game_run.h"
#include "online/backend/backend_api.h"
#include "online/client/online_client.h"
#include "online/wire/crc32.h"
#include "server/backend_fixture.h"

namespace zv::journeys {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using server::testing::FreshFolder;

// One small pack under the label the title downloads, so that every step of the title has real work.
void WriteOnePackContent(const std::filesystem::path& packs) {
    const std::string bytes(4096, 'p');
    const Json catalog{{"version", 3},
                       {"packs",
                        {{"packs/journey.zvpk",
                          {{"size", bytes.size()},
                           {"crc32", wire::Crc32(bytes)},
                           {"labels", {"PostDownloadPack"}},
                           {"dependencies", Json::array()}}}}},
                       {"assets", Json::object()}};
    ASSERT_FALSE(WriteFileDurably(packs / "packs/journey.zvpk", bytes));
    ASSERT_FALSE(WriteFileDurably(packs / "catalog.json", catalog.dump()));
    ASSERT_FALSE(WriteFileDurably(packs / "checksums.json", Json{{"journey.zvpk", wire::Crc32(bytes)}}.dump()));
    ASSERT_FALSE(
        WriteFileDurably(packs / "content.json",
                         Json{{"version", 3}, {"catalog", "catalog.json"}, {"checksum", "checksums.json"}}.dump()));
}

class TitleFaults : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = FreshFolder("server");
        packs_ = FreshFolder("packs");
        WriteOnePackContent(packs_);
        server_.emplace(ChildProcess::Exec(ZV_SERVER_BINARY, {"--data", data_.string(), "--port", "0", "--assets",
                                                              ZV_ASSETS_DIR, "--packs", packs_.string()}));
        const auto line = server_->ReadLine(30s);
        ASSERT_TRUE(line && line->starts_with("http://")) << line.value_or("");
        port_ = std::uint16_t(std::stoi(line->substr(line->rfind(':') + 1)));
        const Json client = Json::parse(ReadWholeFile(data_ / "client.json").value_or("{}"), nullptr, false);
        requestKey_ = client.value("requestKey", "");
        ASSERT_FALSE(requestKey_.empty());
    }
    void TearDown() override {
        server_.reset();
        for (const auto& f : {data_, packs_}) std::filesystem::remove_all(f);
        for (const auto& f : games_) std::filesystem::remove_all(f);
    }

    // A new account's first start through `proxy`, in a child process; the proxy starts after the fork, so the
    // test never forks while a thread of its own runs.
    ChildProcess Launch(const FaultProxy& proxy, const std::string& name) {
        games_.push_back(FreshFolder("game-" + name));
        const auto root = games_.back();
        Settings settings;
        settings.Set("startLanguage", "en");
        settings.Set("serverUrl", proxy.Url());
        settings.Set("requestKey", requestKey_);
        return ChildProcess::Fork([&](const LineWriter& out) {
            std::string error;
            auto game = GameRun::Start(root, settings, error);
            if (!game) {
                out.Line("report " + Json{{"error", error}}.dump());
                return 1;
            }
            game->nameToEnter = "T" + name;  // names are unique on a backend
            const bool signedIn = game->SignInFromTitle(3);
            OnlineClient& online = *game->Services().online;
            out.Line("report " + Json{{"signedIn", signedIn},
                                      {"scene", game->Active()},
                                      {"name", online.api->Username},
                                      {"overlay", online.overlay.UseCount()},
                                      {"notices", game->notices}}
                                     .dump());
            return 0;
        });
    }
    static Json Report(ChildProcess& child) {
        const auto line = child.ReadUntil("report ", 300s);
        (void)child.Wait(30s);
        return line ? Json::parse(line->substr(7), nullptr, false) : Json{{"error", "no report"}};
    }

    void EachRequestInTurn(FaultKind kind, const std::string& kindName);

    std::filesystem::path data_;
    std::filesystem::path packs_;
    std::vector<std::filesystem::path> games_;
    std::optional<ChildProcess> server_;
    std::uint16_t port_ = 0;
    std::string requestKey_;
};

// Every request of a clean first start goes wrong in turn, as `kind` says.
void TitleFaults::EachRequestInTurn(FaultKind kind, const std::string& kindName) {
    size_t length = 0;
    {
        FaultProxy proxy(port_, {});
        ChildProcess child = Launch(proxy, "clean");
        proxy.Start();
        const Json clean = Report(child);
        ASSERT_EQ(clean.value("signedIn", false), true) << clean.dump(1);
        length = proxy.Seen().size();
    }
    ASSERT_GT(length, 8u);
    struct Case {
        FaultKind kind;
        std::string name;
        int request;
    };
    std::vector<Case> cases;
    for (int n = 1; n <= int(length); ++n) cases.push_back({kind, kindName + std::to_string(n), n});
    // Three games at a time, each through its own proxy.
    constexpr size_t kAtOnce = 3;
    for (size_t first = 0; first < cases.size(); first += kAtOnce) {
        std::vector<std::unique_ptr<FaultProxy>> proxies;
        std::vector<ChildProcess> children;
        const size_t end = std::min(cases.size(), first + kAtOnce);
        for (size_t i = first; i < end; ++i) {
            proxies.push_back(std::make_unique<FaultProxy>(port_, Fault{cases[i].request, cases[i].kind}));
            children.push_back(Launch(*proxies.back(), cases[i].name));
        }
        for (auto& proxy : proxies) proxy->Start();
        for (size_t i = first; i < end; ++i) {
            const Case& c = cases[i];
            const Json report = Report(children[i - first]);
            const auto seen = proxies[i - first]->Seen();
            const std::string where =
                c.name + " (" +
                (seen.size() >= size_t(c.request) ? seen[size_t(c.request - 1)] : std::string("never sent")) + ")";
            EXPECT_TRUE(proxies[i - first]->Struck()) << where;
            EXPECT_EQ(report.value("signedIn", false), true) << where << "\n" << report.dump(1);
            EXPECT_EQ(report.value("overlay", -1), 0) << where;
            EXPECT_EQ(report.value("name", ""), "T" + c.name) << where;
        }
    }
}

TEST_F(TitleFaults, EachRequestRefusedInTurnNeverStrandsTheTitle) {
    EachRequestInTurn(FaultKind::Refused, "refused");
}

TEST_F(TitleFaults, EachRequestCutOffAfterTheBackendInTurnNeverStrandsTheTitle) {
    EachRequestInTurn(FaultKind::CutAfter, "cut");
}

}  // namespace
}  // namespace zv::journeys
