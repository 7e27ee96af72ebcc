/*
 * Finds translation texts by name and cuts them into lines. FileHelper looks in its cache first,
 * then goes to the web for names containing "://" and to the text resources for the others. A web
 * read blocks its caller: Fetch polls the request and waits between polls until it is done, fails
 * or runs out of polls.
 */
#include "i18n/file_helper.h"

#include <algorithm>

#include "i18n/file_reference.h"
#include "i18n/translation_error.h"

namespace zv::i18n {

// The list order decides when several references name the running platform; an empty list gives
// the default.
std::string GetFile(const std::vector<FileReference>& references, const std::string& defaultFile) {
    for (const FileReference& reference : references) {
        if (std::find(reference.platforms.begin(), reference.platforms.end(), kRunningPlatform) !=
            reference.platforms.end()) {
            return reference.pathOrUrl;
        }
    }
    return defaultFile;
}

std::optional<std::string> MemoryTextResources::Find(std::string_view name) const {
    const auto found = texts_.find(name);
    if (found == texts_.end()) return std::nullopt;
    return found->second;
}

FileHelper::FileHelper(const TextResources& resources, WebGetter* web, std::function<void(double)> wait)
    : resources_(resources), web_(web), wait_(std::move(wait)) {}

const std::string& FileHelper::Read(const std::string& pathOrUrl) {
    if (const auto cached = cache_.find(pathOrUrl); cached != cache_.end()) return cached->second;
    std::string text;
    if (pathOrUrl.find("://") != std::string::npos) {
        text = Fetch(pathOrUrl);
    } else {
        auto found = resources_.Find(pathOrUrl);
        if (!found) throw TranslationError("Can't find the file: " + pathOrUrl);
        text = std::move(*found);
    }
    // Reached only after a successful read, so a failed name is tried again next time. Map nodes
    // do not move, so the returned reference stays valid while other names are added.
    return cache_.emplace(pathOrUrl, std::move(text)).first->second;
}

std::string FileHelper::Fetch(const std::string& url) {
    if (!web_) throw TranslationError("No web access to read " + url);
    const std::unique_ptr<PendingGet> request = web_->Get(url);
    // With a wait that really sleeps, 200 polls of 0.1 seconds give up after about 20 seconds,
    // before the 30 seconds of HttpWebGetter. Without a wait the polls follow each other at once.
    for (int poll = 0; poll < kPollLimit; ++poll) {
        switch (request->Poll()) {
            case PendingGet::State::Done: return request->Body();
            case PendingGet::State::Failed: throw TranslationError(request->Error());
            case PendingGet::State::Running: break;
        }
        if (wait_) wait_(kPollInterval);
    }
    throw TranslationTimeout("The operation was timed-out (" + url + ")");
}

std::vector<std::string> FileHelper::ReadLines(const std::string& file) {
    return SplitNonEmptyLines(Read(file));
}

std::vector<std::string> SplitNonEmptyLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t at = 0;
    const auto cut = [&](std::size_t end, std::size_t breakLength) {
        if (end > start) lines.emplace_back(text.substr(start, end - start));
        at = end + breakLength;
        start = at;
    };
    while (at < text.size()) {
        const char c = text[at];
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        // The two-character breaks are tested before the single LF. In "a\n\r\nb" the LF CR is cut
        // first, then the remaining LF ends an empty line, which is dropped, leaving "a" and "b".
        if (c == '\r' && next == '\n') {
            cut(at, 2);
        } else if (c == '\n' && next == '\r') {
            cut(at, 2);
        } else if (c == '\n') {
            cut(at, 1);
        } else {
            ++at;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace zv::i18n
