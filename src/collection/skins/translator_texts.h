// Skin names read from the game's translator.
#pragma once

#include "collection/skins/skin.h"
#include "i18n/translator.h"

namespace zv {

// Answers skin text lookups by passing them straight to a translator that it points to but does
// not own, so the translator must outlive this object.
class TranslatorSkinTexts final : public SkinTexts {
public:
    explicit TranslatorSkinTexts(const i18n::Translator& translator) : translator_(&translator) {}
    [[nodiscard]] bool Exists(std::string_view key) const override { return translator_->Exists(key); }
    [[nodiscard]] std::string Item(std::string_view key) const override { return translator_->Item(key); }

private:
    const i18n::Translator* translator_;
};

}  // namespace zv
