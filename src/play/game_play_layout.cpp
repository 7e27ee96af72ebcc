// The objects of the play scene, their tuned values and bindings: the song clock, the controller and the hand-over,
// the moving camera and the judge, the note field, the background pictures behind it and the display and pause
// panel over it.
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
#include "engine/widgets/raw_image.h"
#include "engine/video/video_surface.h"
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
#include "play/shows/show_timeline.h"
#include "play/views/play_field.h"
#include "play/views/play_hud.h"
#include "play/views/play_views.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"
#include "ui/effects/screen_adaptation.h"
#include "ui/settings/in_game_settings.h"
#include "ui/settings/in_game_settings_layout.h"

namespace zv {

namespace {

constexpr int kSongOrder = -20;     // the song clock moves first, the controller reads it
constexpr int kControlOrder = -10;
constexpr int kCameraOrder = -5;    // the camera moves before the views cull against it
const Color kInk = Color::Hex("#070A16");
constexpr float kBackgroundDepth = 84.0f / 90.0f;  // of the far plane
constexpr int kBackgroundLayer = 9;  // drawn by the background camera alone

RectTransform& Place(Object& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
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

    // The play background behind the field: the folder's common picture filling the view, its shine along the top
    // and bottom edges, on a canvas that stands in front of the field camera at the depth the appear distance sets.
    // Its own camera draws first and without fog; the field camera then draws over it, keeping its picture.
    Object& backCameraObject = scene.CreateRoot("BackgroundCamera");
    auto& backCamera = backCameraObject.AddComponent<Camera>();
    backCamera.depth = camera.depth - 1.0f;
    backCamera.fieldOfView = camera.fieldOfView;
    backCamera.cullingMask = 1u << kBackgroundLayer;
    backCamera.backgroundColor = kInk;
    camera.cullingMask &= ~(1u << kBackgroundLayer);
    camera.clearFlags = ClearFlags::DepthOnly;
    Object& backObject = scene.CreateRoot("BackgroundCanvas");
    backObject.SetLayer(kBackgroundLayer);
    auto& backCanvas = backObject.AddComponent<Canvas>();
    backCanvas.mode = CanvasMode::ScreenCamera;
    backCanvas.worldCamera = &backCamera;
    backCanvas.planeDistance = ReachOf(GameControl::settings.noteAppearDistance).farPlane * kBackgroundDepth;
    backCanvas.sortOrder = -10;
    game.backgroundCanvas = &backCanvas;
    const auto backImage = [&backObject](const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, float alpha) {
        Object& object = backObject.AddChild(name);
        object.SetLayer(kBackgroundLayer);
        object.AddComponent<RectTransform>().SetAnchors(anchorMin, anchorMax);
        auto& image = object.AddComponent<Image>();
        image.color = Color{1, 1, 1, alpha};
        image.raycastTarget = false;
        object.SetActive(false);  // until its picture has come
        return &image;
    };
    game.gameplayNormalImage = backImage("Normal", {0, 0}, {1, 1}, 0.55f);
    game.gameplayShineImageTop = backImage("Shine (Top)", {0, 0.72f}, {1, 1}, 0.5f);
    game.gameplayShineImageBottom = backImage("Shine (Bottom)", {0, 0}, {1, 0.28f}, 0.5f);
    // The video background of the tracks that have one, in place of the pictures; shown once it has loaded.
    Object& videoObject = backObject.AddChild("Video");
    videoObject.SetLayer(kBackgroundLayer);
    videoObject.AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
    auto& videoImage = videoObject.AddComponent<RawImage>();
    videoImage.color = Color{1, 1, 1, 0.6f};
    videoImage.raycastTarget = false;
    game.edVideoPlayer = &videoObject.AddComponent<VideoSurface>();
    game.edBackgroundImages.push_back(&videoImage);
    videoObject.SetActive(false);

    Object& canvasObject = scene.CreateRoot("Canvas");
    game.canvas = &canvasObject.AddComponent<Canvas>();
    // The whole reference layout stays on screen, and the display keeps to the 16:9 band over the field.
    canvasObject.AddComponent<ui::ClampedMatchWidthScaler>();
    Object& canvasRoot = canvasObject.AddChild("Safe");
    Place(canvasRoot, {0.5f, 0.5f}, {0, 0}, {0, 0}).SetAnchors({0, 0}, {1, 1});
    canvasRoot.AddComponent<ui::ClampedAnchor>().canvas = game.canvas;

    // The display: every part is written by the controller or hears the judge.
    PlayHudParts hud = BuildPlayHud(canvasRoot, game, judge);
    messenger.titleText = hud.title;
    messenger.levelText = hud.level;
    game.pauseCanvasObject = hud.pausers;
    game.apfcEffectRoot = hud.apfcRoot;
    game.fcObjects = hud.fcObjects;
    game.apObjects = hud.apObjects;
    Ref<JudgeSystemWrap> judgeRef = &judge;
    Ref<PlayViews> viewsRef = scene.FindRoot("PlayViews")->GetComponent<PlayViews>();
    hud.apfcTrigger->burst = [viewsRef] {
        if (viewsRef && viewsRef->Field()) {
            viewsRef->Field()->CornerCones();
            viewsRef->Field()->ActivateBgCone();
            viewsRef->Field()->Background().Burst();  // and the grid's lights run out from its middle
        }
    };
    for (int i = 0; i < 2; ++i) {
        Image* image = hud.pauseImages[static_cast<std::size_t>(i)];
        game.pauseButtonImages[static_cast<std::size_t>(i)] = image;
        Ref<GameControl> target = &game;
        image->GetObject().GetComponent<Button>()->onClick.Connect(game.Watch(), [target, i] {
            if (target) target->ClickPauseDelegate(i);
        });
    }

    // The offset board of the calibration play; it removes itself in any other play.
    ui::InGameSettings& offsets = ui::BuildInGameSettingsBoard(canvasRoot);
    // The header names the calibration's difficulty in its level line.
    offsets.difficultyText = messenger.levelText;
    Ref<GameControl> played = &game;
    offsets.play.currentDrawOffset = [] { return GameControl::settings.drawOffset; };
    offsets.play.reapply = [played] {
        if (played) played->ReapplySettings();
    };

    // The pause panel, hidden until a pause: a dimmer over the whole screen and the panel with its three actions.
    Object& panelObject = canvasObject.AddChild("PausingPanel");
    panelObject.AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
    Image& dimmer = panelObject.AddComponent<Image>();
    dimmer.color = theme::kInk.WithAlpha(0.82f);
    auto& panel = panelObject.AddComponent<PausingPanel>();
    panel.gameControl = &game;
    kit::Node panelNode(panelObject);
    kit::Node frame = panelNode.Add("Frame", kit::Panel{.size = {1680, 600}, .look = kit::PanelLook::Plain()});
    frame.Add("Title", kit::Text{.text = "play_paused", .offset = {0, 170}, .size = {1200, 96},
                                 .type = theme::kTypeTitle, .align = kit::Align::Centre, .upper = true,
                                 .tracking = 0.3f});
    frame.Add("Hint", kit::Caption{.text = "play_paused_hint", .offset = {0, 96}, .size = {1200, 40},
                                   .align = kit::Align::Centre});
    kit::Node row = frame.Add("Actions", kit::Row{.offset = {0, -90}, .gap = theme::kGapWide});
    const glm::vec2 buttonSize{440, 128};
    kit::ButtonNode retry = row.Add("Retry (Left)", kit::Button{.text = "ui_button_retry", .size = buttonSize});
    retry.OnClick(panel, &PausingPanel::RetryHit);
    kit::ButtonNode resume =
        row.Add("Resume", kit::PrimaryButton{.text = "ui_button_continue", .size = buttonSize});
    resume.OnClick(panel, &PausingPanel::ResumeAudio);
    kit::ButtonNode back = row.Add("Exit (Right)", kit::Button{.text = "ui_button_back", .size = buttonSize});
    back.OnClick(panel, &PausingPanel::BackHit);
    panel.retryButton = retry;
    panel.resumeButton = resume;
    panel.backButton = back;
    game.pausingProto = &panelObject;
    panelObject.SetActive(false);

    // The stage show of the track, when it has one; it chooses itself when the scene starts.
    shows::AttachStageShow(scene.CreateRoot("StageShow"), game, camera, songClock);
}

}  // namespace zv
