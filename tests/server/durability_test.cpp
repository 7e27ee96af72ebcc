/*
 * Starts backends on fresh data folders, stops them in an orderly or a violent way, and checks
 * what the next start finds there. One test restarts inside the process, another runs the real
 * server as a child and kills it after its replies. The others check that a folder in use, or one
 * holding damaged or foreign files, is refused. Backend::Start gives either a backend or an error
 * text, and the refusal tests look into that text.
 */
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include "base/durable_file.h"
#include "server/backend_fixture.h"

namespace zv::server::testing {
namespace {

TEST(DurabilityTest, AcknowledgedWritesSurviveARestartWithTheSameKeys) {
    const auto data = FreshFolder("data");
    std::string key;
    {
        // The backend and its peer end with this block. That is the orderly stop, and it has to
        // come before the second start, because a folder admits one backend at a time.
        auto backend = StartOrFail(OptionsFor(data));
        ASSERT_TRUE(backend);
        key = backend->RequestKeyHex();
        Peer peer(*backend);
        ASSERT_EQ(peer.SignIn(5, kToken).value("status", ""), "OK");
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(peer.Call("/user/update_save", Json{{"update_data", {{"/n/" + std::to_string(i), i}}}}));
        ASSERT_TRUE(peer.Call("/user/set_name", Json{{"name", "Keeper"}}));
    }
    auto backend = StartOrFail(OptionsFor(data));
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->RequestKeyHex(), key);
    Peer peer(*backend);
    ASSERT_EQ(peer.SignIn(5, kToken).value("status", ""), "OK");  // the remembered token still signs in
    const auto init = peer.Call("/user/init_client");
    ASSERT_TRUE(init);
    // Fifty keys, /n/0 to /n/49, came in fifty separate calls, so each update must have merged
    // into the save and not replaced it.
    EXPECT_EQ((*init)["save"]["data"].size(), 50u);
    EXPECT_EQ((*init)["save"]["data"]["/n/49"], 49);
    EXPECT_EQ((*init)["user_info"]["username"], "Keeper");
    // client.json carries what a client needs to connect, the key and the address. The address has
    // to be that of the backend running now, not of the first one.
    const auto client = Json::parse(ReadWholeFile(data / "client.json").value_or("{}"));
    EXPECT_EQ(client["requestKey"], key);
    EXPECT_EQ(client["serverUrl"], backend->Url());
    // Read and write for the owner and nothing else, 0600. The mask keeps only the nine permission
    // bits in the comparison.
    EXPECT_EQ(std::filesystem::status(data / "secrets.json").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    backend.reset();
    std::filesystem::remove_all(data);
}

// The real program, killed without warning right after its answers: everything it acknowledged is there.
TEST(DurabilityTest, KilledServerKeepsWhatItAcknowledged) {
    const auto data = FreshFolder("data");
    std::filesystem::create_directories(data);
    // Carries the child's standard output back, since its first line tells the address it listens
    // on.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child is a copy of the test program until execl replaces it. If execl fails, _exit ends
    // the copy at once, without running the exit handlers or the remaining tests a second time.
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        const std::string assets = ZV_ASSETS_DIR;
        ::execl(ZV_SERVER_BINARY, ZV_SERVER_BINARY, "--data", data.c_str(), "--port", "0", "--assets", assets.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // Blocks until the server has printed its address; with port 0 the system picks the port, so
    // it can be learnt only here. If the child dies first, read reports end of file, but only
    // because the parent has closed its own copy of the write end.
    std::string line;
    char ch = 0;
    while (::read(pipeFds[0], &ch, 1) == 1 && ch != '\n') line.push_back(ch);
    ::close(pipeFds[0]);
    ASSERT_TRUE(line.starts_with("http://")) << line;

    const auto client = Json::parse(ReadWholeFile(data / "client.json").value_or("{}"));
    ASSERT_EQ(client.value("serverUrl", ""), line);
    SteadyClock clock;
    net::HttpClient http(clock);
    const auto key = *wire::RequestKey::FromHex(client["requestKey"].get<std::string>());
    // Turns the callback client into a blocking call by polling until the result is in. When
    // kTransferBound runs out a default HttpResult comes back, and the checks on the reply fail.
    const auto send = [&](net::HttpRequest request) {
        std::optional<net::HttpResult> result;
        http.Send(std::move(request), [&](net::HttpResult r) { result = std::move(r); });
        const auto until = std::chrono::steady_clock::now() + kTransferBound;
        while (!result && std::chrono::steady_clock::now() < until) {
            http.Poll();
            std::this_thread::yield();
        }
        return result.value_or(net::HttpResult{});
    };
    // Sign-in travels as plain JSON and yields the session. The updates after it are sealed with
    // the request key and name the session and uid in their headers.
    net::HttpRequest login{.method = "POST", .url = line + "/account/login"};
    login.body = Json{{"uid", 9}, {"access_token", kToken}}.dump();
    const Json signedIn = Json::parse(send(login).body);
    ASSERT_EQ(signedIn.value("status", ""), "OK");
    wire::ClientHeaders headers{.session = signedIn["session"], .uid = "9"};
    int acknowledged = 0;
    for (int i = 0; i < 20; ++i) {
        net::HttpRequest update{.method = "POST", .url = line + "/server/user/update_save"};
        update.headers = wire::RequestHeaders(headers);
        update.body = wire::Seal(key, Json{{"update_data", {{"/k" + std::to_string(i), i + 0.5}}}}.dump());
        const auto result = send(update);
        // A write counts as acknowledged only if the reply also opens under the key; the status
        // alone is not enough.
        if (result.status == 200 && wire::Open(key, result.body)) ++acknowledged;
    }
    ASSERT_EQ(acknowledged, 20);
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure the process is gone, along with any file lock it held,
    // before a backend starts on the same folder.
    int status = 0;
    ::waitpid(child, &status, 0);

    auto backend = StartOrFail(OptionsFor(data));
    ASSERT_TRUE(backend);
    Peer peer(*backend);
    ASSERT_EQ(peer.SignIn(9, kToken).value("status", ""), "OK");
    const auto save = peer.Call("/user/sync_save");
    ASSERT_TRUE(save);
    EXPECT_EQ((*save)["data"].size(), 20u);
    // The last value sent was 19 + 0.5. Comparing the dumped text checks that it comes back
    // written the same way.
    EXPECT_EQ((*save)["data"]["/k19"].dump(), "19.5");
    backend.reset();
    std::filesystem::remove_all(data);
}

TEST(DurabilityTest, ASecondBackendOnTheSameFolderIsRefused) {
    const auto data = FreshFolder("data");
    auto first = StartOrFail(OptionsFor(data));
    ASSERT_TRUE(first);
    // `first` is still running, so this start has to return a text, not a backend.
    auto second = Backend::Start(OptionsFor(data));
    ASSERT_TRUE(std::holds_alternative<std::string>(second));
    EXPECT_NE(std::get<std::string>(second).find("in use"), std::string::npos);
    first.reset();
    std::filesystem::remove_all(data);
}

TEST(DurabilityTest, DamagedFilesAreReportedAndLeftAlone) {
    // One damaged file: its name in the data folder, what is in it, and a word that the refusal
    // must contain.
    struct Case {
        const char* file;
        const char* contents;
        const char* mentions;
    };
    // The second file is well-formed JSON, but its requestKey is a number where text belongs, so
    // parsing alone would not find the damage.
    for (const Case& c : {Case{"backend.db", "this is not a database, but it is somebody's file", "database"},
                          Case{"secrets.json", "{\"requestKey\": 12}", "secrets.json"}}) {
        const auto data = FreshFolder(c.file);
        ASSERT_FALSE(WriteFileDurably(data / c.file, c.contents));
        auto started = Backend::Start(OptionsFor(data));
        ASSERT_TRUE(std::holds_alternative<std::string>(started)) << c.file;
        EXPECT_NE(std::get<std::string>(started).find(c.mentions), std::string::npos) << std::get<std::string>(started);
        EXPECT_EQ(ReadWholeFile(data / c.file), c.contents);
        std::filesystem::remove_all(data);
    }
    // A real database of some other program is not taken over either.
    const auto data = FreshFolder("foreign");
    std::filesystem::create_directories(data);
    {
        // The block closes this database before its bytes are read for comparison and before the
        // backend tries to open it.
        SQLite::Database foreign((data / "backend.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        foreign.exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me')");
    }
    const auto before = ReadWholeFile(data / "backend.db");
    auto started = Backend::Start(OptionsFor(data));
    ASSERT_TRUE(std::holds_alternative<std::string>(started));
    EXPECT_NE(std::get<std::string>(started).find("another program"), std::string::npos);
    EXPECT_TRUE(ReadWholeFile(data / "backend.db") == before);  // byte for byte, without printing the file
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace zv::server::testing
