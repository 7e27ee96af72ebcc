// Keeps a label on a text key: the label reads the key's text when it is enabled and again after every language
// change, so a screen built once follows the language.
#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"

#include <string>

namespace zv::kit {

class TextKey : public ComponentOf<TextKey> {
public:
    TextKey() = default;
    // Upper set here, not after: a component added outside a scene build is enabled as it is added.
    explicit TextKey(std::string key, bool upper = false) : key_(std::move(key)), upper_(upper) {}
    TextKey(const TextKey& other) : ComponentOf<TextKey>(other), key_(other.key_), upper_(other.upper_) {}

    void SetKey(std::string key);
    [[nodiscard]] const std::string& Key() const { return key_; }
    // Captions and button texts are spaced capitals whatever the table holds.
    void SetUpper(bool upper) { upper_ = upper; }
    void Refresh();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::string key_;
    bool upper_ = false;
    Connection changed_;
};

// Upper case of ASCII letters only: other scripts have no capitals to take.
[[nodiscard]] std::string UpperAscii(std::string text);

}  // namespace zv::kit
