// The bulletin board of the menus: a strip of equally wide banner pages that advances by itself every few seconds,
// follows a swipe and shows the page on a stepped scrollbar. Its pages' buttons route to a web page, a story
// chapter, a challenge, an album of the song selection or a shop tab.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/widgets/pointer.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/node.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {
class RectTransform;
class Scrollbar;
}  // namespace zv

namespace zv::ui {

class Bulletin : public ComponentOf<Bulletin>, public DragHandler {
public:
    Ref<Scrollbar> scrollbar;
    Ref<RectTransform> graphics;
    float timer0 = 0.0f;
    int interval = 5;
    bool dragged = false;
    int current = 0;

    // The page width: the width of the strip's first page.
    [[nodiscard]] float Unit() const;
    // The number of pages: the scrollbar's steps.
    [[nodiscard]] int Pages() const;
    // The page nearest to a strip position (halves to the even page).
    [[nodiscard]] static int PageAt(float x, float unit, int pages);

    void OnInitializePotentialDrag(PointerEvent& event) override { event.used = true; }
    void OnBeginDrag(PointerEvent&) override { dragged = true; }
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent&) override { dragged = false; }
    // One physics step of `delta` seconds.
    void Step(float delta);

    // Routing of the pages' controls.
    void JumpToSite(const std::string& url);
    void RouteToMainChapter(int idx);
    void EnterTargetChallenge(const std::string& target);
    void RouteToPackByArrangedAlbumKey(const std::string& key);
    void RouteToShopTab(int tabIndex);

protected:
    void Start() override { timer0 = 0.0f; }
    void FixedUpdate() override;
};

// One banner: its texts by key, its art and what its button does.
struct BulletinPage {
    std::string caption;  // the small line over the title
    std::string title;
    std::string body;
    std::string action;   // the button's text
    kit::CoverLook art;
    std::function<void(Bulletin&)> route;
};

// The menu's announcements (scene content): a new chapter, a challenge, an album and the store's skins.
[[nodiscard]] std::vector<BulletinPage> MenuBulletinPages();

// A board of `size` canvas units placed by `anchor` and `offset` in `parent`.
Bulletin& BuildBulletinBoard(kit::Node parent, kit::Anchor anchor, glm::vec2 offset, glm::vec2 size,
                             std::vector<BulletinPage> pages);

}  // namespace zv::ui
