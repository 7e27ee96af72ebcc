/*
 * Feeds XML held in memory to the translator and checks the words, languages, errors and log lines
 * that come out. The fixture stores a configuration and the word files it names, so a Translator
 * built on the same sources finds them by name. Some tests go through Translator, while others
 * call XmlIO::ImportFromXML on one stored document. The last test needs no fixture: it builds its
 * own documents, random or extremely deep.
 */
#include "i18n/xml_io.h"

#include "i18n/translation_error.h"
#include "i18n_fixture.h"

#include <random>

namespace zv::i18n {
namespace {

using testing::LogRecorder;
using testing::Sources;

// One language sits inside a group, one directly in the list, and one has no code. All three
// count: groups are flattened in document order and the missing code becomes an empty string. No
// test stores nameless.xml, so listing a language must not need its file.
constexpr const char* kConfig = R"(<?xml version="1.0"?>
<root><spec-version>1</spec-version>
  <languages>
    <group><language code="en-US" file="en.xml"/></group>
    <language code="ja" file="ja.xml"/>
    <language file="nameless.xml"/>
  </languages>
</root>)";

// The version is padded with spaces yet must be accepted. "hello" occurs twice and the later entry
// wins. The type "MeNu" is matched whatever its case and turns File_Open into File&Open, while a
// label keeps its underscore.
constexpr const char* kEnglish = R"(<root><spec-version> 1 </spec-version>
  <language name="en-US" title="English">
    <word name="hello">Hello\tthere</word>
    <word name="menu" type="MeNu">File_Open</word>
    <word name="plain" type="label">a_b</word>
    <word name="hello">Hello again</word>
  </language></root>)";

class XmlSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        sources_.resources.Put("translator.cfg", kConfig);
        sources_.resources.Put("en.xml", kEnglish);
        sources_.resources.Put("ja.xml", R"(<root><spec-version>1</spec-version><language name="ja" title="日本語">
            <word name="hello">こんにちは</word></language></root>)");
    }
    Sources sources_;
};

TEST_F(XmlSourceTest, ConfigurationAndWordFilesFillTheTranslator) {
    Translator translator(sources_.Context("ja"));
    translator.Init(ELangFormat::Xml);
    EXPECT_EQ(translator.GetCodeAvailableLanguages(), (std::vector<std::string>{"en-US", "ja", ""}));
    EXPECT_EQ(translator.Item("hello"), "こんにちは");
    EXPECT_EQ(translator.langTitle, "日本語");

    translator.LoadDictionary("en-US");  // cut to "en", which the table lacks: the first code, as it stands
    EXPECT_EQ(translator.langCulture, "en-US");
    EXPECT_EQ(translator.langFile, "en.xml");
    EXPECT_EQ(translator.Item("hello"), "Hello again");
    EXPECT_EQ(translator.Item("menu"), "File&Open");
    EXPECT_EQ(translator.Item("plain"), "a_b");
}

TEST_F(XmlSourceTest, ThirdPartyVersionsAndBrokenFilesAreRefused) {
    // Well formed, so only the version can cause the refusal; the next document has the right
    // version and fails on its unclosed tags.
    sources_.resources.Put("bad-version.xml", "<root><spec-version>2</spec-version><language name='x'/></root>");
    sources_.resources.Put("broken.xml", "<root><spec-version>1</spec-version><language name='x'>");
    EXPECT_THROW(XmlIO::ImportFromXML(sources_.files, "bad-version.xml"), InvalidProgramError);
    EXPECT_THROW(XmlIO::ImportFromXML(sources_.files, "broken.xml"), TranslationError);

    // Fresh sources, because the fixture's already hold a valid translator.cfg.
    Sources unconfigured;
    unconfigured.resources.Put("translator.cfg", "<root><spec-version>one</spec-version></root>");
    Translator translator(unconfigured.Context());
    // Must exist before Configure runs to catch its lines: the failure is both logged and thrown.
    LogRecorder logs;
    EXPECT_THROW(translator.Configure(ELangFormat::Xml), InvalidProgramError);
    EXPECT_TRUE(logs.Has(log::Level::Info, "Translator NOT configured. Details:"));
    EXPECT_TRUE(logs.Has(log::Level::Error, "@str/ex.admin-invalid-version.msg"));
}

TEST_F(XmlSourceTest, FileReferencesWithXmlOnlyWarn) {
    Translator translator(sources_.Context());
    translator.AddFileReference({{EPlatform::ANDROID}, "elsewhere.csv"});
    LogRecorder logs;
    translator.Configure(ELangFormat::Xml);
    EXPECT_TRUE(logs.Has(log::Level::Warning, "You can use FileReference script only with CSV format."));
    // The warning does not stop the configuration: all three languages are still listed.
    EXPECT_EQ(translator.Languages()->GetCount(), 3u);
}

TEST(XmlBytesTest, AnyBytesEndInWordsOrAClearError) {
    log::SetEchoToStderr(false);
    // A fixed seed, with plain remainders instead of a library distribution, repeats the same
    // documents on every run and platform.
    std::mt19937 random(7);
    const std::string pieces[] = {"<root>", "</root>", "<spec-version>1</spec-version>", "<language name='a'>",
                                  "</language>", "<word name='k'>", "</word>", "<![CDATA[x]]>", "&amp;", "<", ">",
                                  "\xff", "<!--", "-->", "<!DOCTYPE r [<!ENTITY e 'x'>]>", "&e;"};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // From 0 to 23 pieces, so the empty document is tried too.
        const int count = int(random() % 24);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        Sources sources;
        sources.resources.Put("w.xml", text);
        // Words or a TranslationError both pass; an exception of another type escapes and fails
        // the test.
        try {
            (void)XmlIO::ImportFromXML(sources.files, "w.xml");
        } catch (const TranslationError&) {
        }
    }
    // A very deep document is walked without recursion.
    std::string deep = "<root><spec-version>1</spec-version><language name='a'>";
    for (int i = 0; i < 200000; ++i) deep += "<w>";
    deep += "<word name='k'>v</word>";
    Sources sources;
    sources.resources.Put("deep.xml", deep);
    EXPECT_THROW((void)XmlIO::ImportFromXML(sources.files, "deep.xml"), TranslationError);  // never closed
    // Nested words, well formed: refused by depth instead of gathering each word's text over and over.
    std::string nested = "<root><spec-version>1</spec-version><language name='a'>";
    // Gathering text at every level would visit about 100000 * 100001 / 2, or 5 billion, words.
    for (int i = 0; i < 100000; ++i) nested += "<word name='k'>";
    for (int i = 0; i < 100000; ++i) nested += "</word>";
    nested += "</language></root>";
    sources.resources.Put("nested.xml", nested);
    EXPECT_THROW((void)XmlIO::ImportFromXML(sources.files, "nested.xml"), TranslationError);
    // EXPECT_THROW does not end the test on failure, so the echo is still turned back on for later
    // tests.
    log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace zv::i18n
