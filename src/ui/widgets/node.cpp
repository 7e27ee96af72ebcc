/*
 * Builds a screen's widget tree from part descriptions. Each Node::Add overload goes through
 * Place, or through another overload that does, to create the child and its rectangle, then
 * attaches the components the part asks for and returns a handle for adding more. A parent with a
 * Flow stacks its children in call order; other parents place them by anchor. Pressable parts
 * share MakePressable, which joins the engine button, the panel and the press feedback, and texts
 * share AddLabel. MakeCanvas turns an object into the root of such a tree.
 */
#include "ui/widgets/node.h"

#include "engine/scene/object.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/effects/input/input_widgets.h"
#include "ui/widgets/backdrop.h"
#include "ui/widgets/button_feel.h"
#include "ui/widgets/difficulty_item.h"
#include "ui/widgets/tab_strip.h"
#include "ui/widgets/text_key.h"

#include <algorithm>

namespace zv::kit {
namespace {

constexpr float kPressedTint = 0.82f;
// A lilac cast of the selection purple, light enough to keep a white text readable on a dark panel.
constexpr Color kSelectedTint{0.80f, 0.72f, 1.0f, 1.0f};
constexpr float kRowArtInset = 16.0f;
constexpr float kRowTitleType = 52.0f;
constexpr float kRowFigureType = 72.0f;
constexpr float kPrimaryTracking = 0.08f;
constexpr float kIconScale = 0.42f;  // of the button's side

// Keeps the whole 2560 x 1440 reference on screen: narrower screens than 16:9 follow the width and gain height,
// wider ones follow the height and gain width, so that nothing laid out on the reference is cut or overlaps.
class ScreenFit : public ComponentOf<ScreenFit> {
protected:
    void Start() override { Fit(); }
    // Fitting again each frame lets the canvas follow a change of the window's size.
    void LateUpdate() override { Fit(); }

private:
    void Fit() {
        Canvas* canvas = GetObject().GetComponent<Canvas>();
        const RenderSystem& render = GetWorld().Service<RenderSystem>();
        // A height of zero would make the aspect below a division by zero, so the last match value
        // is kept.
        if (!canvas || render.ScreenHeight() <= 0) return;
        const float aspect = float(render.ScreenWidth()) / float(render.ScreenHeight());
        const float reference = canvas->referenceResolution.x / canvas->referenceResolution.y;
        // On a 2560 x 1440 reference (1.78), a 4:3 screen has 1.33 and matches the width (0),
        // while a 21:9 screen has 2.33 and matches the height (1).
        canvas->matchWidthOrHeight = aspect < reference ? 0.0f : 1.0f;
    }
};

// The flow of a row or column: where the next child goes.
class Flow : public ComponentOf<Flow> {
public:
    bool vertical = false;
    float gap = 0.0f;
    float extent = 0.0f;  // along the flow
    float cross = 0.0f;   // the largest child across it
    int count = 0;
};

// Place uses the result as both anchor and pivot, in parent fractions with y upwards, so Top is 1
// and Bottom is 0.
glm::vec2 AnchorPoint(Anchor anchor) {
    switch (anchor) {
        case Anchor::Centre: return {0.5f, 0.5f};
        case Anchor::Top: return {0.5f, 1.0f};
        case Anchor::Bottom: return {0.5f, 0.0f};
        case Anchor::Left: return {0.0f, 0.5f};
        case Anchor::Right: return {1.0f, 0.5f};
        case Anchor::TopLeft: return {0.0f, 1.0f};
        case Anchor::TopRight: return {1.0f, 1.0f};
        case Anchor::BottomLeft: return {0.0f, 0.0f};
        case Anchor::BottomRight: return {1.0f, 0.0f};
        case Anchor::Fill: return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

text::HAlign ToHAlign(Align align) {
    switch (align) {
        case Align::Left: return text::HAlign::Left;
        case Align::Centre: return text::HAlign::Centre;
        case Align::Right: return text::HAlign::Right;
    }
    return text::HAlign::Left;
}

Label& AddLabel(Object& object, const std::string& key, const std::string& raw, float type, Color color, Align align,
                FontRole font, bool upper, float tracking) {
    Label& label = object.AddComponent<Label>();
    label.font = font;
    label.size = std::max(type, theme::kTypeSmall);
    label.color = color;
    label.align = ToHAlign(align);
    label.tracking = tracking;
    label.wrap = true;  // alignment needs the rectangle's width; one-line texts shrink rather than wrap
    label.shrinkToFit = true;
    // A key wins over the raw string. Keyed text is left to TextKey, which also gets the upper
    // flag, while raw text is set and capitalised once here.
    if (!key.empty()) {
        object.AddComponent<TextKey>(key, upper);
    } else {
        label.SetText(upper ? UpperAscii(raw) : raw);
    }
    return label;
}

RectTransform& StretchIn(Object& object, float left = 0, float bottom = 0, float right = 0, float top = 0) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.Stretch(left, bottom, right, top);
    return rect;
}

zv::Button& MakePressable(Object& object, PanelShape& shape, const std::string& cue, bool tintsAll = false) {
    // The cast gives both branches the type zv::Button&, which the conditional operator needs to
    // yield a reference. The wider HierarchyButton is used only when the whole subtree should take
    // the tint.
    zv::Button& button = tintsAll ? static_cast<zv::Button&>(object.AddComponent<ui::HierarchyButton>())
                                  : object.AddComponent<zv::Button>();
    button.targetGraphic = Ref<Graphic>(&shape);
    button.colors.pressed = Color{kPressedTint, kPressedTint, kPressedTint, 1.0f};
    if (tintsAll) button.colors.selected = kSelectedTint;
    auto& feel = object.AddComponent<ButtonFeel>();
    // The panel is both the button's target graphic and the shape that ButtonFeel lights, so the
    // tint and the highlight act on the same graphic.
    feel.panel = Ref<PanelShape>(&shape);
    feel.cue = cue;
    return button;
}

}  // namespace

// The object must have a RectTransform, since the pointer is dereferenced unchecked. Objects made
// by Place get one there.
RectTransform& Node::Rect() const { return *object_->GetComponent<RectTransform>(); }
PanelShape* Node::Shape() const { return object_->GetComponent<PanelShape>(); }
// Searching the children too lets one call serve Text nodes, whose label is on the object itself,
// and buttons, whose label is on a child.
Label* Node::TextLabel() const { return object_->GetComponentInChildren<Label>(true); }

// Creates a child and lays it out in one of three ways: along the parent's Flow, stretched for
// Fill, or pinned at an anchor. In a flow the anchor is ignored, and the offset shifts only this
// child without moving the ones after it.
Object& Node::Place(std::string name, Anchor anchor, glm::vec2 offset, glm::vec2 size) {
    Object& child = object_->AddChild(std::move(name));
    auto& rect = child.AddComponent<RectTransform>();
    if (Flow* flow = object_->GetComponent<Flow>()) {
        // The gap goes between children, not before the first. In a row with a gap of 20, children
        // 100 and 60 wide start at 0 and 120, and the extent ends at 180.
        const float step = flow->count > 0 ? flow->gap : 0.0f;
        if (flow->vertical) {
            rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            rect.pivot = {0.5f, 1.0f};
            // A column hangs from the parent's top edge, so positions along it are negative.
            rect.anchoredPosition = glm::vec2{0.0f, -(flow->extent + step)} + offset;
            // The size is counted once, at placement; resizing a child afterwards doesn't move its
            // siblings.
            flow->extent += step + size.y;
            flow->cross = std::max(flow->cross, size.x);
            // The parent grows with each child so that its rectangle always encloses the flow, and
            // the pivot it was placed with decides which way it grows.
            Rect().sizeDelta = {flow->cross, flow->extent};
        } else {
            rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            rect.pivot = {0.0f, 0.5f};
            rect.anchoredPosition = glm::vec2{flow->extent + step, 0.0f} + offset;
            flow->extent += step + size.x;
            flow->cross = std::max(flow->cross, size.y);
            Rect().sizeDelta = {flow->extent, flow->cross};
        }
        ++flow->count;
        rect.sizeDelta = size;
        return child;
    }
    if (anchor == Anchor::Fill) {
        // For Fill the offset is an inset, used on both opposite sides, and the size is ignored:
        // {48, 0} leaves 48 units left and right and nothing above or below.
        rect.Stretch(offset.x, offset.y, offset.x, offset.y);
        return child;
    }
    const glm::vec2 point = AnchorPoint(anchor);
    rect.SetAnchors(point, point);
    // Anchor and pivot coincide, so an offset of zero puts the child flush with that edge or
    // corner. Moving inwards from the right or the top takes a negative offset.
    rect.pivot = point;
    rect.anchoredPosition = offset;
    rect.sizeDelta = size;
    return child;
}

Node Node::Add(std::string name, const Box& part) { return Node(Place(std::move(name), part.anchor, part.offset, part.size)); }

Node Node::Add(std::string name, const Row& part) {
    // A row starts with no size and takes its width and height from its children as Place adds
    // them.
    Object& row = Place(std::move(name), part.anchor, part.offset, {0, 0});
    auto& flow = row.AddComponent<Flow>();
    flow.gap = part.gap;
    return Node(row);
}

Node Node::Add(std::string name, const Column& part) {
    Object& column = Place(std::move(name), part.anchor, part.offset, {0, 0});
    auto& flow = column.AddComponent<Flow>();
    flow.gap = part.gap;
    flow.vertical = true;
    return Node(column);
}

Node Node::Add(std::string name, const Panel& part) {
    Object& panel = Place(std::move(name), part.anchor, part.offset, part.size);
    auto& shape = panel.AddComponent<PanelShape>();
    shape.look = part.look;
    return Node(panel);
}

Node Node::Add(std::string name, const Backdrop&) {
    Object& backdrop = Place(std::move(name), Anchor::Fill, {0, 0}, {0, 0});
    backdrop.AddComponent<BackdropShape>();
    Object& dust = backdrop.AddChild("Dust");
    // Dust is added directly instead of through Place and stretched to the backdrop's full
    // rectangle, so the field takes its emission box from the same area as the haze.
    StretchIn(dust);
    dust.AddComponent<DustField>();
    return Node(backdrop);
}

Node Node::Add(std::string name, const Text& part) {
    Object& text = Place(std::move(name), part.anchor, part.offset, part.size);
    Label& label = AddLabel(text, part.text, part.raw, part.type, part.color, part.align,
                            part.prose ? FontRole::Prose : FontRole::Heading, part.upper, part.tracking);
    // Replaces the text AddLabel has set with the raw string as written, inside bold tags. Keyed
    // texts are left out because their words come from TextKey.
    if (part.bold && part.text.empty()) label.SetText("<b>" + part.raw + "</b>");
    return Node(text);
}

Node Node::Add(std::string name, const Caption& part) {
    Object& caption = Place(std::move(name), part.anchor, part.offset, part.size);
    AddLabel(caption, part.text, part.raw, part.type, part.color, part.align, FontRole::Heading, true,
             theme::kCaptionTracking);
    return Node(caption);
}

Node Node::Add(std::string name, const Figure& part) {
    Object& figure = Place(std::move(name), part.anchor, part.offset, part.size);
    AddLabel(figure, {}, part.value, part.type, part.color, part.align, FontRole::Heading, false, 0.02f);
    return Node(figure);
}

ButtonNode Node::Add(std::string name, const Button& part) {
    Object& object = Place(std::move(name), part.anchor, part.offset, part.size);
    auto& shape = object.AddComponent<PanelShape>();
    shape.look = part.look;
    zv::Button& button = MakePressable(object, shape, part.cue, part.tintsAll);
    Object& text = object.AddChild("Text");
    StretchIn(text, theme::kGap, 0, theme::kGap, 0);
    AddLabel(text, part.text, part.raw, theme::kTypeLabel, theme::kText, Align::Centre, FontRole::Heading,
             part.raw.empty(), theme::kCaptionTracking);
    return ButtonNode(object, button);
}

ButtonNode Node::Add(std::string name, const PrimaryButton& part) {
    Object& object = Place(std::move(name), part.anchor, part.offset, part.size);
    auto& shape = object.AddComponent<PanelShape>();
    shape.look = PanelLook::Primary();
    zv::Button& button = MakePressable(object, shape, "ui_confirm");
    // From twice the normal button height the layout changes: the title moves to the left with its
    // own tracking, and the icon is 1.3 times larger.
    const bool tall = part.size.y >= 2.0f * theme::kButtonHeight;
    // The icon follows the height up to a cap: a tall button of 300 units gives 300 * 0.42 * 1.3 =
    // 163.8, while 400 would give 218.4 and is held at 200.
    const float iconSide = part.icon ? std::min(part.size.y * kIconScale * (tall ? 1.3f : 1.0f), 200.0f) : 0.0f;
    // Room for the icon with an inset on each side. The title and the subtitle both end here, so
    // neither runs under it.
    const float right = part.icon ? iconSide + 2 * theme::kInset : theme::kInset;
    const bool subtitled = !part.subtitle.empty() || !part.subtitleRaw.empty();
    Object& text = object.AddChild("Text");
    // With a subtitle the title gives up the lowest 30 percent of the button. Without one it is
    // centred over the full height.
    StretchIn(text, theme::kInset, subtitled ? part.size.y * 0.3f : 0.0f, right, 0);
    AddLabel(text, part.text, {}, part.type, theme::kInk, tall ? Align::Left : Align::Centre, FontRole::Heading, true,
             tall ? kPrimaryTracking : theme::kCaptionTracking);
    if (subtitled) {
        Object& sub = object.AddChild("Subtitle");
        auto& rect = sub.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {1, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = {theme::kInset, theme::kInset * 0.75f};
        // The anchors span the parent's width, so the x value is added to that width: margins of
        // 200 in all on a 600 wide button leave 400.
        rect.sizeDelta = {-(theme::kInset + right), part.size.y * 0.26f};
        AddLabel(sub, part.subtitle, part.subtitleRaw, theme::kTypeBody, theme::kInk.WithAlpha(0.85f), Align::Left,
                 FontRole::Prose, false, 0.0f);
    }
    if (part.icon) {
        Object& icon = object.AddChild("Icon");
        auto& rect = icon.AddComponent<RectTransform>();
        rect.SetAnchors({1, 0.5f}, {1, 0.5f});
        rect.pivot = {1, 0.5f};
        rect.anchoredPosition = {-theme::kInset, 0};
        rect.sizeDelta = {iconSide, iconSide};
        auto& shapeIcon = icon.AddComponent<IconShape>();
        shapeIcon.icon = *part.icon;
        shapeIcon.color = theme::kInk;
    }
    return ButtonNode(object, button);
}

ButtonNode Node::Add(std::string name, const IconButton& part) {
    Object& object = Place(std::move(name), part.anchor, part.offset, part.size);
    auto& shape = object.AddComponent<PanelShape>();
    shape.look = PanelLook::Plain();
    shape.look.cut = theme::kCut * 0.75f;
    // An unframed button keeps its PanelShape with clear colours, because MakePressable needs the
    // shape as target graphic and for the highlight.
    if (!part.framed) {
        shape.look.fill = {kClear, kClear};
        shape.look.line = kClear;
    }
    zv::Button& button = MakePressable(object, shape, part.icon == Icon::Back ? "ui_back" : "ui_press");
    Object& icon = object.AddChild("Icon");
    // An inset of 24 percent on each side leaves the icon 52 percent of the button, so 100 units
    // give 52.
    StretchIn(icon, part.size.x * 0.24f, part.size.y * 0.24f, part.size.x * 0.24f, part.size.y * 0.24f);
    icon.AddComponent<IconShape>().icon = part.icon;
    return ButtonNode(object, button);
}

TabsNode Node::Add(std::string name, const Tabs& part) {
    // The tabs are children of a Row, so its flow spaces them and anchor and offset place the
    // strip as a whole.
    Node row = Add(std::move(name), Row{.anchor = part.anchor, .offset = part.offset, .gap = part.gap});
    auto& strip = row.Get().AddComponent<TabStrip>();
    int index = 0;
    for (const std::string& key : part.texts) {
        ButtonNode tab = row.Add("Tab" + std::to_string(index++), Button{.text = key, .size = part.tabSize});
        // Tabs are pushed in the order of the texts, so an index in the strip is also an index
        // into part.texts.
        strip.tabs.push_back({Ref<zv::Button>(&tab.Widget()), Ref<PanelShape>(tab.Shape())});
    }
    // Runs after all tabs are in, so that the chosen one exists. The inner max keeps the upper
    // bound at 0 when there are no texts, since clamp requires a range that isn't reversed.
    strip.Show(std::clamp(part.selected, 0, std::max(0, int(part.texts.size()) - 1)));
    return TabsNode(row.Get(), strip);
}

ButtonNode Node::Add(std::string name, const ListRow& part) {
    Object& object = Place(std::move(name), part.anchor, part.offset, part.size);
    auto& shape = object.AddComponent<PanelShape>();
    shape.look = part.selected ? PanelLook::Selected() : PanelLook::Plain();
    if (part.selected) shape.look.fill = {theme::kPurple.WithAlpha(0.95f), theme::kPanel.WithAlpha(0.95f), {1, 0}};
    zv::Button& button = MakePressable(object, shape, "ui_press");
    // The row object has no Flow, so the parts below are placed by their anchors.
    Node row(object);
    float left = theme::kInset - kRowArtInset;
    if (part.art) {
        // The square leaves kInset - 8 above and below it, slightly less than the usual inset.
        const float side = part.size.y - 2 * theme::kInset + 16.0f;
        Node art = row.Add("Art", Box{.anchor = Anchor::Left, .offset = {left, 0}, .size = {side, side}});
        art.Get().AddComponent<CoverArt>().look = *part.art;
        // Moves the text's left edge past the art. Without art the title and subtitle start where
        // the art would have.
        left += side + theme::kInset - 8.0f;
    }
    const float rightColumn = 240.0f;
    // What remains between the left edge and the fixed right column, so long titles shrink inside
    // their own width instead of running under the figure.
    const float textWidth = part.size.x - left - rightColumn - theme::kInset;
    // Vertical offsets are fractions of the row's height, while box heights and type sizes are
    // fixed. A much lower row would bring title and subtitle together.
    row.Add("Title", Text{.raw = part.title, .anchor = Anchor::TopLeft, .offset = {left, -part.size.y * 0.2f},
                          .size = {textWidth, 72.0f}, .type = kRowTitleType, .prose = true, .bold = true});
    row.Add("Subtitle", Text{.raw = part.subtitle, .anchor = Anchor::BottomLeft, .offset = {left, part.size.y * 0.2f},
                             .size = {textWidth, 48.0f}, .type = theme::kTypeLabel, .color = theme::kDimText,
                             .prose = true});
    row.Add("Figure", Figure{.value = part.figure, .anchor = Anchor::TopRight,
                             .offset = {-theme::kInset, -part.size.y * 0.14f}, .size = {rightColumn, 96.0f},
                             .type = kRowFigureType, .color = part.figureColor});
    row.Add("Badge", Caption{.raw = part.badge, .anchor = Anchor::BottomRight, .offset = {-theme::kInset, part.size.y * 0.14f},
                             .size = {rightColumn, 40.0f}, .type = theme::kTypeLabel, .color = part.badgeColor,
                             .align = Align::Right});
    return ButtonNode(object, button);
}

ButtonNode::operator Ref<zv::Button>() const { return Ref<zv::Button>(button_); }

DifficultyItemControl& Node::Add(std::string name, const DifficultyTab& part) {
    Object& object = Place(std::move(name), Anchor::Centre, part.offset, part.size);
    auto& shape = object.AddComponent<PanelShape>();
    // The clamp keeps the table index valid for the panel's first colours; the control gets the
    // difficulty unclamped and has its own fallback.
    shape.look = PanelLook::Tinted(theme::kDifficulty[size_t(std::clamp(part.difficulty, 0, 4))]);
    zv::Button& button = MakePressable(object, shape, "ui_press");
    Node tab(object);
    Node lineNode = tab.Add("Line", Box{.anchor = Anchor::TopLeft, .offset = {40, -20}, .size = {64, 6}});
    auto& line = lineNode.Get().AddComponent<Image>();
    Node folderNode = tab.Add("Folder", Box{.anchor = Anchor::Bottom, .offset = {0, 0}, .size = {part.size.x - 80, 6}});
    auto& folder = folderNode.Get().AddComponent<Image>();
    folder.color = kWhite.WithAlpha(0.35f);
    // Left blank because the control writes the difficulty's name into this label on each refresh.
    Node nameNode = tab.Add("Name", Caption{.raw = "", .anchor = Anchor::Left, .offset = {40, 0}, .size = {part.size.x * 0.6f, 40}});
    // Both level labels and the lock share the right side. The control shows at most one label at
    // a time through the level mode and fades the lock in for the locked look.
    Node active = tab.Add("LevelActive", Figure{.anchor = Anchor::Right, .offset = {-36, 0}, .size = {120, 96},
                                                .type = theme::kTypeHeading, .color = theme::kInk});
    Node inactive = tab.Add("LevelInactive", Figure{.anchor = Anchor::Right, .offset = {-36, 0}, .size = {120, 96},
                                                    .type = theme::kTypeHeading});
    Node lock = tab.Add("Lock", Box{.anchor = Anchor::Right, .offset = {-56, 0}, .size = {64, 64}});
    auto& lockIcon = lock.Get().AddComponent<IconShape>();
    lockIcon.icon = Icon::Close;
    auto& control = object.AddComponent<DifficultyItemControl>();
    control.difficulty = part.difficulty;
    control.level = part.level;
    control.isLevelPlus = part.isLevelPlus;
    control.state = part.state;
    control.folderYRange = {0.0f, 12.0f};
    control.folder = Ref<Graphic>(&folder);
    control.difficultyText = Ref<zv::Label>(nameNode.TextLabel());
    control.levelTextActive = Ref<zv::Label>(active.TextLabel());
    control.levelTextInactive = Ref<zv::Label>(inactive.TextLabel());
    control.gradient = Ref<PanelShape>(&shape);
    control.line = Ref<Graphic>(&line);
    control.lockSign = Ref<Graphic>(&lockIcon);
    control.button = Ref<zv::Button>(&button);
    // The handler holds the control by reference, so it is connected under the control's own watch
    // and not under the button's.
    button.onClick.Connect(control.Watch(), [&control] { control.Click(); });
    return control;
}

Node Node::Add(std::string name, const InputBox& part) {
    Object& object = Place(std::move(name), part.anchor, part.offset, part.size);
    auto& shape = object.AddComponent<PanelShape>();
    shape.look = PanelLook::Plain();
    shape.look.fill = {theme::kInk.WithAlpha(0.9f), theme::kPanel.WithAlpha(0.9f)};
    shape.look.cut = theme::kCut * 0.5f;
    object.AddComponent<RectMask>();
    auto& field = object.AddComponent<InputField>();
    field.targetGraphic = Ref<Graphic>(&shape);
    field.characterLimit = part.characterLimit;
    field.caretColor = theme::kCyan;
    Node box(object);
    // The placeholder and the typed text fill the box with the same inset and type size, so typing
    // starts exactly where the hint stood.
    Node placeholder = box.Add("Placeholder", Text{.text = part.placeholder, .anchor = Anchor::Fill,
                                                   .offset = {theme::kInset, 0}, .type = theme::kTypeBody,
                                                   .color = theme::kDimText, .prose = true});
    Node text = box.Add("Text", Text{.anchor = Anchor::Fill, .offset = {theme::kInset, 0}, .type = theme::kTypeBody,
                                     .prose = true});
    // The field gets its labels last because they are children that have to exist first.
    field.placeholder = Ref<zv::Label>(placeholder.TextLabel());
    field.textComponent = Ref<zv::Label>(text.TextLabel());
    return box;
}

// The handler is tied to the given owner; returning the node lets calls be chained onto Add.
ButtonNode& ButtonNode::OnClick(const LifeWatch& owner, std::function<void()> hit) {
    button_->onClick.Connect(owner, std::move(hit));
    return *this;
}

TabsNode& TabsNode::OnChanged(const LifeWatch& owner, std::function<void(int)> changed) {
    strip_->onChanged.Connect(owner, std::move(changed));
    return *this;
}

Node MakeCanvas(Object& object, int sortOrder) {
    auto& canvas = object.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    // ScreenFit looks for the canvas on its own object, so both have to be added to the same one.
    object.AddComponent<ScreenFit>();
    return Node(object);
}

}  // namespace zv::kit
