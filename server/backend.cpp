/*
 * Runs the backend behind one listener: game operations, account sign-in, content files, reports
 * and the battle socket. Start locks the data folder, loads content, secrets and the database, and
 * then lets Impl listen. Impl::Handle sends each HTTP request on its way, and apart from the
 * battle paths this happens under one mutex, because all share a single database connection. Game
 * operations pass through HandleBackend, which authenticates, deciphers, runs the route in a
 * transaction and seals the reply. Battle sockets enter through Upgrade and then talk to the
 * battle service, whose deadlines a separate thread drives until Stop.
 */
#include "server/backend.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>

#include "base/clock.h"
#include "base/log.h"
#include "online/wire/cipher.h"
#include "online/wire/headers.h"
#include "online/wire/record_json.h"
#include "server/account_data.h"
#include "server/battle_config.h"
#include "server/battle_http.h"
#include "server/battle_service.h"
#include "server/sqlite_battle_records.h"
#include "server/content.h"
#include "server/credential_accounts.h"
#include "server/http_listener.h"
#include "server/paths.h"
#include "server/route.h"
#include "server/secrets.h"
#include "server/store.h"
#include "server/web_pages.h"

namespace zv::server {
namespace {

constexpr int kMaxJsonDepth = 32;
constexpr std::size_t kMinAccessToken = 16;
constexpr std::size_t kMaxAccessToken = 512;
constexpr int kUsernameIdDigits = 6;
// How often the battle service looks at its deadlines; they are seconds long, so this only bounds the lateness.
constexpr auto kBattleTickInterval = std::chrono::milliseconds(100);
constexpr std::string_view kBattleSocketPath = "/battle_ws";

// Holds an exclusive lock on DIR/backend.lock for the backend's life, so two backends never share a folder.
class FolderLock {
public:
    // Returns either the lock or a message for the operator. O_CLOEXEC keeps a program started
    // from this process from inheriting the descriptor and with it the lock.
    static std::variant<std::unique_ptr<FolderLock>, std::string> Take(const std::filesystem::path& dir) {
        const auto path = dir / "backend.lock";
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return "cannot open " + path.string();
        // LOCK_NB makes a second backend fail at once with a clear message instead of waiting for
        // the first to end.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return "the data folder " + dir.string() + " is already in use by another backend";
        }
        return std::unique_ptr<FolderLock>(new FolderLock(fd));
    }
    // Closing the descriptor releases the lock; the file itself stays. The kernel does the same
    // when the process dies, so a crash leaves no stale lock.
    ~FolderLock() { ::close(fd_); }

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

HttpReply JsonReply(int status, const Json& body) {
    HttpReply reply;
    reply.status = status;
    reply.body = body.dump();
    return reply;
}

std::optional<std::int64_t> ParseUid(std::string_view text) {
    std::int64_t value = 0;
    // The whole text must be one positive number that fits 64 bits: "12a" stops early, an empty or
    // too long text sets `error`, and "0" and "-5" fail the last test.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// Takes two hex characters of the token for each digit, so "ff" is 255 and gives 5. The result
// stays text, which keeps leading zeros.
std::string Digits(int count) {
    const std::string token = RandomToken(static_cast<std::size_t>(count));
    std::string digits;
    for (int i = 0; i < count; ++i) digits.push_back(static_cast<char>('0' + std::stoi(token.substr(2 * i, 2), nullptr, 16) % 10));
    return digits;
}

}  // namespace

// Lives on the heap and never moves, which the callbacks and the ticker rely on as they capture
// `this`. `mutex_` guards the database connection and the fault seam.
class Backend::Impl {
public:
    Impl(BackendOptions options, std::unique_ptr<FolderLock> lock, Secrets secrets, ServerContent content,
         std::unique_ptr<Store> store, BattleConfig battleConfig, wire::BattleKey battleKey)
        : options_(std::move(options)),
          lock_(std::move(lock)),
          secrets_(std::move(secrets)),
          content_(std::move(content)),
          store_(std::move(store)),
          calendar_(options_.calendar ? options_.calendar : &systemCalendar_),
          battleKey_(std::move(battleKey)),
          battleRecords_(MakeSqliteBattleRecords(*store_, mutex_, *calendar_)),
          battle_(std::make_unique<BattleService>(std::move(battleConfig), battleKey_, *battleRecords_, *calendar_)) {
        // Merges the route tables into one map keyed by path. `emplace` keeps the first entry if
        // two tables name the same path.
        for (auto list : {AccountRoutes(), SaveRoutes(), PlayRoutes(), MailStyleRoutes(), ContentRoutes()})
            for (const Route& route : list) routes_.emplace(std::string(route.path), route);
    }

