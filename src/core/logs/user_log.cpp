/*
 * Append writes each event as one JSON line, and Flush sends the collected lines in three steps.
 * The worker reads the file and builds the body in a shared Prepared, Send posts it, and the reply
 * handler lets RemoveUploaded cut the sent bytes from the file. isFlushing_ is held across all
 * three steps, so each way out of them has to clear it.
 */
#include "core/logs/user_log.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "base/bounded_json.h"
#include "base/clock.h"
#include "base/durable_file.h"
#include "base/log.h"
#include "core/logs/local_time.h"
#include "core/logs/log_ports.h"
#include "engine/platform/device_info.h"

namespace zv::logs {
namespace {

UserLog* gInstance = nullptr;

// A line of the file is one small event; anything nested deeper is not one of ours.
constexpr JsonLimits kLineLimits{
    .maxBytes = std::size_t{64} * 1024, .maxDepth = 8, .maxMembersPerObject = 64, .maxElementsPerArray = 256};

// Times are 10 ms units since 1970; beyond this a line is not one this program wrote (and a difference of two could
// overflow).
constexpr std::int64_t kLatestTime = std::int64_t(1) << 53;

// The indent of -1 keeps the value on one line, which the line-based file depends on; line breaks
// inside strings are escaped. Invalid UTF-8 is replaced instead of making dump throw.
std::string Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// What one upload carries between its steps: Flush fills in the device, the worker the rest, and
// Send and the reply handler read it. An empty body with missing unset means that the file had
// whole lines but no usable event.
struct UserLog::Prepared {
    DeviceInfo device;
    std::string uploaded;  // the bytes of the file that this upload covers
    std::string body;      // the upload record, when there was anything to send
    std::vector<std::string> badLines;
    bool missing = false;
};

UserLog::UserLog(std::filesystem::path cacheFolder, const Calendar& calendar, std::string collectorBaseUrl,
                 UserLogPorts ports)
    : folder_(std::move(cacheFolder)),
      calendar_(calendar),
      collectorBaseUrl_(std::move(collectorBaseUrl)),
      ports_(std::move(ports)) {
    if (!gInstance) gInstance = this;
}

// If this was the instance, another living log does not take over; Add then drops events until a
// new one is constructed.
UserLog::~UserLog() {
    if (gInstance == this) gInstance = nullptr;
}

UserLog* UserLog::Instance() {
    return gInstance;
}

void UserLog::Add(std::string_view act, const std::vector<MoveParam>& ps) {
    if (!gInstance) {
        log::Warning("Behaviour log event {} dropped: no behaviour log", act);
        return;
    }
    gInstance->Append(act, ps);
}

void UserLog::Append(std::string_view act, const std::vector<MoveParam>& ps) {
    nlohmann::ordered_json move;
    // Local milliseconds are cut to 10 ms units: 1234567 becomes 123456.
    move["time"] = LocalMilliseconds(calendar_) / 10;
    move["act"] = act;
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    // The visit keeps each parameter's type, so a text is stored as a JSON string and an integer
    // as a number.
    for (const MoveParam& p : ps) std::visit([&](const auto& value) { params.push_back(value); }, p);
    move["ps"] = std::move(params);
    std::error_code error;
    // The error is not examined here, because a missing folder makes the stream below fail and
    // that is reported.
    std::filesystem::create_directories(folder_, error);
    std::ofstream file(FilePath(), std::ios::app | std::ios::binary);
    file << Dump(move) << '\n';
    file.flush();
    if (!file) log::Error("Could not append to the behaviour log {}", FilePath().string());
}

void UserLog::Flush() {
    if (isFlushing_.exchange(true)) return;
    auto prepared = std::make_shared<Prepared>();
    // The device is asked on the caller's thread, before the worker starts, so the worker needs
    // only the stored copy.
    if (ports_.device) prepared->device = ports_.device();
    if (!ports_.runner || !ports_.http) {
        log::Error("Behaviour log upload has no worker or network");
        isFlushing_.store(false);
        return;
    }
    ports_.runner->Run(
        [path = FilePath(), prepared] {
            const auto text = ReadWholeFile(path);
            if (!text || text->empty()) {
                prepared->missing = true;
                return;
            }
            // Only whole lines are covered: a line still being appended stays for the next upload.
            const std::size_t lastBreak = text->rfind('\n');
            if (lastBreak == std::string::npos) {
                prepared->missing = true;
                return;
            }
            // For "a", "b" and a half-written "ha", the covered bytes end after the break that
            // follows "b". RemoveUploaded later compares exactly these bytes, so they are kept
            // unchanged, with blank and bad lines included.
            prepared->uploaded = text->substr(0, lastBreak + 1);
            std::vector<nlohmann::ordered_json> moves;
            // Starting from the largest value lets the first good line set the minimum.
            std::int64_t startTime = std::numeric_limits<std::int64_t>::max();
            std::size_t at = 0;
            while (at < prepared->uploaded.size()) {
                const std::size_t end = prepared->uploaded.find('\n', at);
                const std::string_view line = std::string_view(prepared->uploaded).substr(at, end - at);
                at = end + 1;
                if (line.empty() || line == "\r") continue;
                nlohmann::ordered_json move;
                const auto refusal = ParseBoundedJson(line, move, kLineLimits);
                // The order matters: contains comes before each index because indexing a missing
                // key would add it, and the type tests come before get because it throws on a
                // wrong type.
                if (refusal || !move.is_object() || !move.contains("time") || !move["time"].is_number_integer() ||
                    !move.contains("act") || !move["act"].is_string() || !move.contains("ps") ||
                    !move["ps"].is_array() || move["time"].get<std::int64_t>() < 0 ||
                    move["time"].get<std::int64_t>() > kLatestTime) {
                    // Only the first 200 bytes are kept for the warning, so a huge broken line
                    // does not fill the log.
                    prepared->badLines.emplace_back(line.substr(0, 200));
                    continue;
                }
                // Each event is flattened into one array: time, act, then its parameters, so act
                // "buy" with "hat" and 2 becomes [time, "buy", "hat", 2].
                nlohmann::ordered_json entry = nlohmann::ordered_json::array();
                const std::int64_t time = move["time"].get<std::int64_t>();
                startTime = std::min(startTime, time);
                entry.push_back(time);
                entry.push_back(move["act"]);
                for (const auto& p : move["ps"]) entry.push_back(p);
                moves.push_back(std::move(entry));
            }
            if (moves.empty()) return;
            nlohmann::ordered_json serial;
            serial["uid"] = prepared->device.uniqueIdentifier;
            serial["pid"] = "";
            serial["model"] = prepared->device.model;
            serial["sys"] = prepared->device.operatingSystem;
            serial["startTime"] = startTime;
            serial["moves"] = nlohmann::ordered_json::array();
            for (auto& entry : moves) {
                // Times become offsets from the earliest one: 500 and 520 are sent as 0 and 20
                // with a startTime of 500. Taking the minimum and not the first line keeps offsets
                // from going negative when the local clock was set back between events.
                entry[0] = entry[0].get<std::int64_t>() - startTime;
                serial["moves"].push_back(std::move(entry));
            }
            prepared->body = Dump(serial);
        },
        [this, alive = std::weak_ptr<int>(alive_), prepared] {
            // The weak pointer expires with the log, so a completion that runs later does not
            // touch the destroyed object.
            if (alive.lock()) Send(prepared);
        });
}

void UserLog::Send(const std::shared_ptr<Prepared>& prepared) {
    for (const std::string& line : prepared->badLines) {
        log::Warning("Behaviour log: a line does not parse and is left out of the upload: {}", line);
    }
    if (prepared->missing) {
        log::Error("Exception: the behaviour log {} is missing or empty", FilePath().string());
        isFlushing_.store(false);
        return;
    }
    if (prepared->body.empty()) {
        // Only lines that never parse: nothing to send, and they wait to go with the next upload that succeeds.
        isFlushing_.store(false);
        return;
    }
    // Post takes its body by value, and the reply handler still needs the original for its log
    // line, so a copy is sent.
    const std::string body = prepared->body;
    ports_.http->Post(collectorBaseUrl_ + kCollectPath, "text/plain; charset=utf-8", body,
                      [this, alive = std::weak_ptr<int>(alive_), prepared](HttpReply reply) {
                          if (!alive.lock()) return;
                          if (!reply.status) {
                              log::Error("Exception: behaviour log upload failed: {}", reply.error);
                              isFlushing_.store(false);
                              return;
                          }
                          log::Info("Behavior log: {}\n{}\n{}", *reply.status, prepared->body, reply.body);
                          // Any other status leaves the file as it is, and the same lines go with
                          // the next upload. The removal comes before the flag is cleared;
                          // otherwise a new Flush could read lines that were already accepted.
                          if (*reply.status >= 200 && *reply.status < 300) RemoveUploaded(prepared->uploaded);
                          isFlushing_.store(false);
                      });
}

void UserLog::RemoveUploaded(const std::string& uploaded) {
    const std::filesystem::path path = FilePath();
    const auto now = ReadWholeFile(path);
    // Appending only adds at the end, so the file should still begin with the uploaded bytes. If
    // it does not, cutting by length would remove the wrong text, so nothing is cut.
    if (!now || !now->starts_with(uploaded)) {
        log::Warning("The behaviour log changed under its upload; its lines stay");
        return;
    }
    const std::string rest = now->substr(uploaded.size());
    // With nothing left the file itself is removed; the next Append creates it again.
    if (rest.empty()) {
        std::error_code error;
        std::filesystem::remove(path, error);
        if (error) log::Warning("Could not remove the uploaded behaviour log: {}", error.message());
        return;
    }
    if (const auto failure = WriteFileDurably(path, rest)) {
        log::Warning("Could not remove the uploaded lines from the behaviour log: {}", *failure);
    }
}

}  // namespace zv::logs
