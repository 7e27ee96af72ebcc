/*
 * Turns the XML configuration and word files into language definitions and word tables with
 * pugixml. Every file enters through OpenRoot, which parses it, refuses excessive nesting and
 * checks the spec-version before any other content is used. The nodes passed around are handles
 * into the caller's pugi::xml_document, so that document must outlive them. The overloads taking a
 * Translator build the complete result first and only then hand it over, so a file that fails to
 * parse changes nothing there.
 */
#include "i18n/xml_io.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <pugixml.hpp>
#include <string_view>

#include "base/log.h"
#include "i18n/file_helper.h"
#include "i18n/translation_error.h"
#include "i18n/translator.h"

namespace zv::i18n {
namespace {

constexpr int kSpecVersion = 1;
// Deeper documents are refused: texts are gathered per word, and nested words would make that quadratic.
constexpr int kMaxDepth = 64;

bool Named(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && name == node.name();
}

// The first element of that name below `scope`, in document order. pugixml walks without recursion.
pugi::xml_node FirstBelow(const pugi::xml_node& scope, std::string_view name) {
    return scope.find_node([name](const pugi::xml_node& node) { return Named(node, name); });
}

// Every element of that name below `scope`, in document order, walked without recursion.
std::vector<pugi::xml_node> AllBelow(const pugi::xml_node& scope, std::string_view name) {
    std::vector<pugi::xml_node> found;
    pugi::xml_node node = scope.first_child();
    while (node) {
        if (Named(node, name)) found.push_back(node);
        // Descends into matches too, so an element of that name nested in another is listed on its
        // own as well.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != scope && !node.next_sibling()) node = node.parent();
        // The climb has come back to scope, so the walk ends; going on to scope's sibling would
        // list elements outside it.
        if (!node || node == scope) break;
        node = node.next_sibling();
    }
    return found;
}

// All text below an element, in document order.
std::string InnerText(const pugi::xml_node& element) {
    std::string text;
    pugi::xml_node node = element.first_child();
    while (node) {
        // Comments add nothing, and child elements add their text in place: a text "a", an element
        // holding "b" and a text "c" give "abc".
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != element && !node.next_sibling()) node = node.parent();
        if (!node || node == element) break;
        node = node.next_sibling();
    }
    return text;
}

// Gives the deepest level below the document, counting text nodes as levels: a root holding one
// element with text gives 3. It loops instead of recursing, so the depth being measured cannot
// exhaust the stack.
int DepthOf(const pugi::xml_node& document) {
    int depth = 0;
    int deepest = 0;
    pugi::xml_node node = document.first_child();
    while (node) {
        deepest = std::max(deepest, depth + 1);
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // depth falls with each step up, so the next sibling is measured at its own level.
        while (node && node != document && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (!node || node == document) break;
        node = node.next_sibling();
    }
    return deepest;
}

// Parses one file and returns its checked root element.
pugi::xml_node OpenRoot(pugi::xml_document& document, FileHelper& files, const std::string& file) {
    const std::string& text = files.Read(file);
    // load_buffer parses a private copy, so the nodes depend on document and not on text.
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        throw TranslationError(
            fmt::format("{} is not valid XML at byte {}: {}", file, parsed.offset, parsed.description()));
    }
    if (DepthOf(document) > kMaxDepth) {
        throw TranslationError(fmt::format("{} is nested deeper than {} levels", file, kMaxDepth));
    }
    const pugi::xml_node root = FirstBelow(document, "root");
    if (!root) throw TranslationError(file + " has no root element");
    // A missing element gives a null node and so the empty text, which the check below refuses
    // like a wrong number.
    const std::string version = InnerText(FirstBelow(root, "spec-version"));
    std::string_view digits = version;
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) digits.remove_prefix(1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) digits.remove_suffix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole trimmed text must be the number: " 1 " passes, while "1.0" stops at the point and
    // "1x" at the letter, and both are refused.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || number != kSpecVersion) {
        throw InvalidProgramError("@str/ex.admin-invalid-version.msg");
    }
    return root;
}

// std::tolower is undefined for most negative arguments, and UTF-8 bytes can be negative as plain
// char, hence the unsigned char.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

std::vector<XmlLanguageDefinition> XmlIO::DetectLanguages(FileHelper& files) {
    pugi::xml_document document;
    const pugi::xml_node root = OpenRoot(document, files, kConfigFile);
    std::vector<XmlLanguageDefinition> definitions;
    const pugi::xml_node languages = FirstBelow(root, "languages");
    // A configuration without this element yields an empty list, not an error.
    if (!languages) return definitions;
    for (const pugi::xml_node& language : AllBelow(languages, "language")) {
        definitions.push_back({language.attribute("code").value(), language.attribute("file").value()});
    }
    return definitions;
}

void XmlIO::DetectLanguages(Translator& translator) {
    try {
        for (XmlLanguageDefinition& definition : DetectLanguages(translator.Files())) {
            translator.AddLanguageReference(std::move(definition.Code), std::move(definition.File));
        }
    } catch (const std::exception& e) {
        log::Info("Translator NOT configured. Details:");
        log::Error("{}", e.what());
        throw;
    }
}

XmlLangFileInfo XmlIO::ImportFromXML(FileHelper& files, const std::string& file) {
    pugi::xml_document document;
    const pugi::xml_node root = OpenRoot(document, files, file);
    XmlLangFileInfo info;
    info.File = file;
    const pugi::xml_node language = FirstBelow(root, "language");
    if (!language) throw TranslationError(file + " has no language element");
    // A word file gives its code in "name", where the configuration file uses "code".
    info.Code = language.attribute("name").value();
    info.Title = language.attribute("title").value();
    for (const pugi::xml_node& word : AllBelow(language, "word")) {
        std::string text = InnerText(word);
        // For the type "menu", in any letter case, every underscore becomes an ampersand:
        // "_Save_As" turns into "&Save&As".
        if (Lower(word.attribute("type").value()) == "menu") std::replace(text.begin(), text.end(), '_', '&');
        info.Words.Set(word.attribute("name").value(), std::move(text));
    }
    return info;
}

void XmlIO::ImportFromXML(Translator& translator, const std::string& file) {
    translator.LoadFromXML(ImportFromXML(translator.Files(), file), false);
}

}  // namespace zv::i18n
