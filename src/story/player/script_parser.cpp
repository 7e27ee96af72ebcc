/*
 * Reads a story script word by word and appends the matching clips to the result. ParseScript
 * decodes the text and runs a Parser, which looks each word up in a table and calls that command's
 * handler. Handlers pull their own arguments from the one shared reader, so the order of their
 * reads is the grammar of the command. A bad argument throws out of the handler and ends the
 * parse, and ParseScript turns that into an error text beside the clips made so far.
 */
#include "story/player/script_parser.h"

#include "story/player/script_error.h"
#include "story/player/script_reader.h"

#include <algorithm>
#include <functional>
#include <map>

namespace zv::story {

namespace {

// The log speaker's default face pair.
constexpr std::u32string_view kLogDefaultEmote = U"默认";
constexpr std::u32string_view kLogDefaultFaces = U"1-0w&1-2w";

class Parser {
public:
    // Options and result are held by reference, so both must outlive the parser.
    Parser(std::u32string_view text, const ParseOptions& options, ParsedScript& out)
        : reader_(text), options_(options), out_(out) {}

    void Run() {
        while (const auto word = reader_.NextToken()) Command(EncodeUtf8(*word));
        // Reached only when the whole text was read; a failing command leaves the list without its
        // end clip.
        out_.clips.emplace_back(EndClip{});
    }

private:
    using Action = void (Parser::*)();

    void Command(const std::string& word) {
        // Built once and shared by all parsers. A new command needs an entry here and a handler
        // that reads exactly its own arguments, since whatever it leaves is looked up as further
        // commands.
        static const std::map<std::string, Action, std::less<>> kCommands = {
            {"Background", &Parser::Background},
            {"ChangeBackground", &Parser::ChangeBackground},
            {"TransiteBackground", &Parser::TransiteBackground},
            {"BGDim", &Parser::BGDim},
            {"BGIn", &Parser::BGIn},
            {"StartBGShake", &Parser::StartBGShake},
            {"BGShakePulse", &Parser::BGShakePulse},
            {"EndBGShake", &Parser::EndBGShake},
            {"DialogShakePulse", &Parser::DialogShakePulse},
            {"Wait", &Parser::Wait},
            {"Pause", &Parser::Pause},
            {"ClearText", &Parser::ClearText},
            {"AddText", &Parser::AddText},
            {"SpeedAddText", &Parser::SpeedAddText},
            {"NewText", &Parser::NewText},
            {"SpeedNewText", &Parser::SpeedNewText},
            {"DefaultText", &Parser::DefaultText},
            {"Character", &Parser::Character},
            {"NoCharacter", &Parser::NoCharacter},
            {"Tachie", &Parser::Tachie},
            {"OverlayOn", &Parser::OverlayOn},
            {"OverlayOff", &Parser::OverlayOff},
            {"PlaySE", &Parser::PlaySE},
            {"PlayBGM", &Parser::PlayBGM},
            {"SetBGMVolume", &Parser::SetBGMVolume},
            {"EaseOutBGM", &Parser::EaseOutBGM},
            {"SelectText1", &Parser::Select1},
            {"SelectText2", &Parser::Select2},
        };
        // The match is exact and minds case: "wait 2" is passed over as two free words.
        const auto found = kCommands.find(word);
        if (found == kCommands.end()) return;  // free words are skipped one by one
        // Kept for Fail, which names the command in its message.
        command_ = word;
        (this->*found->second)();
    }

    // The reader stops right behind the faulty word, before its line feed, so the line reported is
    // the one that word stands on.
    [[noreturn]] void Fail(const std::string& why) const {
        throw ScriptError("Line " + std::to_string(reader_.Line()) + ", " + command_ + ": " + why);
    }