    std::optional<std::string> Listen() {
        std::optional<TlsFiles> tls;
        // Setting either path asks for TLS, so a half-filled pair goes to the listener and does
        // not silently fall back to plain HTTP.
        if (!options_.tlsCertificate.empty() || !options_.tlsPrivateKey.empty())
            tls = TlsFiles{options_.tlsCertificate, options_.tlsPrivateKey};
        auto started = HttpListener::Start(
            options_.listenAddress, options_.port, [this](const HttpRequest& request) { return Handle(request); }, tls,
            [this](const HttpRequest& request, std::shared_ptr<WsLink> link) { return Upgrade(request, std::move(link)); });
        if (auto* error = std::get_if<std::string>(&started)) return *error;
        listener_ = std::move(std::get<std::unique_ptr<HttpListener>>(started));
        url_ = options_.publicUrl.empty()
                   ? std::string(tls ? "https://" : "http://") +
                         (options_.listenAddress.find(':') != std::string::npos ? "[" + options_.listenAddress + "]"
                                                                                : options_.listenAddress) +
                         ":" + std::to_string(listener_->Port())
                   : options_.publicUrl;
        const Json client = {{"serverUrl", url_},
                             {"requestKey", secrets_.requestKey.ToHex()},
                             {"stateDocumentUrl", url_ + "/cn-android.json"},
                             {"accountServerUrl", url_},
                             {"globalAccountServerUrl", url_ + std::string(kGlobalAccountPrefix)},
                             {"phoneAccountServerUrl", url_ + std::string(kPhoneAccountPrefix)},
                             {"battleServerUrl", url_},
                             {"battleKey", battleKey_.Text()},
                             {"apiVersion", wire::kApiVersion}};
        // The file holds the request key and the battle key, hence the private write. It tells a
        // client how to reach and talk to this backend.
        if (auto error = WritePrivateFile(options_.dataDir / "client.json", client.dump(2))) return error;
        // The mutex here is local and guards nothing; the condition variable merely needs one. The
        // predicate is always false, so each wait lasts the full interval unless a stop request
        // ends it early.
        ticker_ = std::jthread([this](std::stop_token stop) {
            std::mutex idle;
            std::unique_lock hold(idle);
            std::condition_variable_any wake;
            while (!stop.stop_requested()) {
                wake.wait_for(hold, stop, kBattleTickInterval, [] { return false; });
                // Asked again after the wait so that a stop request is not followed by one more
                // tick.
                if (!stop.stop_requested()) battle_->Tick();
            }
        });
        return std::nullopt;
    }

    void Stop() {
        // The ticker ends first, so no tick runs while the listener shuts down. After the join it
        // is no longer joinable, which lets the destructor call Stop again after an explicit call.
        if (ticker_.joinable()) {
            ticker_.request_stop();
            ticker_.join();
        }
        if (listener_) listener_->Stop();
    }

    void SetSeam(FaultSeam seam) {
        std::lock_guard lock(mutex_);
        seam_ = std::move(seam);
    }

