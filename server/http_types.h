// Plain HTTP request and reply values, so that only the listener sees the HTTP library.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/wire/headers.h"

namespace zv::server {

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string target;  // path and query as sent
    wire::HeaderList headers;
    std::string body;
    std::string peer;  // the remote address, for the log
};

struct HttpReply {
    int status = 200;
    wire::HeaderList headers;
    std::string body;
    std::string contentType = "application/json";
    std::optional<std::filesystem::path> file;  // streamed from disk in place of `body`
    // For tests of cut-off transfers: send the full length in the headers but only this many bytes, then close.
    std::optional<std::size_t> cutOffAfter;
    bool closeWithoutReply = false;  // drop the connection without a word
};

[[nodiscard]] inline HttpReply TextReply(int status, std::string text) {
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(text);
    reply.contentType = "text/plain; charset=utf-8";
    return reply;
}

}  // namespace zv::server
