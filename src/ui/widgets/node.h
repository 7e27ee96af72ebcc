// Screens are declared in code: a Node wraps an object of a widget tree and adds the kit's parts to it, placed by
// anchor or flowed along a Row or Column, with texts given as keys.
//
//     Node row = root.Add(Row{.anchor = Anchor::Bottom, .offset = {0, 160}, .gap = theme::kGapWide});
//     panel.retry = row.Add("Retry", Button{.text = "ui_button_retry"}).OnClick(panel, &PausePanel::RetryHit);
#pragma once

#include "engine/render/color.h"
#include "engine/scene/ref.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/icon_shape.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zv {
class Object;
class RectTransform;
class Button;
class Label;
}  // namespace zv

namespace zv::kit {

class TabStrip;

enum class Anchor : uint8_t { Centre, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Fill };
enum class Align : uint8_t { Left, Centre, Right };

// A plain rectangle to hold other parts.
struct Box {
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
};
// Children flow left to right (Row) or top to bottom (Column), `gap` apart; the row grows to hold them.
struct Row {
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    float gap = theme::kGap;
};
struct Column {
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    float gap = theme::kGap;
};
struct Panel {
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    glm::vec2 size{640.0f, 320.0f};
    PanelLook look = PanelLook::Plain();
};
// The screen's world: ink, haze, grid and dust, filling its parent.
struct Backdrop {};
// A text by key (`text`) or, for the player's own data and figures, as it stands (`raw`).
struct Text {
    std::string text;
    std::string raw;
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    glm::vec2 size{600.0f, 64.0f};
    float type = theme::kTypeBody;
    Color color = theme::kText;
    Align align = Align::Left;
    bool prose = false;  // Inter in place of Jura
    bool bold = false;
    bool upper = false;   // headings in capitals
    float tracking = 0.0f;
};
// Spaced capitals in dim text: the small labels over figures and the names of fields.
struct Caption {
    std::string text;
    std::string raw;
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    glm::vec2 size{400.0f, 40.0f};
    float type = theme::kTypeSmall;
    Color color = theme::kDimText;
    Align align = Align::Left;
};
// Jura numbers: scores, counts, levels.
struct Figure {
    std::string value;
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    glm::vec2 size{400.0f, 96.0f};
    float type = theme::kTypeFigure;
    Color color = theme::kText;
    Align align = Align::Right;
};
// A secondary button: a plain panel with a spaced capital text.
struct Button {
    std::string text;
    std::string raw;  // a text as it stands, for labels that code changes
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    glm::vec2 size{theme::kButtonWidth, theme::kButtonHeight};
    PanelLook look = PanelLook::Plain();
    std::string cue = "ui_press";
    // Its state colours tint its text as well as its panel, and once pressed it shows the selection until
    // something else is pressed: for the steppers of a value that is stepped several times in a row.
    bool tintsAll = false;
};
// The one main action of a screen.
struct PrimaryButton {
    std::string text;
    std::string subtitle;  // a key, or empty
    std::string subtitleRaw;
    std::optional<Icon> icon;
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    glm::vec2 size{theme::kButtonWidth, theme::kButtonHeight};
    float type = theme::kTypeTitle;
};
struct IconButton {
    Icon icon = Icon::Back;
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    glm::vec2 size{112.0f, 112.0f};
    bool framed = true;  // a small panel behind the icon
};
struct Tabs {
    std::vector<std::string> texts;
    int selected = 0;
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    glm::vec2 tabSize{320.0f, theme::kTouchTarget};
    float gap = theme::kGapTight;
};
// One entry of a list: art swatch, title and subtitle on the left, a figure and a badge on the right.
struct ListRow {
    std::string title;
    std::string subtitle;
    std::string figure;
    std::string badge;
    Color figureColor = theme::kText;
    Color badgeColor = theme::kGold;
    std::optional<CoverLook> art;  // generated cover art; none: no art column
    bool selected = false;
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    glm::vec2 size{1120.0f, 216.0f};
};

// A text entry: a framed field with a placeholder key, cut at its edges.
struct InputBox {
    std::string placeholder;
    Anchor anchor = Anchor::Centre;
    glm::vec2 offset{0.0f};
    glm::vec2 size{880.0f, theme::kTouchTarget + 16.0f};
    int characterLimit = 0;
};

class ButtonNode;
class TabsNode;
class DifficultyItemControl;
struct DifficultyTab;

class Node {
public:
    explicit Node(Object& object) : object_(&object) {}