    std::uint16_t Port() const { return listener_ ? listener_->Port() : 0; }
    const std::string& Url() const { return url_; }
    std::string KeyHex() const { return secrets_.requestKey.ToHex(); }

private:
    HttpReply Handle(const HttpRequest& request) {
        // The seam is copied under the lock and called without it, so one that blocks does not
        // hold up other requests and one that sets a new seam does not deadlock. A reply from it
        // replaces all normal handling.
        FaultSeam seam;
        {
            std::lock_guard lock(mutex_);
            seam = seam_;
        }
        if (seam) {
            if (auto forced = seam(request)) return *forced;
        }
        // The battle records take the lock themselves.
        if (auto reply = HandleBattleHttp(std::string_view(request.target).substr(0, request.target.find('?')), request,
                                          *battleRecords_, battle_->Config(), battleKey_, *calendar_))
            return *reply;
        // From here on requests run one at a time. The battle paths must be answered above this
        // line: their records were given this same mutex, which is not recursive.
        std::lock_guard lock(mutex_);
        const std::string_view target = request.target;
        const auto queryAt = target.find('?');
        const std::string_view path = target.substr(0, queryAt);
        const std::string_view query = queryAt == std::string_view::npos ? "" : target.substr(queryAt + 1);
        // Paths are compared as written and never percent-decoded, so any with "%" is refused
        // outright, as are "..", "//" and backslashes. The query is not covered by this test.
        if (path.empty() || path.front() != '/' || path.find("..") != std::string_view::npos ||
            path.find('\\') != std::string_view::npos || path.find("//") != std::string_view::npos ||
            path.find('%') != std::string_view::npos)
            return TextReply(400, "bad path");

        // Only the base is cut off and its following slash is kept, because the route keys begin
        // with one, as in "/user/login".
        if (path.starts_with(std::string(wire::kPathBase) + "/")) return HandleBackend(request, path.substr(wire::kPathBase.size()));
        if (path == "/account/login" && request.method == "POST") return AccountLogin(request);
        CredentialContext credentials{store_->Db(), *calendar_, outbox_};
        // Each of these handlers gives an empty result for a path that is not its own, and the
        // request then falls through to the next test.
        if (auto reply = HandleCredentialAccounts(path, request, credentials)) return *reply;
        WebContext web{store_->Db(), content_, pagesDir_, credentials};
        if (auto reply = HandleWebPages(path, query, request, web)) return *reply;
        if (path == "/cn-android.json" && request.method == "GET") return JsonReply(200, content_.serverState);
        // The number cut off is the length of the prefix: 7 for "/packs/", 9 for "/content/" and
        // 19 for "/api/report/upload/". "/packs/a/b.bin" leaves "a/b.bin", the form that the
        // signature covers.
        if (path.starts_with("/packs/") && request.method == "GET") return ServePack(path.substr(7), query);
        if (path.starts_with("/content/") && request.method == "GET") return ServeCatalogFile(path.substr(9));
        if (path == "/api/collect" && request.method == "POST") return CollectBehaviour(request);
        if (path == "/api/report/info" && request.method == "POST") return FileReport(request);
        if (path.starts_with("/api/report/upload/") && request.method == "PUT")
            return StoreReportArchive(request, path.substr(19));
        if (path == "/" && (request.method == "GET" || request.method == "HEAD")) return TextReply(200, "zorvane backend");
        return TextReply(404, "not found");
    }

    // "/battle_ws" with a valid bearer battle token becomes a connection of the battle service.
    std::variant<WsCallbacks, HttpReply> Upgrade(const HttpRequest& request, std::shared_ptr<WsLink> link) {
        if (std::string_view(request.target).substr(0, request.target.find('?')) != kBattleSocketPath)
            return TextReply(404, "not found");
        // `mutex_` is not taken here, since the battle records lock it themselves for the token
        // lookup.
        const auto token = BearerToken(request);
        const auto uid = token ? battleRecords_->UidOfBattleToken(*token) : std::nullopt;
        if (!uid) return TextReply(401, "battle token not valid");
        const std::weak_ptr<WsLink> weak = link;
        // The returned id ties the socket to the service: the callbacks below pass it on with each
        // message and with the close. Frames sent after the connection has gone are dropped,
        // because the weak pointer no longer locks.
        const auto id = battle_->Open(*uid, BattleLink{
                                                .send = [weak](std::string frame) {
                                                    if (auto live = weak.lock()) live->Send(std::move(frame));
                                                },
                                                .close = [weak](int code, std::string reason) {
                                                    if (auto live = weak.lock()) live->Close(code, std::move(reason));
                                                }});
        // The service holds the link weakly: the connection's own pending reads keep it alive, and nothing else.
        return WsCallbacks{.onMessage = [this, id](std::string message) { battle_->Receive(id, message); },
                           .onClosed = [this, id] { battle_->Closed(id); }};
    }

