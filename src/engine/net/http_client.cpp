/*
 * Sends HTTP requests through libcurl on a worker thread and hands the results back on the thread
 * that calls Poll. Send records a pending entry and queues the request; the worker runs the
 * transfer and stores a result; Poll matches results to pending entries by id and calls the
 * callbacks. The pending list belongs to the caller's side, and an id missing from it means that a
 * result is no longer wanted. Time-outs are judged in Poll against the client's clock, not by
 * curl.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "base/clock.h"
#include "base/log.h"

namespace zv::net {
namespace {

constexpr int kIdlePollMilliseconds = 1000;  // the worker wakes at once on new work; this only bounds a missed wake
// Declared long because curl_easy_setopt takes its value as a variadic argument and reads a long
// for this option.
constexpr long kConnectTimeoutSeconds = 30;  // a backstop for the worker; callers' time-outs come from the clock
constexpr std::size_t kMaxReplyInMemory = 64u << 20;  // larger replies must go to a file (downloadTo)

// Header names compare without regard to case. The casts matter because tolower is undefined for
// negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Works on the text alone and looks up no name. An IPv6 host may come in square brackets, which
// are removed first.
bool IsLoopbackHost(std::string host) {
    if (!host.empty() && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8 written as a dotted quad.
    int parts = 0;
    int value = -1;
    std::string first;
    for (const char ch : host + ".") {
        if (ch == '.') {
            if (value < 0 || value > 255) return false;
            if (parts == 0 && value != 127) return false;
            ++parts;
            value = -1;
        } else if (ch >= '0' && ch <= '9') {
            value = (value < 0 ? 0 : value * 10) + (ch - '0');
        } else {
            return false;
        }
    }
    return parts == 4;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

}  // namespace

std::optional<std::string> HttpResult::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return std::nullopt;
}

// Keeps repeated headers apart and in order of arrival, which Set-Cookie needs; Header gives only
// the first match.
std::vector<std::string> HttpResult::HeaderValues(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) values.push_back(value);
    return values;
}

// An empty optional means the address may be used. Any https address passes, while plain http
// passes only for a loopback host.
std::optional<std::string> HttpClient::AddressProblem(const std::string& url) {
    CURLU* parsed = curl_url();
    std::optional<std::string> problem;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        problem = "not a valid address";
    } else if (std::string_view(scheme) == "https") {
    } else if (std::string_view(scheme) == "http") {
        if (!IsLoopbackHost(host)) problem = "plain http is only for this machine; use https";
    } else {
        problem = std::string("unsupported scheme ") + scheme;
    }
    // Both pointers start null and curl_free accepts null, so this cleanup also serves an address
    // that did not parse.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return problem;
}

// Owns the curl multi handle and every transfer; runs on its own thread.
class HttpClient::Worker {
public:
    explicit Worker(HttpClientOptions options) : options_(std::move(options)), multi_(curl_multi_init()) {
        // Started in the constructor's body, when all members that Run uses have been built.
        thread_ = std::thread([this] { Run(); });
    }

    // The join comes before the transfers are touched, since until then they belong to the worker
    // thread. Transfers still running are dropped without a result.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        for (auto& [id, transfer] : transfers_) Release(*transfer);
        curl_multi_cleanup(multi_);
    }

    void Add(RequestId id, HttpRequest request, std::shared_ptr<std::atomic<std::int64_t>> received) {
        {
            std::lock_guard lock(mutex_);
            adds_.push_back({id, std::move(request), std::move(received)});
        }
        // Wakes the worker out of curl_multi_poll. A wake-up sent just before the poll begins
        // still counts, so the new request does not wait out the poll interval.
        curl_multi_wakeup(multi_);
    }

    void Cancel(RequestId id) {
        {
            std::lock_guard lock(mutex_);
            cancels_.push_back(id);
        }
        curl_multi_wakeup(multi_);
    }

    // Swaps the whole list out under the lock, so each result is handed over once.
    std::vector<std::pair<RequestId, HttpResult>> TakeFinished() {
        std::lock_guard lock(mutex_);
        return std::exchange(finished_, {});
    }

private:
    struct Added {
        RequestId id;
        HttpRequest request;
        std::shared_ptr<std::atomic<std::int64_t>> received;
    };

    // Curl holds bare pointers to this object and to its body, so it lives on the heap and must
    // stay until its easy handle is released.
    struct Transfer {
        RequestId id = 0;
        std::shared_ptr<std::atomic<std::int64_t>> received;
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        std::string body;
        FILE* file = nullptr;
        HttpResult result;
    };

    // Curl treats a return value other than the number of bytes offered as a write error and ends
    // the transfer. A short fwrite therefore fails the request just as an oversized reply does.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        t->result.bytesReceived += static_cast<std::int64_t>(bytes);
        // The shared counter lets the caller's thread see progress while the transfer runs. It
        // guards no other data, so relaxed order is enough.
        t->received->store(t->result.bytesReceived, std::memory_order_relaxed);
        if (t->file) return std::fwrite(data, 1, bytes, t->file);
        if (t->result.body.size() + bytes > kMaxReplyInMemory) return 0;  // curl then ends the transfer with an error
        t->result.body.append(data, bytes);
        return bytes;
    }

    // Curl calls this once for each header line, line ending included. The blank line that closes
    // the headers has no colon and is passed over.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string_view line(data, size * count);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            // A new status line (after a 100 or a proxy's answer) starts the headers afresh.
            t->result.headers.clear();
            // The reason is what follows the second space: "HTTP/1.1 404 Not Found" has spaces at
            // 8 and 12 and gives "Not Found". A status line without a second space gives an empty
            // reason.
            const auto first = line.find(' ');
            const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
            t->result.reason = second == std::string_view::npos ? "" : std::string(line.substr(second + 1));
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            t->result.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        }
        return size * count;
    }

    // Sets up one transfer on the worker thread and hands it to the multi handle. Nothing is sent
    // until Run next calls curl_multi_perform.
    void Start(RequestId id, HttpRequest request, std::shared_ptr<std::atomic<std::int64_t>> received) {
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->received = std::move(received);
        t->easy = curl_easy_init();
        t->body = std::move(request.body);
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect comes back as an ordinary 3xx response. Following it here would reach an
        // address that AddressProblem has not seen.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps curl from using signals for its time-outs, which do not work well in a program
        // with several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        if (options_.caFile) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caFile->c_str());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        // Lets Run get from a finished easy handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        // POST and PUT count as sending a body even when it is empty, so they go out with a length
        // of 0. A method such as DELETE without a body takes only the custom request line.
        const bool sendsBody = !t->body.empty() || request.method == "POST" || request.method == "PUT";
        if (request.method == "GET" && !sendsBody) {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else if (request.method == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else {
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        if (sendsBody) {
            // A request that may change something goes on a connection of its own: curl sends a request again,
            // unasked, when a reused connection closes before any answer, and the server may have acted on it.
            curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
            // Curl does not copy these bytes; it reads them from the Transfer's own body. The
            // explicit size allows zero bytes inside.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
        }
        // A name with nothing after the colon removes a header that curl would add itself. Without
        // this, curl may hold back a larger body while it waits for a 100 answer.
        t->headerList = curl_slist_append(t->headerList, "Expect:");
        for (const auto& [name, value] : request.headers) {
            // A header with an empty value is written "Name;" so that curl sends it rather than dropping it.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            t->headerList = curl_slist_append(t->headerList, line.c_str());
        }
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
        if (request.downloadTo) {
            t->file = std::fopen(request.downloadTo->c_str(), "wb");
            if (!t->file) {
                t->result.outcome = HttpOutcome::Failed;
                t->result.error = "cannot write " + request.downloadTo->string();
                // The handle has not joined the multi handle and the transfer is not in the map,
                // so the failure is reported and cleaned up right here.
                Finish(*t);
                Release(*t);
                return;
            }
        }
        curl_multi_add_handle(multi_, e);
        transfers_.emplace(id, std::move(t));
    }

    // The file is closed before the result is published, so a caller told of the result does not
    // meet a file still open for writing. The result is moved out, so this may run only once for a
    // transfer.
    void Finish(Transfer& t) {
        if (t.file) {
            std::fclose(t.file);
            t.file = nullptr;
        }
        std::lock_guard lock(mutex_);
        finished_.emplace_back(t.id, std::move(t.result));
    }

    // Frees curl's side without reporting anything, which is all a cancel needs. The easy handle
    // leaves the multi handle before its cleanup, and the header list is freed last because the
    // easy handle refers to it.
    void Release(Transfer& t) {
        if (t.file) std::fclose(t.file);
        t.file = nullptr;
        if (t.easy) {
            curl_multi_remove_handle(multi_, t.easy);
            curl_easy_cleanup(t.easy);
        }
        t.easy = nullptr;
        curl_slist_free_all(t.headerList);
        t.headerList = nullptr;
    }

    // Each round takes the queued work, lets curl move data, collects finished transfers and then
    // sleeps until there is activity or a wake-up. The lock is held only for the swap, so a caller
    // does not wait on network work.
    void Run() {
        for (;;) {
            std::vector<Added> adds;
            std::vector<RequestId> cancels;
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
                adds = std::exchange(adds_, {});
                cancels = std::exchange(cancels_, {});
            }
            // Adds go before cancels. If a request is sent and cancelled within one round, the
            // cancel must find the transfer; in the other order it would find nothing and the
            // transfer would run on.
            for (auto& added : adds) Start(added.id, std::move(added.request), std::move(added.received));
            for (const RequestId id : cancels) {
                const auto it = transfers_.find(id);
                if (it == transfers_.end()) continue;
                Release(*it->second);
                transfers_.erase(it);
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
                // Any complete reply counts as a Response, a 404 or 500 too. Failed means that
                // curl got no complete reply.
                if (message->data.result == CURLE_OK) {
                    long status = 0;
                    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
                    t->result.outcome = HttpOutcome::Response;
                    t->result.status = static_cast<int>(status);
                } else {
                    t->result.outcome = HttpOutcome::Failed;
                    t->result.error = curl_easy_strerror(message->data.result);
                }
                // The message becomes invalid once its handle leaves the multi handle, so the
                // result is read from it before Release. The erase then destroys the Transfer.
                const RequestId id = t->id;
                Finish(*t);
                Release(*t);
                transfers_.erase(id);
            }
            curl_multi_poll(multi_, nullptr, 0, kIdlePollMilliseconds, nullptr);
        }
    }

    // Declared before multi_, so curl is initialised before curl_multi_init runs and cleaned up
    // after the destructor has freed the handles.
    CurlGlobal global_;
    HttpClientOptions options_;
    CURLM* multi_;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;  // worker thread only
    std::mutex mutex_;
    bool stop_ = false;
    std::vector<Added> adds_;
    std::vector<RequestId> cancels_;
    std::vector<std::pair<RequestId, HttpResult>> finished_;
    std::thread thread_;
};

HttpClient::HttpClient(const Clock& clock, HttpClientOptions options)
    : clock_(clock), worker_(std::make_unique<Worker>(std::move(options))) {}

// Defined here, where Worker is a complete type, as destroying the unique_ptr requires. Callbacks
// still pending are dropped uncalled.
HttpClient::~HttpClient() = default;

// The callback never runs inside this call. Even a refused request returns an id and reports its
// failure from a later Poll, so callers have one path for every outcome.
RequestId HttpClient::Send(HttpRequest request, Callback done, std::optional<std::weak_ptr<void>> owner) {
    const RequestId id = nextId_++;
    const double now = clock_.Seconds();
    auto received = std::make_shared<std::atomic<std::int64_t>>(0);
    // The counter is shared with the worker. The deadline counts from now: sent at 100 with a
    // time-out of 30, the request expires at 130.
    pending_.emplace_back(id, Pending{std::move(done), std::move(owner), now + request.timeoutSeconds,
                                      request.stallSeconds, received, 0, now});
    // A line break would end the header early and turn the rest into another line; a colon in the
    // name would move the split between name and value.
    const bool headersClean = std::none_of(request.headers.begin(), request.headers.end(), [](const auto& header) {
        return header.first.find_first_of("\r\n:") != std::string::npos || header.first.empty() ||
               header.second.find_first_of("\r\n") != std::string::npos;
    });
    std::optional<std::string> problem = AddressProblem(request.url);
    if (!problem && !headersClean) problem = "a header holds a line break or a colon in its name";
    if (problem) {
        HttpResult refused;
        refused.outcome = HttpOutcome::Failed;
        refused.error = *problem;
        refusedEarly_.emplace_back(id, std::move(refused));
        return id;
    }
    worker_->Add(id, std::move(request), std::move(received));
    return id;
}

// Once the pending entry is gone the callback will not run, even if the worker has already
// finished: Poll drops a result whose id it cannot find.
void HttpClient::Cancel(RequestId id) {
    const auto it = std::find_if(pending_.begin(), pending_.end(), [id](const auto& p) { return p.first == id; });
    if (it == pending_.end()) return;
    pending_.erase(it);
    worker_->Cancel(id);
}

std::size_t HttpClient::InFlight() const { return pending_.size(); }

// Gives 0 for an id that is unknown or already delivered, the same as for a request that has
// received nothing.
std::int64_t HttpClient::BytesReceived(RequestId id) const {
    const auto it = std::find_if(pending_.begin(), pending_.end(), [id](const auto& p) { return p.first == id; });
    return it == pending_.end() ? 0 : it->second.received->load(std::memory_order_relaxed);
}

// Without an owner the callback runs whatever happens. With one, an expired owner means the result
// is dropped silently.
void HttpClient::Deliver(Pending pending, HttpResult result) {
    if (pending.owner && pending.owner->expired()) return;
    if (pending.done) pending.done(std::move(result));
}

void HttpClient::Poll() {
    // Finished results are matched before time-outs are checked, so a reply that is already here
    // wins even if its deadline has passed.
    auto finished = worker_->TakeFinished();
    for (auto& early : std::exchange(refusedEarly_, {})) finished.push_back(std::move(early));
    // Collect first, call afterwards: a callback may send or cancel requests.
    std::vector<std::pair<Pending, HttpResult>> ready;
    for (auto& [id, result] : finished) {
        const auto it = std::find_if(pending_.begin(), pending_.end(), [id](const auto& p) { return p.first == id; });
        if (it == pending_.end()) continue;  // cancelled or timed out meanwhile
        ready.emplace_back(std::move(it->second), std::move(result));
        pending_.erase(it);
    }
    const double now = clock_.Seconds();
    for (auto it = pending_.begin(); it != pending_.end();) {
        Pending& p = it->second;
        const std::int64_t seen = p.received->load(std::memory_order_relaxed);
        // Progress is dated by the Poll that notices it, not by the arrival of the bytes, so the
        // stall time is only as fine as the polling.
        if (seen != p.lastSeen) {
            p.lastSeen = seen;
            p.lastProgress = now;
        }
        const bool stalled = p.stallSeconds && now - p.lastProgress >= *p.stallSeconds;
        // The deadline itself is already too late: at 130 a request due at 130 times out. Without
        // stallSeconds only the deadline applies.
        if (now < p.deadline && !stalled) {
            ++it;
            continue;
        }
        // Stops the transfer on the worker. If it finishes before the cancel is read, its result
        // finds no pending entry at the next Poll and is dropped.
        worker_->Cancel(it->first);
        HttpResult late;
        late.outcome = HttpOutcome::TimedOut;
        late.bytesReceived = seen;
        late.error = stalled ? "the operation was cancelled: the reply stopped coming"
                             : "the operation was cancelled: no complete reply in time";
        ready.emplace_back(std::move(it->second), std::move(late));
        it = pending_.erase(it);
    }
    // By now the loops over pending_ are done, so a callback that sends a request and makes the
    // list grow cannot invalidate an iterator in use.
    for (auto& [pending, result] : ready) Deliver(std::move(pending), std::move(result));
}

}  // namespace zv::net