    // Takes the next word even from a later line, and even if it is a command name: "PlaySE", then
    // "Wait 2" on the next line, gives the sound key "Wait" at volume 2. The parameter names the
    // argument for the error text.
    std::string Word(const char* what) {
        const auto token = reader_.NextToken();
        if (!token) Fail(std::string("the text ends where ") + what + " should be.");
        return EncodeUtf8(*token);
    }
    float Number(const char* what) {
        const auto token = reader_.NextToken();
        if (!token) Fail(std::string("the text ends where ") + what + " (a number) should be.");
        const auto value = ReadScriptNumber(*token);
        if (!value) Fail(std::string(what) + " is not a number: \"" + EncodeUtf8(*token) + "\".");
        return *value;
    }
    // Runs on over single line breaks up to a blank line or the end of the text; it may be empty
    // and never fails.
    std::string Paragraph() { return EncodeUtf8(reader_.NextBigLine()); }

    void Background() {
        const std::string address = Word("the picture address");
        if (out_.initialBackground) Fail("Only 1 initial background can be in each script.");
        // Stored beside the clips rather than among them, so the command may stand anywhere in the
        // script, but only once.
        out_.initialBackground = address;
    }
    void ChangeBackground() { Add(ChangeBackgroundClip{Word("the picture address")}); }
    // One command becomes dim, change and brighten, with the duration used for both fades: a
    // duration of 2 gives two fades of 2. Both arguments are read before the first clip is added,
    // so a fault leaves no dim without its return.
    void TransiteBackground() {
        const float duration = Number("the duration");
        std::string address = Word("the picture address");
        Add(BGDimClip{duration});
        Add(ChangeBackgroundClip{std::move(address)});
        Add(BGInClip{duration});
    }
    void BGDim() { Add(BGDimClip{Number("the duration")}); }
    void BGIn() { Add(BGInClip{Number("the duration")}); }
    void StartBGShake() { Add(BGShakeStartClip{Number("the strength")}); }
    void BGShakePulse() {
        const float duration = Number("the duration");
        Add(BGShakePulseClip{duration, Number("the strength")});
    }
    void EndBGShake() {
        const float duration = Number("the duration");
        Add(BGShakeEndClip{duration, Number("the strength")});
    }
    void DialogShakePulse() {
        const float duration = Number("the duration");
        Add(DialogShakePulseClip{duration, Number("the strength")});
    }
    void Wait() { Add(WaitClip{Number("the seconds")}); }
    void Pause() { Add(PauseClip{Number("the seconds")}); }
    void ClearText() { Add(ClearTextClip{}); }
    void AddText() { Add(AddTextClip{Paragraph(), 1}); }
    void SpeedAddText() {
        const float speed = Number("the speed");
        Add(AddTextClip{Paragraph(), speed});
    }
    void NewText() {
        Add(ClearTextClip{});
        Add(AddTextClip{Paragraph(), 1});
    }
    void SpeedNewText() {
        // Read before the clear is added, so a bad speed does not leave a lone clear clip behind.
        const float speed = Number("the speed");
        Add(ClearTextClip{});
        Add(AddTextClip{Paragraph(), speed});
    }
    // Replaces the text and then adds a pause that grows with its length. With the default options
    // "Hello" is 5 units, so the pause is 0.08 * 5 + 0.4 = 0.8 seconds; an empty block still gets
    // 0.4.
    void DefaultText() {
        std::string text = Paragraph();
        // Must be counted before the text is moved into its clip below.
        const auto units = static_cast<float>(Utf16Length(text));
        Add(ClearTextClip{});
        Add(AddTextClip{std::move(text), 1});
        Add(PauseClip{options_.autoCharacterWaitTime * units + options_.autoCharacterExtraWait});
    }
    // Takes the rest of the line, so a name may contain spaces. With nothing behind the command,
    // the next line that is not blank becomes the name.
    void Character() { Add(ChangeCharacterClip{EncodeUtf8(reader_.NextLine())}); }
    void NoCharacter() { Add(ChangeCharacterClip{std::nullopt}); }