    // Failures up to and including the body check get a plain text reply with an HTTP error. Once
    // the route runs, a refusal travels inside the sealed reply like a success.
    HttpReply HandleBackend(const HttpRequest& request, std::string_view path) {
        const auto found = routes_.find(std::string(path));
        if (found == routes_.end()) return TextReply(404, "no such operation");
        const Route& route = found->second;
        // Only POST is told apart: a route that is not POST accepts any other method.
        if ((request.method == "POST") != route.post) return TextReply(405, "wrong method");

        const auto uid = Authenticate(request);
        if (!uid) return TextReply(401, "session not valid");

        Json body = Json::object();
        if (route.post) {
            const auto plain = wire::Open(secrets_.requestKey, request.body);
            if (!plain) return TextReply(400, "body cannot be deciphered");
            // Depth is measured on the text, before a tree is built from it.
            if (NestsDeeperThan(*plain, kMaxJsonDepth)) return TextReply(400, "body nests too deep");
            // With exceptions turned off, malformed JSON comes back as a discarded value, which
            // the next line tests.
            body = Json::parse(*plain, nullptr, false);
            if (body.is_discarded() || !body.is_object()) return TextReply(400, "body is not a JSON object");
        }
        const std::string deviceId = wire::FindHeader(request.headers, wire::header::kDeviceId).value_or("");
        Json reply;
        try {
            // Declared inside the `try` so that a refusal destroys it before the handler runs.
            // Without a commit that rolls back everything the route had written.
            SQLite::Transaction transaction(store_->Db());
            RouteContext context{*store_,     store_->Db(), content_, secrets_, *calendar_, url_, *uid, body,
                                 deviceId,    options_.packsDir};
            reply = route.run(context);
            transaction.commit();  // on disk before the reply leaves
        } catch (const Refusal& refusal) {
            log::Info("{} refused for {}: {}", path, *uid, refusal.code);
            // Gives the client both the refusal's code and its numeric reason; the reply is sealed
            // below in the same way as a successful one.
            reply = {{"status", "FAIL"}, {"code", refusal.code}, {"reason", static_cast<int>(refusal.reason)}};
        }
        HttpReply out;
        out.body = wire::Seal(secrets_.requestKey, reply.dump());
        out.contentType = std::string(wire::kBodyContentType);
        return out;
    }

    std::optional<std::int64_t> Authenticate(const HttpRequest& request) {
        const auto session = wire::FindHeader(request.headers, wire::header::kSession);
        const auto uidText = wire::FindHeader(request.headers, wire::header::kUid);
        // The uid header must be present, though it may be empty for the sign-ins described below.
        if (!session || session->empty() || !uidText) return std::nullopt;
        const auto uid = ParseUid(*uidText);
        // Sessions are found by hash, as the token itself is not stored. Tokens of the kinds
        // "battle" and "web" do not authorise game operations.
        SQLite::Statement q(store_->Db(), "SELECT uid, kind FROM sessions WHERE token_hash = ? AND kind IN "
                                          "('game', 'email', 'phone')");
        q.bind(1, HashToken(*session));
        if (!q.executeStep()) return std::nullopt;
        const std::int64_t owner = q.getColumn(0).getInt64();
        // The e-mail and phone sign-ins hand out a token alone; their games may leave X-UID empty.
        if (uidText->empty() && q.getColumn(1).getString() != "game") return owner;
        // A uid that is given must be the session's owner, whatever the kind. A game session with
        // an empty uid also ends here, since ParseUid finds no number in it.
        if (!uid || owner != *uid) return std::nullopt;
        return owner;
    }

