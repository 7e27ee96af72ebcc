// The collection scene: the play-data page, the characters and skins, the cosmetics (titles, frames, tap-to-start
// backgrounds) and the relics, each a page that the tab buttons cross-fade between; and a full-screen preview
// of the character picture.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collection/collection/characters.h"
#include "collection/collection/cosmetics.h"
#include "collection/collection/play_stats.h"
#include "collection/collection/relics.h"
#include "collection/skins/sprite_ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv::ui {
class UnboundedMenu;
}

namespace zv {

class BackendAPI;
class Button;
class CanvasGroup;
class Image;
class Label;
class MagnetScrollRect;
class Object;
class Preferences;
class RectTransform;
class Scene;
class ScrollView;
class SkinLoader;
class SkinManager;
struct Skin;
class TouchInputHandler;
class World;

// The signed-in platform player, as the game knows them; a world service the game sets once.
struct SignedInPlayer {
    std::function<std::string()> id;  // "" while nobody is signed in
};

// Where the collection reads from: the game's services, or a test's.
struct CollectionSources {
    SaveState* save = nullptr;
    SkinManager* skins = nullptr;
    BackendAPI* api = nullptr;
    Preferences* preferences = nullptr;
    std::shared_ptr<CharacterTable> characters;
    std::shared_ptr<RelicTable> relics;
    // Enters a story chapter by key (the chapter selection's entrance); none: logged.
    std::function<void(const std::string& chapterKey)> enterChapter;
    std::function<void()> enterCarnival;
    std::function<void(const std::string& titleKey, const std::string& bodyKey)> hint;
    std::string playerId;  // the signed-in platform user's id, "" when none

    // From the world's services and the shipped tables.
    static CollectionSources FromWorld(World& world);
};

class CharacterTabManager final : public Component {
public:
    struct Entry {
        Ref<Object> root;
        Ref<Image> background, avatar, inUse;
        int index = 0;
    };
    struct SkinEntry {
        Ref<Object> root;
        Ref<Image> highlight;
        Ref<Label> text;
        int index = 0;
    };

    CollectionSources* sources = nullptr;
    Ref<Object> characterListContainer;
    Ref<Object> skinListContainer;
    Ref<MagnetScrollRect> characterScrollRect;
    Ref<Label> characterName, characterIntroduction, illustrator;
    Ref<Object> currentTachieProto;  // holds a SkinLoader
    Ref<Object> currentTachie;
    Ref<Button> infoButton, skinButton, useSkinButton;
    Ref<Label> useSkinLabel;
    Ref<CanvasGroup> skinListCanvasGroup;

    std::vector<std::pair<std::string, Entry>> CharacterItemMap;  // in list order
    std::vector<std::pair<std::string, SkinEntry>> SkinItemMap;
    int characterOwnCount = 0;
    int currentDisplayCharacterIndex = 0;
    int lastFrameDisplayCharacterIndex = 0;
    std::string usingCharacterId;
    std::string CurrentShowSkinID;
    std::string checkType = "info";

    [[nodiscard]] std::string CurrentDisplayCharacterId() const;
    void InitializeCharacterList();
    void RefreshSkinList();
    void PressSkin(const std::string& skinId);
    void RefreshUseSkinButton(const std::string& skinId);
    void RefreshSkinDetail(const std::string& skinId);
    void RefreshTachie(const std::string& skinId);
    void OnInfoButtonClick();
    void OnSkinButtonClick();
    [[nodiscard]] bool Started() const { return started_; }

    [[nodiscard]] const char* TypeName() const override { return "CharacterTabManager"; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

private:
    Routine PageStart();
    Routine FadeTachie(Ref<Object> fresh, Ref<Object> old);
    void DrawSkinEntry(SkinEntry& entry, bool selected);
    SpriteSource* Sprites();
    std::unique_ptr<SpriteSource> sprites_;
    bool started_ = false;
};

class AchievementItemManager final : public Component {
public:
    enum class Kind { Title, Frame, TapToStart };
    struct Entry {
        Ref<Object> root;
        Ref<Image> highlight, picture, inUse;
    };

    CollectionSources* sources = nullptr;
    Ref<Object> scrollRectContainer;
    Ref<ScrollView> scroll;
    Ref<Label> name, desc;
    Ref<Button> applyButton;
    std::vector<std::pair<TitleLevel, Ref<Label>>> dividerCounts;
    // The section index beside the list: titles (a sub-entry per title level), frames, tap-to-start backgrounds;
    // each entry scrolls to its divider and is lit while its section is at the top.
    Ref<ui::UnboundedMenu> unboundedMenu;

    std::map<std::string, Entry> titleEntries, frameEntries;
    std::map<int, Entry> tapToStartEntries;
    std::string usingTitle, selectedTitle, usingFrame, selectedFrame;
    int usingTapToStart = 0, selectedTapToStart = 0;
    Kind shownKind = Kind::Title;

    void BuildScrollRect();
    void OnClickTitleItem(const std::string& id);
    void OnClickFrameItem(const std::string& id);
    void OnClickTapToStartItem(int id);
    void Apply();