    void Tachie() {
        const auto modeToken = reader_.NextToken();
        if (!modeToken) Fail("the text ends where the mode word should be.");
        std::string mode = EncodeUtf8(*modeToken);
        // Only ASCII letters change case in the mode words that mean something.
        std::transform(mode.begin(), mode.end(), mode.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
        // Any other mode word takes the portrait off and reads no arguments; words left on the
        // line then go through the command lookup like any others.
        if (mode != "ON" && mode != "ONRADIO" && mode != "ADD") {
            Add(TachieOffClip{});
            return;
        }
        TachieOnClip clip;
        clip.character = Word("the character");
        // Decoded again so that it can be compared with the default emote as code points.
        std::u32string emote = DecodeScript(Word("the emote"));
        clip.pos = Word("the position");
        // Tested before the log speaker, so an added portrait keeps the plain form and its emote
        // as written, whoever the character is.
        if (mode == "ADD") {
            clip.emote = EncodeUtf8(emote);
            clip.clear = false;
            clip.radio = false;
            Add(std::move(clip));
        } else if (!options_.logSpeakerName.empty() && clip.character == options_.logSpeakerName) {
            // Only the log speaker has the default emote replaced by the face pair; other emotes
            // pass unchanged.
            clip.emote = EncodeUtf8(emote == kLogDefaultEmote ? kLogDefaultFaces : emote);
            LogTachieOnClip log;
            // Fills the shared base part of the log clip. The radio flag is cleared afterwards, so
            // "ONRADIO" has no radio effect for this speaker.
            static_cast<TachieOnClip&>(log) = std::move(clip);
            log.radio = false;
            Add(std::move(log));
        } else {
            clip.emote = EncodeUtf8(emote);
            clip.radio = mode == "ONRADIO";
            Add(std::move(clip));
        }
    }

    void OverlayOn() {
        const auto token = reader_.NextToken();
        if (!token) Fail("the text ends where the overlay index should be.");
        const auto index = ReadScriptInteger(*token);
        if (!index) Fail("the overlay index is not an integer: \"" + EncodeUtf8(*token) + "\".");
        Add(OverlayClip{*index, true});
    }
    void OverlayOff() { Add(OverlayClip{0, false}); }
    void PlaySE() {
        std::string key = Word("the sound key");
        Add(PlaySEClip{std::move(key), Number("the volume")});
    }
    void PlayBGM() {
        std::string key = Word("the music key");
        Add(PlayBGMClip{std::move(key), Number("the volume")});
    }
    void SetBGMVolume() { Add(SetBGMVolumeClip{Number("the volume")}); }
    void EaseOutBGM() { Add(EaseOutBGMClip{Number("the seconds")}); }
    void Select1() { Add(SelectText1{EncodeUtf8(reader_.NextLine())}); }
    void Select2() {
        const std::string line = EncodeUtf8(reader_.NextLine());
        const auto bar = line.find('|');
        if (bar == std::string::npos) Fail("the two choices must be separated by \"|\".");
        const auto next = line.find('|', bar + 1);
        // Without a second bar the second choice runs to the end of the line. With one, the rest
        // is dropped: in "Yes|No|x" the bars are at 3 and 6, so the second choice is 6 - 3 - 1 = 2
        // bytes, "No".
        Add(SelectText2{line.substr(0, bar), line.substr(bar + 1, next == std::string::npos ? next : next - bar - 1)});
    }

    // Accepts any clip type that Clip can be built from; taking it by value lets callers pass
    // temporaries or move a filled clip in.
    template <class C>
    void Add(C clip) {
        out_.clips.emplace_back(std::move(clip));
    }

    ScriptReader reader_;
    const ParseOptions& options_;
    ParsedScript& out_;
    std::string command_;
};

}  // namespace

ParsedScript ParseScript(std::string_view utf8, const ParseOptions& options) {
    ParsedScript out;
    try {
        // Decoding is inside the try block too: text that is not UTF-8 gives an error and no clips
        // at all.
        const std::u32string text = DecodeScript(utf8);
        Parser(text, options, out).Run();
    } catch (const ScriptError& error) {
        out.error = error.what();
    }
    return out;
}

}  // namespace zv::story
