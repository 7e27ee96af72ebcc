// The device preferences as the language switcher needs them: write one text and save at once.
#pragma once

#include <string_view>

namespace zv::i18n {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void Save() = 0;
};

}  // namespace zv::i18n
