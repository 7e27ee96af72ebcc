// The objects of the play scene, their tuned values and bindings. The note views and effects join through the
// chart's view port and the judge's events; until they come, the field is the night-blue ink with the score,
// combo, life and pause controls over it.
#include "play/game_play.h"

#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "play/audio/song_clock.h"
#include "play/coming_in.h"
#include "play/game_control.h"
#include "play/judge_frame.h"
#include "play/judge_system_wrap.h"
#include "play/main_camera_movement.h"
#include "play/messenger.h"
#include "play/pausing_panel.h"
#include "play/play_settings.h"
#include "play/views/play_views.h"
#include "ui/effects/screen_adaptation.h"

namespace zv {

namespace {

constexpr int kSongOrder = -20;     // the song clock moves first, the controller reads it
constexpr int kControlOrder = -10;
constexpr int kCameraOrder = -5;    // the camera moves before the views cull against it
const Color kInk = Color::Hex("#070A16");
const Color kPanel = Color::Hex("#121933");
const Color kLine = Color::Hex("#2C3866");
const Color kDim = Color::Hex("#8F9BC4");
const Color kText = Color::Hex("#F4F6FF");
const Color kOrange = Color::Hex("#FF9731");
const Color kCyan = Color::Hex("#15A1C4");
constexpr glm::vec2 kPauseButton{112, 112};
constexpr float kPauseInset = 96.0f;

RectTransform& Place(Object& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Label& Text(Object& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float points,
            Color color, text::HAlign align) {
    Object& object = parent.AddChild(name);
    Place(object, anchor, position, size);
    auto& label = object.AddComponent<Label>();
    label.size = points;
    label.color = color;
    label.align = align;
    return label;
}

Image& Box(Object& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, Color color) {
    Object& object = parent.AddChild(name);
    Place(object, anchor, position, size);
    auto& image = object.AddComponent<Image>();
    image.color = color;
    return image;
}

Button& PanelButton(Object& parent, const char* name, glm::vec2 position, const char* caption, Color color) {
    Image& back = Box(parent, name, {0.5f, 0.5f}, position, {480, 128}, color);
    auto& button = back.GetObject().AddComponent<Button>();
    button.targetGraphic = &back;
    Text(back.GetObject(), "Caption", {0.5f, 0.5f}, {0, 0}, {440, 96}, 48, kText, text::HAlign::Centre).SetText(caption);
    return button;
}

}  // namespace

void BuildGamePlay(Scene& scene) {
    World::Batch batch(scene.GetWorld());

    Object& song = scene.CreateRoot("Song");
    auto& songClock = song.AddComponent<SongClock>();
    songClock.SetOrder(kSongOrder);

    Object& control = scene.CreateRoot("GameControl");
    auto& game = control.AddComponent<GameControl>();
    game.SetOrder(kControlOrder);
    game.enhancedAudioSource = &songClock;
    auto& messenger = control.AddComponent<Messenger>();
    messenger.gameControl = &game;
    messenger.audioSource = &songClock;

    Object& rig = scene.CreateRoot("CameraRig");
    rig.GetTransform().SetLocalPosition({kFrameWidth / 2, kFrameHeight / 2, -MainCameraMovement::kFrameDepth});
    auto& camera = rig.AddComponent<Camera>();
    const AspectChoice aspect = AspectOf(GameControl::settings.gameAspectRatio, 16.0f, 9.0f);
    camera.fieldOfView = aspect.fieldOfView;
    camera.backgroundColor = kInk;
    // Screens narrower than 16:9 keep the field's width in view; wider ones are pillarboxed to 16:9.
    auto& fov = rig.AddComponent<ui::HORVERTSwitcher>();
    fov.horizontalFOV = ui::VerticalToHorizontalFov(aspect.fieldOfView, fov.horThresh);
    auto& movement = rig.AddComponent<MainCameraMovement>();
    movement.SetOrder(kCameraOrder);
    movement.gameControl = &game;
    game.mainCamera = &camera;

    Object& judgeObject = scene.CreateRoot("JudgeSystem");
    auto& judge = judgeObject.AddComponent<JudgeSystemWrap>();
    judge.gameControl = &game;
    judge.mainCamera = &camera;
    game.judgeSystemWrap = &judge;
    AttachPlayViews(scene, game, camera, judge);

    Object& intro = scene.CreateRoot("ComingIn");
    intro.AddComponent<ComingIn>().gameControl = &game;

    Object& canvasObject = scene.CreateRoot("Canvas");
    game.canvas = &canvasObject.AddComponent<Canvas>();
    // The whole reference layout stays on screen, and the display keeps to the 16:9 band over the field.
    canvasObject.AddComponent<ui::ClampedMatchWidthScaler>();
    Object& canvasRoot = canvasObject.AddChild("Safe");
    Place(canvasRoot, {0.5f, 0.5f}, {0, 0}, {0, 0}).SetAnchors({0, 0}, {1, 1});
    canvasRoot.AddComponent<ui::ClampedAnchor>().canvas = game.canvas;

    // Score, top right; combo, low in the middle, clear of the notes' path.
    Label& score = Text(canvasRoot, "Score", {1, 1}, {-580, -96}, {720, 112}, 72, kText, text::HAlign::Right);
    score.SetText("0000000");
    game.score = &score;
    Label& combo = Text(canvasRoot, "Combo", {0.5f, 0}, {0, 120}, {600, 120}, 88, kCyan, text::HAlign::Centre);
    game.comboNumber = &combo;

    // Life, top left: a line-coloured track and the filled gauge over it.
    Image& track = Box(canvasRoot, "LifeBar", {0, 1}, {440, -80}, {640, 24}, kLine);
    Image& fill = Box(track.GetObject(), "Fill", {0.5f, 0.5f}, {0, 0}, {640, 24}, kCyan);
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    game.lifeFill = &fill;
    game.lifeBarObject = &track.GetObject();
    Label& percent = Text(track.GetObject(), "Percent", {1, 0.5f}, {88, 0}, {128, 48}, 36, kDim, text::HAlign::Left);
    game.lifeText = &percent;

    // Two pause buttons in the upper corners: a pause needs both.
    Object& pausers = canvasRoot.AddChild("Pausers");
    Place(pausers, {0.5f, 0.5f}, {0, 0}, {0, 0}).SetAnchors({0, 0}, {1, 1});
    game.pauseCanvasObject = &pausers;
    const glm::vec2 corners[2] = {{kPauseInset, -kPauseInset}, {-kPauseInset, -kPauseInset}};
    const glm::vec2 anchors[2] = {{0, 1}, {1, 1}};
    for (int i = 0; i < 2; ++i) {
        Image& back = Box(pausers, i == 0 ? "Pause (Left)" : "Pause (Right)", anchors[i], corners[i] + glm::vec2(0, -64),
                          kPauseButton, kPanel);
        auto& button = back.GetObject().AddComponent<Button>();
        button.targetGraphic = &back;
        game.pauseButtonImages[static_cast<std::size_t>(i)] = &back;
        Ref<GameControl> target = &game;
        button.onClick.Connect(game.Watch(), [target, i] {
            if (target) target->ClickPauseDelegate(i);
        });
        Text(back.GetObject(), "Mark", {0.5f, 0.5f}, {0, 0}, {96, 96}, 56, kDim, text::HAlign::Centre).SetText("II");
    }

    // The pause panel, hidden until a pause.
    Image& panelBack = Box(canvasObject, "PausingPanel", {0.5f, 0.5f}, {0, 0}, {0, 0}, Color{0.03f, 0.04f, 0.09f, 0.85f});
    panelBack.GetRect()->SetAnchors({0, 0}, {1, 1});  // the dimmer covers the whole screen, whatever its shape
    Object& panelObject = panelBack.GetObject();
    auto& panel = panelObject.AddComponent<PausingPanel>();
    panel.gameControl = &game;
    Box(panelObject, "Frame", {0.5f, 0.5f}, {0, 0}, {1680, 560}, kPanel);
    Text(panelObject, "Title", {0.5f, 0.5f}, {0, 160}, {1200, 96}, 72, kText, text::HAlign::Centre).SetText("PAUSED");
    Ref<PausingPanel> panelRef = &panel;
    Button& retry = PanelButton(panelObject, "Retry (Left)", {-540, -80}, "RETRY", kLine);
    retry.onClick.Connect(panel.Watch(), [panelRef] { if (panelRef) panelRef->RetryHit(); });
    Button& resume = PanelButton(panelObject, "Resume", {0, -80}, "RESUME", kOrange);
    resume.onClick.Connect(panel.Watch(), [panelRef] { if (panelRef) panelRef->ResumeAudio(); });
    Button& back = PanelButton(panelObject, "Exit (Right)", {540, -80}, "BACK", kLine);
    back.onClick.Connect(panel.Watch(), [panelRef] { if (panelRef) panelRef->BackHit(); });
    panel.retryButton = &retry;
    panel.resumeButton = &resume;
    panel.backButton = &back;
    game.pausingProto = &panelObject;
    panelObject.SetActive(false);
}

}  // namespace zv