    [[nodiscard]] const char* TypeName() const override { return "AchievementItemManager"; }

protected:
    void Start() override;

private:
    void RefreshSelectedInfo(Kind kind, const std::string& id, int tapToStart);
    Object& AddDivider(const std::string& nameKey, const std::string& count);
    Entry AddEntry(Object& block, const std::string& name, const std::string& picture, glm::vec2 size);
    Object& AddBlock(int count, glm::vec2 cell, int columns);
};

class RelicItemManager final : public Component {
public:
    struct Entry {
        Ref<Object> root;
        Ref<Image> highlight, progressCover;
        Ref<Label> caption;
    };
    CollectionSources* sources = nullptr;
    Ref<Object> relicListContainer;
    Ref<Label> relicName, relicMainDesc, relicCompleteState;
    Ref<Object> relicToStoryButton;
    std::vector<std::pair<std::string, Entry>> RelicItemMap;
    std::string lastSelectedRelicId;

    void Build();
    void Select(const std::string& id);
    void RefreshRelicDetail(const RelicMeta* relic);
    void EnterStory();

    [[nodiscard]] const char* TypeName() const override { return "RelicItemManager"; }

protected:
    void Start() override { Build(); }
};

class CollectionManager final : public Component {
public:
    static constexpr float kSwitchSeconds = 0.2f;

    std::vector<Ref<CanvasGroup>> tabs;
    std::vector<Ref<Object>> tabButtons;
    int tabIndex = 0;
    float switchTabAnimateProgress = 1.0f;

    Ref<Label> id;
    bool isIdHidden = true;
    Ref<Label> totalPlayTime, totalScore;
    std::array<Ref<Label>, 9> collectionTexts;  // story, track, chart, skin, character, frame, title, screen, rating
    std::array<Ref<Label>, 8> difficultyTexts;   // plays, decrypted, clear, FC, AD, AA, AAA, INF
    int currentDifficulty = -1;
    Ref<Label> difficultyButtonText;
    Ref<Image> difficultyButtonLine;
    std::array<Ref<RectTransform>, 8> difficultyBarRects;
    std::array<Ref<Label>, 8> difficultyBarLabels;
    Ref<RectTransform> infShineBarRect;
    float barWidth = 1600.0f;
    std::vector<Ref<Image>> mostPlayTrackImages;
    std::vector<Ref<Label>> mostPlayTrackTotalTimes;
    std::vector<Ref<Object>> mostPlayTrackTotalTimesMask;
    Ref<Button> mostPlayTrackTotalTimesHitBox;
    bool cache = true;

    Ref<Object> UIExpandCanvas;
    Ref<TouchInputHandler> touchInput;
    Ref<Object> CurrentTachie;
    Ref<Object> EnterPreviewModeButton, OutPreviewModeButton, RotationBtn;
    std::vector<Ref<Object>> CloseSceneObjects;
    bool CurrentRotation = true;

    Ref<CharacterTabManager> characterTabManager;
    Ref<AchievementItemManager> achievementItemManager;
    Ref<RelicItemManager> relicItemManager;

    // The archive: every relic of the story (entries named by their key, the picture on the first child) and
    // every character, the locked ones dark. A relic entry opens the relic page, a character entry its profile.
    static constexpr int kRelicPage = 3;
    static constexpr int kProfilePage = 4;
    static constexpr int kArchivePage = 6;
    struct Character {
        std::string id;
        std::string nameUntranslated, introductionUntranslated;
        std::string illustrator;
        Ref<Image> previewRoot;  // the entry's frame; children "name", "ia" (the picture), "cov" (the front frame)
        std::vector<std::string> skinIds;
        std::vector<std::string> skinPreviews;  // picture keys, one per skin id
        std::vector<std::string> skinIllustratorOverrides;

        [[nodiscard]] Label* NameText() const;
        [[nodiscard]] Image* PreviewImage() const;
        [[nodiscard]] Image* FrontImage() const;
    };
    Ref<Object> relicGrid;
    Ref<Image> relicImage;
    Ref<Label> relicName, relicDescription;
    std::vector<Character> characters;
    Color charBackActive, charBackInactive, charFrontActive, charFrontInactive;
    // Drawn over the picture of a character not yet met.
    Color pureColor{0.08627451f, 0.08627451f, 0.08627451f, 1.0f};
    Ref<Image> profilePicture;
    Ref<Label> profileName, profileIntroduction, profileCredits;

    std::unique_ptr<CollectionSources> sources;
    CollectionStats stats;

    void SwitchTab(int newTabIndex);
    void ClickHidden() { isIdHidden = !isIdHidden; }
    void NextDifficulty();
    void RefreshDifficulty();
    void PlayedTrackTimesAni();
    void EnterCharacterPreviewMode();
    void OutCharacterPreviewMode();
    void SetHVScreen();
    void BackHit();
    void ClickRelic(Object& entry);
    void ClickCharacter(const Image& entry);
    void RefreshCharacters();
    // The skin a character's archive entry shows: its skin in use, or an unlocked one of it.
    [[nodiscard]] Skin* ActiveSkinWithFallback(const std::string& characterId);

    [[nodiscard]] const char* TypeName() const override { return "CollectionManager"; }

protected:
    void Start() override;
    void Update() override;

private:
    Routine CrossFade(int from, int to);
    Routine FadeCount(size_t slot, bool in);
    void FillPlayData();
};

// Builds "Collection". The sources come from the world unless a test set them first (SetNextSources).
void BuildCollectionScene(Scene& scene);
void SetNextCollectionSources(std::unique_ptr<CollectionSources> sources);

}  // namespace zv
