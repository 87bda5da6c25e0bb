// The object pool on a real scene: copies made before the first frame in template rotation,
// topping up, picking (making one when none is free), returning once, and pools that cannot
// make copies.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/museum/Pool.h"
#include "game/museum/SceneObjectPool.h"

namespace lumenhall {
namespace {

constexpr float kDt = 1.0f / 30;

// What the pools here hand out; counts its creation hook.
class Thing : public engine::Component {
public:
    int awakeCount = 0;

protected:
    void awake() override { ++awakeCount; }
};

// Remembers what each new copy looked like when its creation hook ran.
class ThingPool : public Pool<Thing> {
public:
    struct Created {
        std::string name;
        bool active;
        bool alreadyFree;
    };
    std::vector<Created> created;

protected:
    void OnCreate(Thing* obj) override {
        const std::string& name = obj->object().name();
        created.push_back({name, obj->object().activeSelf(), freeObjMap().contains(name)});
    }
};

engine::Prefab thingTemplate(const std::string& name) {
    return {name, [](engine::Object& o) { o.addComponent<Thing>(); }};
}

std::vector<std::string> keys(const ThingPool::ObjMap& map) {
    std::vector<std::string> out;
    for (const auto& [name, object] : map) out.push_back(name);
    return out;
}

struct PoolTest : ::testing::Test {
    engine::Runtime rt{1};
    engine::Object* poolObject = nullptr;
    ThingPool* pool = nullptr;

    // Loads a scene holding one pool with these settings and runs its first frame.
    void load(std::vector<engine::Prefab> templates, int preparingCount) {
        rt.scenes().registerScene("Test", [&, templates](engine::Scene& scene) {
            poolObject = &scene.createObject("visitorPool");
            pool = &poolObject->addComponent<ThingPool>();
            pool->templates = templates;
            pool->preparingCount = preparingCount;
        });
        rt.scenes().loadScene("Test");
        rt.step(kDt);
    }