    [[nodiscard]] Object& Get() const { return *object_; }
    [[nodiscard]] RectTransform& Rect() const;

    Node Add(std::string name, const Box& part);
    Node Add(std::string name, const Row& part);
    Node Add(std::string name, const Column& part);
    Node Add(std::string name, const Panel& part);
    Node Add(std::string name, const Backdrop& part);
    Node Add(std::string name, const Text& part);
    Node Add(std::string name, const Caption& part);
    Node Add(std::string name, const Figure& part);
    ButtonNode Add(std::string name, const Button& part);
    ButtonNode Add(std::string name, const PrimaryButton& part);
    ButtonNode Add(std::string name, const IconButton& part);
    TabsNode Add(std::string name, const Tabs& part);
    ButtonNode Add(std::string name, const ListRow& part);
    DifficultyItemControl& Add(std::string name, const DifficultyTab& part);
    // The node of the field; its InputField is on the node's object.
    Node Add(std::string name, const InputBox& part);
    // Unnamed parts take the name of their kind.
    template <class Kind>
    auto Add(const Kind& part) {
        return Add(std::string(KindName(part)), part);
    }

    // The panel drawn on this node, when it has one.
    [[nodiscard]] PanelShape* Shape() const;
    // The label on this node or its first child that has one.
    [[nodiscard]] Label* TextLabel() const;

protected:
    Object* object_;

private:
    // A new child placed by its anchor, or by the flow of this node when it is a row or a column.
    Object& Place(std::string name, Anchor anchor, glm::vec2 offset, glm::vec2 size);
    static const char* KindName(const Box&) { return "Box"; }
    static const char* KindName(const Row&) { return "Row"; }
    static const char* KindName(const Column&) { return "Column"; }
    static const char* KindName(const Panel&) { return "Panel"; }
    static const char* KindName(const Backdrop&) { return "Backdrop"; }
    static const char* KindName(const Text&) { return "Text"; }
    static const char* KindName(const Caption&) { return "Caption"; }
    static const char* KindName(const Figure&) { return "Figure"; }
    static const char* KindName(const Button&) { return "Button"; }
    static const char* KindName(const PrimaryButton&) { return "Primary"; }
    static const char* KindName(const IconButton&) { return "Icon"; }
    static const char* KindName(const Tabs&) { return "Tabs"; }
    static const char* KindName(const ListRow&) { return "Row"; }
    static const char* KindName(const InputBox&) { return "Input"; }
};

class ButtonNode : public Node {
public:
    ButtonNode(Object& object, zv::Button& button) : Node(object), button_(&button) {}

    // Calls `hit` on `owner` when tapped, for as long as `owner` lives.
    template <class Owner>
    ButtonNode& OnClick(Owner& owner, void (Owner::*hit)()) {
        Owner* target = &owner;
        return OnClick(owner.Watch(), [target, hit] { (target->*hit)(); });
    }
    ButtonNode& OnClick(const LifeWatch& owner, std::function<void()> hit);

    [[nodiscard]] zv::Button& Widget() const { return *button_; }
    operator Ref<zv::Button>() const;  // NOLINT: a node stands for its button

private:
    zv::Button* button_;
};

class TabsNode : public Node {
public:
    TabsNode(Object& object, TabStrip& strip) : Node(object), strip_(&strip) {}

    template <class Owner>
    TabsNode& OnChanged(Owner& owner, void (Owner::*changed)(int)) {
        Owner* target = &owner;
        return OnChanged(owner.Watch(), [target, changed](int index) { (target->*changed)(index); });
    }
    TabsNode& OnChanged(const LifeWatch& owner, std::function<void(int)> changed);
    [[nodiscard]] TabStrip& Strip() const { return *strip_; }

private:
    TabStrip* strip_;
};

// Makes `object` the root of a screen canvas on the 2560 x 1440 reference and returns it as a node.
Node MakeCanvas(Object& object, int sortOrder = 0);

}  // namespace zv::kit
