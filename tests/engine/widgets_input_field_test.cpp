/*
 * Drives a text field the way a player would, with taps, keys, typed text and an input method's
 * composition, and compares the field's text with what its label shows. Taps go through the world
 * and take effect in the next frame, while keys and text go straight to the text input service and
 * change the field at once. The label catches up in a frame, so tests run one before reading it.
 * The fixture records the field's signals and stands in for the clipboard.
 */
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_input.h"
#include "widgets_fixture.h"

#include <SDL2/SDL_keycode.h>

namespace zv {
namespace {

using testing_support::WidgetWorld;

struct FieldFixture {
    // Declared before the world, so that they outlive the last end-edit the field sends as the world goes.
    std::string clipboard;
    std::vector<std::string> changes, submits, ends;
    WidgetWorld w;
    InputField* field = nullptr;
    Label* text = nullptr;
    Label* hint = nullptr;
    TextInput* input = nullptr;

    FieldFixture() {
        // 800 x 112 units in the middle of a 2560 x 1440 screen, so it covers 880 to 1680 across
        // and 664 to 776 down.
        Object& box = WidgetWorld::Box(*w.canvas, "Field", {0, 0}, {800, 112});
        box.AddComponent<Image>();
        Object& textBox = box.AddChild("Text");
        textBox.AddComponent<RectTransform>().Stretch(24, 8, 24, 8);
        text = &textBox.AddComponent<Label>();
        Object& hintBox = box.AddChild("Placeholder");
        hintBox.AddComponent<RectTransform>().Stretch(24, 8, 24, 8);
        hint = &hintBox.AddComponent<Label>();
        hint->SetText("Name");
        field = &box.AddComponent<InputField>();
        field->textComponent = text;
        field->placeholder = hint;
        field->onValueChanged.Connect(field->Watch(), [this](const std::string& s) { changes.push_back(s); });
        field->onSubmit.Connect(field->Watch(), [this](const std::string& s) { submits.push_back(s); });
        field->onEndEdit.Connect(field->Watch(), [this](const std::string& s) { ends.push_back(s); });
        input = &w.GetWorld().Service<TextInput>();
        // The clipboard is a plain string here, so tests can set and read it without touching the
        // system's.
        input->readClipboard = [this] { return clipboard; };
        input->writeClipboard = [this](const std::string& s) { clipboard = s; };
        w.Frame();
    }
    // Taps the middle of the screen, which lies inside the field. Both touches are seen in the one
    // frame that follows.
    void Focus() {
        w.Down(1, 1280, 720);
        w.Up(1, 1280, 720);
        w.Frame();
    }
    // Tells whether anything took the text; without a focused field it is false.
    bool Type(const char* s) { return input->Forward(TextEvent{s}); }
    void Key(int key) {
        input->Forward(KeyEvent{key, true});
        input->Forward(KeyEvent{key, false});
    }
    // The modifier has to be down before the key and released after it, or the key would count as
    // a plain one.
    void Chord(int modifier, int key) {
        input->Forward(KeyEvent{modifier, true});
        Key(key);
        input->Forward(KeyEvent{modifier, false});
    }
};

TEST(InputFieldTest, TypingNeedsTheFocusThatATapGives) {
    FieldFixture f;
    EXPECT_FALSE(f.Type("x"));
    EXPECT_TRUE(f.hint->Enabled());
    f.Focus();
    EXPECT_TRUE(f.field->IsFocused());
    EXPECT_EQ(f.input->Focused(), f.field);
    EXPECT_TRUE(f.Type("Kit"));
    f.w.Frame();
    EXPECT_EQ(f.field->Text(), "Kit");
    EXPECT_EQ(f.text->Text(), "Kit");
    EXPECT_FALSE(f.hint->Enabled());
    // A tap elsewhere ends the edit.
    f.w.Down(2, 100, 100);
    f.w.Up(2, 100, 100);
    f.w.Frame();
    EXPECT_FALSE(f.field->IsFocused());
    EXPECT_EQ(f.ends, std::vector<std::string>{"Kit"});
    EXPECT_FALSE(f.Type("!"));
}

TEST(InputFieldTest, BackspaceSelectionAndReplaceWorkOnWholeCharacters) {
    FieldFixture f;
    f.Focus();
    f.Type("夜の駅");
    // Each of these characters is three bytes in UTF-8; the key must remove all three, not just
    // the last.
    f.Key(SDLK_BACKSPACE);
    EXPECT_EQ(f.field->Text(), "夜の");
    f.Type("abc");
    // Shift and left twice select "bc"; typing replaces the selection.
    f.input->Forward(KeyEvent{SDLK_LSHIFT, true});
    f.Key(SDLK_LEFT);
    f.Key(SDLK_LEFT);
    f.input->Forward(KeyEvent{SDLK_LSHIFT, false});
    EXPECT_EQ(f.field->Buffer().Selected(), "bc");
    f.Type("Z");
    EXPECT_EQ(f.field->Text(), "夜のaZ");
    f.Key(SDLK_HOME);
    f.Key(SDLK_DELETE);
    EXPECT_EQ(f.field->Text(), "のaZ");
    // Select all, copy, and paste it back twice over the selection's end.
    f.Chord(SDLK_LCTRL, SDLK_a);
    f.Chord(SDLK_LCTRL, SDLK_c);
    EXPECT_EQ(f.clipboard, "のaZ");
    // End drops the selection left by select all; otherwise the paste would replace the text
    // instead of adding to it.
    f.Key(SDLK_END);
    f.Chord(SDLK_LCTRL, SDLK_v);
    EXPECT_EQ(f.field->Text(), "のaZのaZ");
    f.Chord(SDLK_LCTRL, SDLK_a);
    f.Key(SDLK_BACKSPACE);
    EXPECT_EQ(f.field->Text(), "");
    // Emptying the field is reported as a change too.
    EXPECT_EQ(f.changes.back(), "");
    // Markup typed by a player stays text.
    f.Type("<b>x</b>");
    f.w.Frame();
    EXPECT_EQ(f.text->Text(), "<b>x</b>");
    EXPECT_FALSE(f.text->richText);
}

TEST(InputFieldTest, ContentTypesAndTheLimitFilterTypingAndPasting) {
    struct Case {
        ContentType type;
        int limit;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {ContentType::Standard, 5, "abcdefg", "abcde"},
        {ContentType::Standard, 3, "夜の駅です", "夜の駅"},
        {ContentType::Standard, 0, "one\ntwo\r", "onetwo"},
        {ContentType::IntegerNumber, 0, "-12a3-4.5", "-12345"},
        {ContentType::IntegerNumber, 0, "7-", "7"},
        {ContentType::EmailAddress, 0, "kit @zor@vane..example", "kit@zorvane.example"},
        {ContentType::Password, 4, "secret", "secr"},
    };
    // A limit of 0 means none, and limits count characters, not bytes: three Japanese characters
    // fit a limit of 3. Whole numbers keep a minus only at the front, so "-12a3-4.5" gives
    // "-12345". The address loses its space, its second @ and the second of two dots in a row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FieldFixture f;
        f.field->contentType = c.type;
        f.field->characterLimit = c.limit;
        f.Focus();
        f.Type(c.typed);
        EXPECT_EQ(f.field->Text(), c.text);
        // Pasting the same goes through the same rules.
        f.Chord(SDLK_LCTRL, SDLK_a);
        f.Key(SDLK_BACKSPACE);
        f.clipboard = c.typed;
        f.Chord(SDLK_LCTRL, SDLK_v);
        EXPECT_EQ(f.field->Text(), c.text);
    }
}

TEST(InputFieldTest, PasswordIsShownMaskedAndNeverCopiedOut) {
    FieldFixture f;
    f.field->contentType = ContentType::Password;
    f.Focus();
    f.Type("hunter2");
    f.w.Frame();
    EXPECT_EQ(f.text->Text(), "•••••••");
    f.clipboard = "untouched";
    // With nothing selected, copy and cut would have nothing to take and the test would prove
    // nothing.
    f.Chord(SDLK_LCTRL, SDLK_a);
    f.Chord(SDLK_LCTRL, SDLK_c);
    f.Chord(SDLK_LCTRL, SDLK_x);
    EXPECT_EQ(f.clipboard, "untouched");
    // The refused cut must not delete the text either.
    EXPECT_EQ(f.field->Text(), "hunter2");
}

TEST(InputFieldTest, CompositionShowsAtTheCaretUntilCommittedAndEnterSubmits) {
    FieldFixture f;
    f.field->onValidateInput = [](char32_t c, const std::string&, size_t) -> std::optional<char32_t> {
        if (c == U'x') return std::nullopt;  // the game's own filter
        return c;
    };
    f.Focus();
    f.Type("ab");
    // Puts the caret between a and b, so that the composition shows up in the middle.
    f.Key(SDLK_LEFT);
    f.input->Forward(EditingEvent{"よ", 1});
    f.w.Frame();
    // Text still being composed is only shown by the label; it is not yet part of the field's
    // value.
    EXPECT_EQ(f.field->Text(), "ab");
    EXPECT_EQ(f.text->Text(), "aよb");
    // While a composition is open the key must not reach the field, where it would delete the a.
    f.Key(SDLK_BACKSPACE);  // the input method's own
    EXPECT_EQ(f.field->Text(), "ab");
    // The committed text takes the composition's place, and the filter drops the x from it.
    f.Type("夜x");
    f.w.Frame();
    EXPECT_EQ(f.field->Text(), "a夜b");
    EXPECT_EQ(f.text->Text(), "a夜b");
    // Enter sends the submit and ends the edit, each once, and gives up the focus.
    f.Key(SDLK_RETURN);
    EXPECT_EQ(f.submits, std::vector<std::string>{"a夜b"});
    EXPECT_EQ(f.ends, std::vector<std::string>{"a夜b"});
    EXPECT_FALSE(f.field->IsFocused());
}

TEST(InputFieldTest, ATapPlacesTheCaretNearestToTheFinger) {
    FieldFixture f;
    f.Focus();
    f.Type("MMMM");
    f.w.Frame();
    // The width of two of the four letters, so the tap lands 2 units right of the gap between the
    // second and the third.
    const float quarter = f.text->MeasureWidth("MM");
    // Makes sure the font gave real widths: with letters over 5 units wide, 2 units off is still
    // nearest to that gap.
    ASSERT_GT(quarter, 10.0f);
    // Text starts 24 units inside the field's left edge (880 on screen).
    f.w.Down(1, 880 + 24 + quarter + 2, 720);
    f.w.Up(1, 880 + 24 + quarter + 2, 720);
    f.w.Frame();
    EXPECT_EQ(f.field->Buffer().Caret(), 2u);
    f.Type("-");
    EXPECT_EQ(f.field->Text(), "MM-MM");
}

}  // namespace
}  // namespace zv