    std::vector<std::string> childNames() const {
        std::vector<std::string> out;
        for (engine::Transform* child : poolObject->transform().children())
            out.push_back(child->object().name());
        return out;
    }
};

TEST_F(PoolTest, PreparesItsCopiesBeforeTheFirstFrameInTemplateRotation) {
    load({thingTemplate("A"), thingTemplate("B")}, 3);

    EXPECT_EQ(pool->totalObjCount(), 3);
    EXPECT_EQ(childNames(), (std::vector<std::string>{"A0", "B1", "A2"}));
    EXPECT_EQ(keys(pool->freeObjMap()), (std::vector<std::string>{"A0", "A2", "B1"}));
    EXPECT_TRUE(pool->usedObjMap().empty());
    // The creation hook saw each copy named and switched off, before it was free to pick.
    ASSERT_EQ(pool->created.size(), 3u);
    for (const auto& c : pool->created) {
        EXPECT_FALSE(c.active) << c.name;
        EXPECT_FALSE(c.alreadyFree) << c.name;
    }

    // A copy's own creation hooks wait until someone first switches it on.
    Thing* thing = pool->Pick();
    EXPECT_FALSE(thing->object().activeSelf());
    EXPECT_EQ(thing->awakeCount, 0);
    thing->object().setActive(true);
    EXPECT_EQ(thing->awakeCount, 1);
}

TEST_F(PoolTest, PrepareTopsUpAndPrepareAddAlwaysAdds) {
    load({thingTemplate("visitor")}, 8);

    struct Step {
        bool add;
        int count;
        int expectedTotal;
    };
    for (const Step& step : {Step{false, 5, 8}, Step{false, 10, 10}, Step{false, -1, 10},
                             Step{true, 2, 12}, Step{true, 0, 12}}) {
        step.add ? pool->PrepareAdd(step.count) : pool->Prepare(step.count);
        EXPECT_EQ(pool->totalObjCount(), step.expectedTotal)
            << (step.add ? "PrepareAdd(" : "Prepare(") << step.count << ")";
    }
    EXPECT_EQ(pool->freeObjMap().size(), 12u);
    EXPECT_EQ(childNames().back(), "visitor11");
}

TEST_F(PoolTest, PickHandsOutEachFreeCopyOnceThenMakesANewOne) {
    load({thingTemplate("A")}, 2);

    Thing* first = pool->Pick();
    Thing* second = pool->Pick();
    EXPECT_NE(first, second);
    EXPECT_TRUE(pool->freeObjMap().empty());

    Thing* third = pool->Pick();  // nothing free: made now, named with the count, handed out
    EXPECT_EQ(third->object().name(), "A2");
    EXPECT_EQ(pool->totalObjCount(), 3);
    EXPECT_EQ(pool->created.size(), 3u);
    EXPECT_EQ(keys(pool->usedObjMap()), (std::vector<std::string>{"A0", "A1", "A2"}));
    EXPECT_TRUE(pool->freeObjMap().empty());
    EXPECT_EQ(third->object().parent(), poolObject);
}

TEST_F(PoolTest, ReturningTwiceOrReturningAStrangerHasNoEffect) {
    load({thingTemplate("A")}, 1);
    // Another pool whose copy has the same name as ours.
    engine::Object& otherObject = rt.scenes().findLoaded("Test")->createObject("otherPool");
    auto& other = otherObject.addComponent<ThingPool>();
    other.templates = {thingTemplate("A")};
    Thing* stranger = other.Pick();

    Thing* thing = pool->Pick();
    thing->object().setActive(true);
    pool->Return(stranger);
    pool->Return(nullptr);
    EXPECT_EQ(keys(pool->usedObjMap()), std::vector<std::string>{"A0"});

    pool->Return(thing);
    pool->Return(thing);
    EXPECT_TRUE(thing->object().activeSelf());  // switching off is the caller's business
    EXPECT_EQ(keys(pool->freeObjMap()), std::vector<std::string>{"A0"});
    EXPECT_TRUE(pool->usedObjMap().empty());

    EXPECT_EQ(pool->Pick(), thing);
    EXPECT_NE(pool->Pick(), thing);  // offered once: the next pick makes a new copy
    EXPECT_EQ(pool->totalObjCount(), 2);
}

TEST_F(PoolTest, APoolWithoutTemplatesRefusesToMakeCopies) {
    load({}, 0);
    pool->Prepare(0);  // nothing to make, nothing to refuse
    try {
        pool->Pick();
        FAIL() << "a pool without templates handed something out";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "the pool on visitorPool has no templates to make copies from");
    }
    EXPECT_THROW(pool->PrepareAdd(1), std::logic_error);
    EXPECT_EQ(pool->totalObjCount(), 0);
    EXPECT_TRUE(childNames().empty());
}

TEST_F(PoolTest, ATemplateWithoutTheComponentIsRefused) {
    load({engine::Prefab{"plain", nullptr}}, 0);
    try {
        pool->PrepareAdd(1);
        FAIL() << "a copy without a Thing was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "template plain of the pool on visitorPool has no Thing");
    }
    rt.step(kDt);
    EXPECT_TRUE(childNames().empty());
    EXPECT_EQ(pool->totalObjCount(), 0);
}

TEST_F(PoolTest, ACopyDestroyedWhileFreeIsNotHandedOut) {
    load({thingTemplate("A")}, 2);
    engine::LogCapture log;
    poolObject->find("A0")->destroy();
    rt.step(kDt);

    Thing* thing = pool->Pick();
    EXPECT_EQ(thing->object().name(), "A1");
    EXPECT_EQ(log.count("A0 was destroyed while waiting in the pool on visitorPool"), 1);
    EXPECT_NE(pool->Pick(), thing);
}

TEST(SceneObjectPool, HandsOutTheTransformsOfItsCopies) {
    engine::Runtime rt{1};
    SceneObjectPool* pool = nullptr;
    engine::Object* poolObject = nullptr;
    rt.scenes().registerScene("Test", [&](engine::Scene& scene) {
        poolObject = &scene.createObject("exhibitPool");
        pool = &poolObject->addComponent<SceneObjectPool>();
        pool->templates = {engine::Prefab{"exhibit", nullptr}};
        pool->preparingCount = 2;
    });
    rt.scenes().loadScene("Test");
    rt.step(kDt);

    ASSERT_EQ(poolObject->transform().childCount(), 2);
    engine::Transform* picked = pool->Pick();
    EXPECT_EQ(picked, poolObject->transform().child(0));
    EXPECT_EQ(picked->object().name(), "exhibit0");
    EXPECT_FALSE(picked->object().activeSelf());
    pool->Return(picked);
    EXPECT_EQ(pool->freeObjMap().size(), 2u);
}

}  // namespace
}  // namespace lumenhall