    // The account server: plain JSON. The first sign-in of a user id fixes its access token; any other is refused.
    HttpReply AccountLogin(const HttpRequest& request) {
        if (NestsDeeperThan(request.body, kMaxJsonDepth)) return TextReply(400, "body nests too deep");
        const Json body = Json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return TextReply(400, "body is not a JSON object");
        wire::AccessStruct access;
        // A record of the wrong shape is answered with HTTP 200 and code 400 in the body, as are
        // malformed values further down.
        try {
            access = wire::ReadRecord<wire::AccessStruct>(body);
        } catch (const wire::RecordError& e) {
            return JsonReply(200, {{"code", 400}, {"json", ""}, {"msg", e.what()}});
        }
        if (access.uid <= 0 || access.access_token.size() < kMinAccessToken ||
            access.access_token.size() > kMaxAccessToken)
            return JsonReply(200, {{"code", 400}, {"json", ""}, {"msg", "uid or access token malformed"}});

        const std::int64_t now = calendar_->UnixSeconds();
        const std::string tokenHash = HashToken(access.access_token);
        wire::AccessStruct reply;
        reply.uid = access.uid;
        // Covers the account, its welcome mail and its session, so a failure part-way leaves none
        // of them behind.
        SQLite::Transaction transaction(store_->Db());
        SQLite::Statement find(store_->Db(), "SELECT access_hash FROM accounts WHERE uid = ?");
        find.bind(1, access.uid);
        if (find.executeStep()) {
            // The stored hash is compared with the hash of the token just sent. Returning from
            // here skips the commit and leaves existing sessions alone.
            if (!SameSecret(find.getColumn(0).getString(), tokenHash)) {
                log::Warning("account server: refused a foreign access token for {}", access.uid);
                reply.status = "FAIL";
                reply.msg = "access token refused";
                Json out = wire::WriteRecord(reply);
                // The code is 0 even for this refusal, so a client has to read "status" to tell
                // the two apart.
                out["code"] = 0;
                return JsonReply(200, out);
            }
        } else {
            SQLite::Statement create(store_->Db(),
                                     "INSERT INTO accounts (uid, access_hash, username_id, created) VALUES (?, ?, ?, ?)");
            create.bind(1, access.uid);
            create.bind(2, tokenHash);
            create.bind(3, Digits(kUsernameIdDigits));
            create.bind(4, now);
            create.exec();
            // The template must exist in the content: `at` throws otherwise, and the new account
            // is rolled back with it.
            SendMail(store_->Db(), access.uid, content_.mails.at("welcome"), "welcome", now);
            log::Info("account server: new account {}", access.uid);
        }
        // One game session per account: a new sign-in ends the one before.
        const std::string session = RandomToken();
        // Only the "game" kind is dropped; battle, web, e-mail and phone sessions of the account
        // stay valid.
        SQLite::Statement drop(store_->Db(), "DELETE FROM sessions WHERE uid = ? AND kind = 'game'");
        drop.bind(1, access.uid);
        drop.exec();
        SQLite::Statement insert(store_->Db(),
                                 "INSERT INTO sessions (token_hash, uid, kind, created) VALUES (?, ?, 'game', ?)");
        insert.bind(1, HashToken(session));
        insert.bind(2, access.uid);
        insert.bind(3, now);
        insert.exec();
        // Committed before the reply is built, so the session already exists when the client first
        // uses it.
        transaction.commit();
        reply.status = "OK";
        reply.session = session;
        Json out = {{"code", 0}, {"json", ""}};
        out.update(wire::WriteRecord(reply));
        return JsonReply(200, out);
    }

    HttpReply ServeCatalogFile(std::string_view name) {
        const auto published = PublishedCatalog(options_.packsDir);
        // Only the two names of the published catalogue are served here without a signature; any
        // other file in the packs folder is reported as not found.
        if (!published || (name != published->catalog && name != published->checksum)) return TextReply(404, "not found");
        const auto file = FileInside(options_.packsDir, name);
        if (!file || !std::filesystem::is_regular_file(*file)) return TextReply(404, "not found");
        HttpReply reply;
        reply.file = *file;
        return reply;
    }

    HttpReply ServePack(std::string_view relative, std::string_view query);

    // The behaviour collector keeps each upload as it came; nobody reads them here but a developer.
    HttpReply CollectBehaviour(const HttpRequest& request) {
        SQLite::Transaction transaction(store_->Db());
        SQLite::Statement insert(store_->Db(), "INSERT INTO behaviour (received, body) VALUES (?, ?)");
        insert.bind(1, calendar_->UnixSeconds());
        insert.bind(2, request.body);
        insert.exec();
        transaction.commit();
        return TextReply(200, "ok");
    }

