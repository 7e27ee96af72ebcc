// The event system's selection under real presses: the widget pressed last is selected and shows its selected
// colour once the finger has left it; a press elsewhere, a widget that goes away or can no longer be used ends it.
#include "engine/widgets/button.h"
#include "engine/widgets/event_system.h"
#include "widgets_fixture.h"

#include <string>
#include <vector>

namespace zv {
namespace {

using testing_support::WidgetWorld;

const Color kSelected{0.6f, 0.5f, 1.0f, 1.0f};
const Color kPressed{0.3f, 0.3f, 0.3f, 1.0f};

struct SelectionFixture {
    WidgetWorld w;
    EventSystem* events = nullptr;
    Object* background = nullptr;
    std::vector<Button*> buttons;
    std::vector<Image*> images;
    std::vector<std::string> heard;  // "+A" selected, "-A" deselected

    // Three buttons side by side on a plain image; the third cannot be used.
    SelectionFixture() {
        events = &w.GetWorld().Service<EventSystem>();
        background = &WidgetWorld::Box(*w.canvas, "Background", {0, 0}, {2400, 1200});
        background->AddComponent<Image>();
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            Object& box = WidgetWorld::Box(*w.canvas, names[i], {float(i) * 500 - 500, 0}, {300, 200});
            Image& image = box.AddComponent<Image>();
            Button& button = box.AddComponent<Button>();
            button.targetGraphic = &image;
            button.colors.selected = kSelected;
            button.colors.pressed = kPressed;
            buttons.push_back(&button);
            images.push_back(&image);
        }
        buttons[2]->SetInteractable(false);
        w.Frame();
    }

    // A tap with the primary button at the centre of button i (or of the background for -1).
    void Tap(int i) {
        const float x = 1280.0f + (i < 0 ? 0.0f : float(i) * 500 - 500), y = i < 0 ? 1100.0f : 720.0f;
        w.Down(7, x, y);
        w.Frame();
        w.Up(7, x, y);
        w.Frame();
    }
};

TEST(SelectionTest, APressSelectsWhatItPressedAndAPressOnAnythingElseEndsTheSelection) {
    SelectionFixture f;
    Button& a = *f.buttons[0];
    Button& b = *f.buttons[1];
    EXPECT_EQ(f.events->Selected(), nullptr);

    // While the finger is down the press shows; once it lifts, the selection.
    f.w.Down(1, 780, 720);
    f.w.Frame();
    EXPECT_EQ(f.events->Selected(), &a.GetObject());
    EXPECT_EQ(f.images[0]->stateTint, kPressed);
    f.w.Up(1, 780, 720);
    f.w.Frame();
    EXPECT_TRUE(a.IsSelected());
    EXPECT_EQ(f.images[0]->stateTint, kSelected);

    f.Tap(1);
    EXPECT_EQ(f.events->Selected(), &b.GetObject());
    EXPECT_FALSE(a.IsSelected());
    EXPECT_EQ(f.images[0]->stateTint, kWhite);
    EXPECT_EQ(f.images[1]->stateTint, kSelected);

    // The secondary mouse button presses nothing and so leaves the selection alone.
    InputSystem& input = f.w.GetWorld().Service<InputSystem>();
    input.FingerDown(-1, 1, 780, 720, 0.0, 1);
    f.w.Frame();
    input.FingerUp(-1, 1, 780, 720, 0.0);
    f.w.Frame();
    EXPECT_EQ(f.events->Selected(), &b.GetObject());

    struct Case {
        const char* what;
        int target;  // the button tapped, -1 the background
    };
    for (const Case& c : {Case{"the plain background", -1}, Case{"a button that cannot be used", 2}}) {
        f.Tap(1);
        ASSERT_TRUE(b.IsSelected()) << c.what;
        f.Tap(c.target);
        EXPECT_EQ(f.events->Selected(), nullptr) << c.what;
        EXPECT_FALSE(b.IsSelected()) << c.what;
        EXPECT_EQ(f.images[1]->stateTint, kWhite) << c.what;
        EXPECT_EQ(f.images[2]->stateTint, f.buttons[2]->colors.disabled) << c.what;
    }
}

TEST(SelectionTest, TheSelectionEndsWhenItsWidgetCannotBeUsedGoesAwayOrIsDestroyed) {
    SelectionFixture f;
    Button& a = *f.buttons[0];
    Button& b = *f.buttons[1];

    a.Select();
    ASSERT_TRUE(a.IsSelected());
    a.SetInteractable(false);
    EXPECT_EQ(f.events->Selected(), nullptr);
    EXPECT_FALSE(a.IsSelected());
    a.Select();  // cannot be used: not selected
    EXPECT_EQ(f.events->Selected(), nullptr);
    a.SetInteractable(true);

    // Deactivated while selected: not selected when it comes back either.
    b.Select();
    b.GetObject().SetActive(false);
    EXPECT_EQ(f.events->Selected(), nullptr);
    b.GetObject().SetActive(true);
    f.w.Frame();
    EXPECT_EQ(f.events->Selected(), nullptr);
    EXPECT_FALSE(b.IsSelected());
    EXPECT_EQ(f.images[1]->stateTint, kWhite);

    // An object without a select handler cannot be selected; selecting it ends the selection.
    a.Select();
    f.events->SetSelected(f.background);
    EXPECT_EQ(f.events->Selected(), nullptr);
    EXPECT_FALSE(a.IsSelected());

    b.Select();
    f.w.GetWorld().Destroy(b.GetObject());
    f.w.Frame();
    EXPECT_EQ(f.events->Selected(), nullptr);
    f.Tap(0);  // the event system goes on selecting
    EXPECT_TRUE(a.IsSelected());
}

// A select handler that hears every change and, when told to, tries to select something else as it hears one.
class Recorder : public ComponentOf<Recorder>, public SelectHandler {
public:
    std::vector<std::string>* heard = nullptr;
    Object* grab = nullptr;
    void OnSelect() override { heard->push_back("+" + GetObject().Name()); }
    void OnDeselect() override {
        heard->push_back("-" + GetObject().Name());
        if (grab) GetWorld().Service<EventSystem>().SetSelected(grab);
    }
};

TEST(SelectionTest, TheOldSelectionHearsFirstAndAHandlerCannotRedirectAChangeItHears) {
    SelectionFixture f;
    std::vector<std::string> heard;
    Object& x = WidgetWorld::Box(*f.w.canvas, "X", {0, 500}, {100, 100});
    Object& y = WidgetWorld::Box(*f.w.canvas, "Y", {200, 500}, {100, 100});
    for (Object* object : {&x, &y}) object->AddComponent<Recorder>().heard = &heard;
    x.GetComponent<Recorder>()->grab = &f.buttons[0]->GetObject();

    f.events->SetSelected(&x);
    f.events->SetSelected(&x);  // already selected: nobody hears anything
    f.events->SetSelected(&y);
    EXPECT_EQ(heard, (std::vector<std::string>{"+X", "-X", "+Y"}));
    EXPECT_EQ(f.events->Selected(), &y);
    EXPECT_FALSE(f.buttons[0]->IsSelected());
}

}  // namespace
}  // namespace zv
