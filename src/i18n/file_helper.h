// Reads translation sources by name: built-in text resources, or web addresses fetched through a port. Every text
// read is cached under its name for the life of the helper, so a second read of the same name reads nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::i18n {

// The application's built-in texts, looked up by their names as given ("translation.csv").
class TextResources {
public:
    virtual ~TextResources() = default;
    [[nodiscard]] virtual std::optional<std::string> Find(std::string_view name) const = 0;
};

// Texts held in memory, for content bundled into the program and for tools.
class MemoryTextResources final : public TextResources {
public:
    void Put(std::string name, std::string text) { texts_[std::move(name)] = std::move(text); }
    [[nodiscard]] std::optional<std::string> Find(std::string_view name) const override;

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

// One GET in flight. `Poll` never blocks.
class PendingGet {
public:
    enum class State { Running, Done, Failed };
    virtual ~PendingGet() = default;
    virtual State Poll() = 0;
    [[nodiscard]] virtual std::string Body() const = 0;   // when Done
    [[nodiscard]] virtual std::string Error() const = 0;  // when Failed: network or HTTP error text
};

class WebGetter {
public:
    virtual ~WebGetter() = default;
    [[nodiscard]] virtual std::unique_ptr<PendingGet> Get(const std::string& url) = 0;
};

class FileHelper {
public:
    // `wait` blocks the caller between polls of a web address (a real sleep in the game, nothing in tests).
    FileHelper(const TextResources& resources, WebGetter* web = nullptr,
               std::function<void(double seconds)> wait = nullptr);

    // The text of a resource or web address. Throws TranslationError ("Can't find the file: ...", the request's
    // error) or TranslationTimeout after kPollLimit polls; a failure caches nothing.
    [[nodiscard]] const std::string& Read(const std::string& pathOrUrl);
    // The non-empty lines of `Read(file)`.
    [[nodiscard]] std::vector<std::string> ReadLines(const std::string& file);

    static constexpr int kPollLimit = 200;
    static constexpr double kPollInterval = 0.1;  // seconds

private:
    std::string Fetch(const std::string& url);

    const TextResources& resources_;
    WebGetter* web_;
    std::function<void(double)> wait_;
    std::map<std::string, std::string, std::less<>> cache_;
};

// Cuts a text at CR LF, LF CR and LF (a lone CR stays in its line) and drops empty lines.
[[nodiscard]] std::vector<std::string> SplitNonEmptyLines(std::string_view text);

}  // namespace zv::i18n