    HttpReply FileReport(const HttpRequest& request) {
        if (NestsDeeperThan(request.body, kMaxJsonDepth)) return TextReply(400, "body nests too deep");
        const Json info = Json::parse(request.body, nullptr, false);
        if (info.is_discarded() || !info.is_object()) return TextReply(400, "body is not a JSON object");
        // The id goes back to the client, which puts it in the path when it uploads the archive.
        const std::string bugId = RandomToken(8);
        SQLite::Transaction transaction(store_->Db());
        SQLite::Statement insert(store_->Db(), "INSERT INTO reports (bug_id, received, info) VALUES (?, ?, ?)");
        insert.bind(1, bugId);
        insert.bind(2, calendar_->UnixSeconds());
        insert.bind(3, info.dump());
        insert.exec();
        transaction.commit();
        return JsonReply(200, {{"bug_id", bugId}, {"msg", "filed"}});
    }

    // "<bug id>/<token>.zip": one archive per filed report, kept beside the database.
    HttpReply StoreReportArchive(const HttpRequest& request, std::string_view rest) {
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos || !rest.ends_with(".zip")) return TextReply(404, "not found");
        const std::string bugId(rest.substr(0, slash));
        // The 4 is the length of ".zip". For "b1/", 36 characters and ".zip" the size is 43 and
        // the slash is at 2, which leaves 43 - 2 - 1 - 4 = 36. The suffix contains no slash, so
        // the length cannot go below zero.
        const std::string_view token = rest.substr(slash + 1, rest.size() - slash - 1 - 4);
        // Allowing only hex digits and hyphens also refuses a second slash in the address.
        const bool tokenShape = token.size() == 36 && std::all_of(token.begin(), token.end(), [](char ch) {
            return ch == '-' || std::isxdigit(static_cast<unsigned char>(ch));
        });
        if (!tokenShape) return TextReply(400, "malformed report token");
        SQLite::Transaction transaction(store_->Db());
        // The id has to match a filed report before it becomes part of a file name; ids are made
        // by FileReport, not chosen by the client.
        SQLite::Statement find(store_->Db(), "SELECT archive FROM reports WHERE bug_id = ?");
        find.bind(1, bugId);
        if (!find.executeStep()) return TextReply(404, "no such report");
        if (!find.getColumn(0).isNull()) return TextReply(409, "report already has its archive");
        const std::string name = bugId + ".zip";
        // The file is written before the row is marked. If the write fails, the column stays NULL
        // and the client can upload again.
        if (auto error = WritePrivateFile(options_.dataDir / "reports" / name, request.body)) {
            log::Error("error report {}: {}", bugId, *error);
            return TextReply(500, "cannot keep the archive");
        }
        SQLite::Statement update(store_->Db(), "UPDATE reports SET archive = ? WHERE bug_id = ?");
        update.bind(1, name);
        update.bind(2, bugId);
        update.exec();
        transaction.commit();
        return TextReply(200, "ok");
    }

