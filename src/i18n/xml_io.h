// The XML translation source: "translator.cfg" names one word file per language; each word file holds the texts of
// its language as "word" elements. Both must declare spec-version 1.
#pragma once

#include <string>
#include <vector>

#include "i18n/dict.h"

namespace zv::i18n {

class FileHelper;
class Translator;

struct XmlLanguageDefinition {
    std::string Code;
    std::string File;
};

struct XmlLangFileInfo : XmlLanguageDefinition {
    std::string Title;
    Dict Words;
};

struct XmlIO {
    static constexpr const char* kConfigFile = "translator.cfg";

    // The definitions of "translator.cfg", in document order.
    [[nodiscard]] static std::vector<XmlLanguageDefinition> DetectLanguages(FileHelper& files);
    // Puts every definition into the translator's language table, code to file. On failure logs
    // "Translator NOT configured. Details:" and the failure, and rethrows.
    static void DetectLanguages(Translator& translator);
    [[nodiscard]] static XmlLangFileInfo ImportFromXML(FileHelper& files, const std::string& file);
    static void ImportFromXML(Translator& translator, const std::string& file);
};

}  // namespace zv::i18n
