// The entity manager: where its clones go and what they are called, the effect
// list, and the conversions between the world, the screen and the popup root.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiContext.h"
#include "game/master/SprMgr.h"
#include "game/sky/MeteorFx.h"
#include "game/ui/BubbleUICtrl.h"
#include "game/ui/EntityMgr.h"
#include "game/ui/PopupTextCtrlUI.h"
#include "tests/game/PopupWorld.h"

namespace lumenhall {
namespace {

using engine::Object;
using engine::Ref;
using engine::Vec3;
using testing::PopupWorld;

constexpr float kEps = 1e-3f;

void expectNear(Vec3 got, Vec3 want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST(EntityMgr, APopupGoesUnderItsParentAtTheFlatPointAndIsGoneAfterItsLifetime) {
    PopupWorld w;
    EntityMgr* entity = EntityMgr::Instance();
    PopupTextCtrlUI* popup = entity->createPopupUI(0, w.container, {3, 4, 5}, "+99");
    ASSERT_NE(popup, nullptr);
    Object& obj = popup->object();
    Ref<Object> ref(&obj);
    EXPECT_EQ(obj.name(), "popup0");
    EXPECT_EQ(obj.parent(), w.container);
    EXPECT_EQ(obj.transform().localPosition(), (Vec3{3, 4, 0}));
    EXPECT_EQ(popup->thisText->text(), "+99");
    ASSERT_EQ(entity->popupObjs.size(), 1u);
    EXPECT_EQ(entity->popupObjs[0].get(), &obj);

    // The caller frees its holder after lifeTime; the popup is gone by then.
    const int lifeFrames = static_cast<int>(std::lround(popup->lifeTime * 30));
    EXPECT_EQ(lifeFrames, 30);
    w.world.frames(lifeFrames - 1);
    EXPECT_TRUE(ref);
    w.world.frames(1);
    EXPECT_FALSE(ref);
    entity->createPopupUI(0, w.container, {}, "+1");
    EXPECT_EQ(entity->popupObjs.size(), 1u);  // the finished one is not kept
}

TEST(EntityMgr, ABubbleShowsTheSpriteManagersIconAndIsNotKept) {
    PopupWorld w;
    // The sprites the platform registers at start: the sprite manager's names.
    auto heart = std::make_shared<engine::Sprite>();
    heart->name = SprMgr::Instance()->getAssetSpr(SprMgr::kHeartSprId);
    w.world.runtime().ui().sprites.set(SprMgr::kHeartSprId, heart);

    EntityMgr* entity = EntityMgr::Instance();
    Object* bubble = entity->createBubbleUI(SprMgr::kHeartSprId, w.container, {1, 2, 3});
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->name(), "bubble8");
    EXPECT_EQ(bubble->parent(), w.container);
    EXPECT_EQ(bubble->transform().localPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(bubble->getComponent<BubbleUICtrl>()->iconImg->sprite, heart);
    EXPECT_TRUE(entity->popupObjs.empty());
    EXPECT_TRUE(entity->fxObjs.empty());
    // Bubbles stay until their owner removes them (the visitors' own hearts share the name).
    Ref<Object> kept(bubble);
    w.world.seconds(5);
    EXPECT_EQ(kept.get(), bubble);
}

TEST(EntityMgr, EffectsAreNamedByIdKeptInTheirListAndDestroyedThroughIt) {
    PopupWorld w;
    EntityMgr* entity = EntityMgr::Instance();
    Object* a = entity->createFx(7, {1, 2, 3});
    Object* b = entity->createFx(0, {-4, 5, 60});
    ASSERT_TRUE(a && b);
    Ref<Object> refA(a), refB(b);
    EXPECT_EQ(a->name(), "fx7");
    EXPECT_EQ(b->name(), "fx0");
    EXPECT_EQ(a->parent(), entity->VFX.get());
    EXPECT_EQ(a->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(b->transform().localPosition(), (Vec3{-4, 5, 60}));
    ASSERT_EQ(entity->fxObjs.size(), 2u);

    entity->destroyFx(w.container);  // not an effect: nothing happens
    entity->destroyFx(nullptr);
    w.world.frames(1);
    EXPECT_TRUE(refA && refB);
    EXPECT_TRUE(w.container->lifetime().alive());
    EXPECT_EQ(entity->fxObjs.size(), 2u);

    entity->destroyFx(a);
    w.world.frames(1);
    EXPECT_FALSE(refA);
    ASSERT_EQ(entity->fxObjs.size(), 1u);
    EXPECT_EQ(entity->fxObjs[0].get(), b);

    entity->createFx(3, {});
    entity->destroyAllFx();
    EXPECT_TRUE(entity->fxObjs.empty());
    w.world.frames(1);
    EXPECT_FALSE(refB);
    EXPECT_EQ(w.world.runtime().findObject("fx3"), nullptr);

    // Left alone, an effect removes itself after its lifetime; clearing later is harmless.
    Ref<Object> left(entity->createFx(1, {}));
    w.world.seconds(MeteorFx::kFlightSec + 0.1);
    EXPECT_FALSE(left);
    entity->destroyAllFx();
    EXPECT_TRUE(entity->fxObjs.empty());
}

TEST(EntityMgr, AMissingTemplateIsReportedAndMakesNothing) {
    PopupWorld w;
    EntityMgr* entity = EntityMgr::Instance();
    engine::LogCapture log;
    EXPECT_EQ(entity->createPopupUI(3, w.container, {}, "x"), nullptr);
    EXPECT_TRUE(log.has("EntityMgr: no popup template 3"));
    entity->fxTemplates.clear();
    EXPECT_EQ(entity->createFx(0, {}), nullptr);
    EXPECT_TRUE(log.has("EntityMgr: no effect template 0"));
    EXPECT_TRUE(entity->popupObjs.empty());
    EXPECT_TRUE(entity->fxObjs.empty());
}

TEST(EntityMgr, TheThreeArgumentCloneSitsAtItsTemplatesPositionInTheWorldUnturned) {
    PopupWorld w;
    engine::Prefab placed{"Marker", [](Object& o) {
                              o.transform().setLocalPosition({2, 0, 1});
                              o.transform().setLocalEulerAngles({0, 90, 0});
                          }};
    w.container->transform().setEulerAngles({0, 45, 0});
    Object& clone = EntityMgr::Instance()->tInstantiateTemplate("marker", placed, w.container);
    EXPECT_EQ(clone.name(), "marker");
    EXPECT_EQ(clone.parent(), w.container);
    expectNear(clone.transform().position(), {2, 0, 1});
    EXPECT_TRUE(clone.transform().rotation().approxEquals(engine::Quat::identity()));

    Object& atWorld =
        EntityMgr::Instance()->tInstantiateTemplate("w", placed, w.container, {7, 8, 9}, true);
    expectNear(atWorld.transform().position(), {7, 8, 9});
}

// A camera in "Main" 10 m behind the origin, 1 m up, looking along +z; the game view
// is 540 x 960, so the popup root (1080 wide by reference) has 0.5 pixels per unit.
struct ConversionWorld : PopupWorld {
    ConversionWorld() {
        engine::Scene* main = world.runtime().scenes().findLoaded("Main");
        // The scene's own camera (moved by its rig) stands aside for this fixed one.
        if (engine::Camera* own = engine::Camera::main(world.runtime()))
            own->object().setActive(false);
        Object& camObj = main->createObject("Camera");
        camObj.transform().setPosition({0, 1, -10});
        cam = &camObj.addComponent<engine::Camera>();
        cam->fieldOfView = 60;
        cam->isMain = true;
        world.frames(1);
    }
    // Where the camera draws `p`, worked out by hand: perspective divide of the
    // offset from the camera, scaled to the view's half sizes.
    static Vec3 expectedScreen(Vec3 p) {
        Vec3 d = p - Vec3{0, 1, -10};
        const float halfH = std::tan(30 * engine::kDegToRad), aspect = 540.0f / 960.0f;
        return {270 * (1 + d.x / d.z / (halfH * aspect)), 480 * (1 + d.y / d.z / halfH), 0};
    }
    engine::Camera* cam = nullptr;
};

TEST(EntityMgr, AWorldPointLandsOnItsPixelAndOnThePopupRootPointDrawnOverIt) {
    ConversionWorld w;
    EntityMgr* entity = EntityMgr::Instance();
    const Vec3 point{1.5f, 2, 2};
    const Vec3 screen = ConversionWorld::expectedScreen(point);

    expectNear(entity->WorldToUIforOverlayCam(point - Vec3{0, 0.5f, 0}, {0, 0.5f, 0}), screen);
    Vec3 local = entity->WorldToUI(point, {});
    expectNear(local, {(screen.x - 270) / 0.5f, (screen.y - 480) / 0.5f, 0});

    // A child of the root placed there is drawn on that pixel (the root's world is pixels).
    Object& root = entity->MainPopupRoot->object();
    Object& marker = root.scene().createObject("Marker", &root);
    marker.transform().setLocalPosition(local);
    expectNear(marker.transform().position(), screen);

    // And back: the pixel at the point's depth is the point; a world-space rectangle
    // maps to itself.
    expectNear(entity->MouseToWorld({screen.x, screen.y, point.z + 10}), point);
    Object& sign = w.container->scene().createObject("Sign", w.container);
    auto& rect = sign.addComponent<engine::RectTransform>(engine::Vec2{1, 1});
    sign.transform().setLocalPosition({-2, 0.5f, 3});
    expectNear(entity->UItoWorld(rect), sign.transform().position());
}

// A popup over a world point sits on the popup root where that point is drawn, moved in only
// as far as it takes to keep clear of the root's edges.
TEST(EntityMgr, APopupOverAWorldPointStaysClearOfTheScreensEdges) {
    ConversionWorld w;
    EntityMgr* entity = EntityMgr::Instance();
    engine::RectTransform& root = *entity->MainPopupRoot;
    const engine::Rect r = root.rect();
    const Vec3 clear{190, 430, 420};
    struct Case {
        const char* name;
        Vec3 point;
        bool keepsX, keepsY;  // where the point is drawn, or else against the clearance
        float x, y;           // ... then here
    };
    for (const Case& c : {
             Case{"InTheView", {1.5f, 2, 2}, true, true, 0, 0},
             Case{"FarRight", {40, 2, 2}, false, true, r.xMax() - clear.x, 0},
             Case{"FarLeftAndAbove", {-40, 30, 2}, false, false, r.x + clear.x, r.yMax() - clear.z},
             Case{"Below", {0, -30, 2}, true, false, 0, r.y + clear.y},
         }) {
        SCOPED_TRACE(c.name);
        const Vec3 drawn = entity->WorldToUI(c.point, {});
        PopupTextCtrlUI* popup = entity->createPopupOver(1, c.point, "<sprite=1>20", clear);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->object().parent(), &root.object());
        EXPECT_EQ(popup->object().name(), "popup1");
        EXPECT_EQ(popup->thisText->text(), "<sprite=1>20");
        const Vec3 at = popup->object().transform().localPosition();
        EXPECT_NEAR(at.x, c.keepsX ? drawn.x : c.x, kEps);
        EXPECT_NEAR(at.y, c.keepsY ? drawn.y : c.y, kEps);
    }
}

}  // namespace
}  // namespace lumenhall