    // Members are built in this order, whatever the constructor's list says. `options_` comes
    // first because the calendar choice and the two paths further down read it.
    BackendOptions options_;
    std::unique_ptr<FolderLock> lock_;
    Secrets secrets_;
    ServerContent content_;
    std::unique_ptr<Store> store_;
    SystemCalendar systemCalendar_;
    // Points to the caller's calendar, which must then outlive the backend, or to
    // `systemCalendar_` just above.
    const Calendar* calendar_;
    // Filled in the constructor and only read afterwards.
    std::map<std::string, Route, std::less<>> routes_;
    std::unique_ptr<HttpListener> listener_;
    std::string url_;
    std::filesystem::path outbox_ = options_.dataDir / "outbox.txt";
    std::filesystem::path pagesDir_ = options_.contentDir / "pages";
    // Stands before `battleRecords_`, which keeps using it, so it is built earlier and destroyed
    // later. The same holds for the records and the battle service that is given them.
    std::mutex mutex_;
    FaultSeam seam_;
    wire::BattleKey battleKey_;
    std::unique_ptr<BattleRecords> battleRecords_;
    std::unique_ptr<BattleService> battle_;
    std::jthread ticker_;
};

// A signed address: "/packs/<path>?expires=<unix seconds>&sig=<hex HMAC of path, a line break and expires>".
HttpReply Backend::Impl::ServePack(std::string_view relative, std::string_view query) {
    std::string expires;
    std::string signature;
    // Takes the pairs one by one. A piece without "=" or with another name is ignored, and the
    // last one wins if a name is repeated.
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos) {
            if (pair.substr(0, eq) == "expires") expires = std::string(pair.substr(eq + 1));
            if (pair.substr(0, eq) == "sig") signature = std::string(pair.substr(eq + 1));
        }
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
    // Signs the expiry as the text received, so changing it breaks the signature. The line break
    // marks where the path ends: without it "a1" with "5" and "a" with "15" would sign the same
    // text.
    const std::string expected = Sign(secrets_, std::string(relative) + "\n" + expires);
    std::int64_t until = 0;
    const auto [end, error] = std::from_chars(expires.data(), expires.data() + expires.size(), until);
    if (signature.empty() || !SameSecret(signature, expected) || error != std::errc() ||
        end != expires.data() + expires.size())
        return TextReply(403, "address not signed");
    // An address is still good in the very second it names.
    if (until < calendar_->UnixSeconds()) return TextReply(403, "address expired");
    const auto file = FileInside(options_.packsDir, relative);
    if (!file || !std::filesystem::is_regular_file(*file)) return TextReply(404, "not found");
    HttpReply reply;
    reply.file = *file;
    reply.contentType = "application/octet-stream";
    return reply;
}

Backend::Backend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Ends the ticker and the listener while Impl is still whole, since both call into its members.
Backend::~Backend() { Stop(); }

// Each step returns its message on failure, and whatever was already acquired, the folder lock
// included, is released on the way out.
std::variant<std::unique_ptr<Backend>, std::string> Backend::Start(BackendOptions options) {
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error) return "cannot make the data folder " + options.dataDir.string() + ": " + error.message();
    ::chmod(options.dataDir.c_str(), 0700);
    // Taken before anything in the folder is read or created, so two backends started together on
    // an empty folder cannot both write secrets or open the database.
    auto lock = FolderLock::Take(options.dataDir);
    if (auto* message = std::get_if<std::string>(&lock)) return *message;
    auto content = LoadServerContent(options.contentDir);
    if (auto* message = std::get_if<std::string>(&content)) return *message;
    auto secrets = LoadOrCreateSecrets(options.dataDir);
    if (auto* message = std::get_if<std::string>(&secrets)) return *message;
    auto store = Store::Open(options.dataDir / "backend.db");
    if (auto* message = std::get_if<std::string>(&store)) return *message;
    auto battleConfig = LoadBattleConfig(options.contentDir / "battle.json");
    if (auto* message = std::get_if<std::string>(&battleConfig)) return *message;
    auto battleKey = LoadOrCreateBattleKey(options.dataDir);
    if (auto* message = std::get_if<std::string>(&battleKey)) return *message;
    auto impl = std::make_unique<Impl>(std::move(options), std::move(std::get<0>(lock)), std::get<Secrets>(secrets),
                                       std::move(std::get<ServerContent>(content)), std::move(std::get<0>(store)),
                                       std::move(std::get<BattleConfig>(battleConfig)),
                                       std::get<wire::BattleKey>(battleKey));
    // Comes last because requests can arrive from this moment on and need everything loaded above.
    if (auto message = impl->Listen()) return *message;
    return std::unique_ptr<Backend>(new Backend(std::move(impl)));
}

std::uint16_t Backend::Port() const { return impl_->Port(); }
std::string Backend::Url() const { return impl_->Url(); }
std::string Backend::RequestKeyHex() const { return impl_->KeyHex(); }
// Can be called while the backend is running; a request already past the seam is not affected.
void Backend::SetFaultSeam(FaultSeam seam) { impl_->SetSeam(std::move(seam)); }
void Backend::Stop() {
    if (impl_) impl_->Stop();
}

}  // namespace zv::server
