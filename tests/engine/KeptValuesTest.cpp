// What the frame keeps from one call to the next (world matrices, Euler rotations, the class
// of a component, the targets of an animation) must give exactly what working it out afresh
// gives, after any change that could make it stale.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SceneTestBed.h"
#include "engine/anim/Animator.h"

namespace {

using namespace engine;
using namespace enginetest;

// Compares bytes, not values: 0.0 and -0.0 differ here though == calls them equal, and a NaN
// matches itself if its bits do. T must have no padding, whose bytes could differ by chance.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The world values as the hierarchy gives them, worked out from the local values alone.
Mat4 worldOf(const Transform& t) {
    // Goes up to the root and multiplies on the way back, parent on the left. Grouping the
    // products in another way could round differently and fail a comparison to the bit.
    Mat4 local = Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? worldOf(*t.parent()) * local : local;
}
Quat rotationOf(const Transform& t) {
    // Normalized at each level below the root, not once at the end, because the place of the
    // rounding shows in the last bits. A root's rotation is taken as it stands.
    return t.parent() ? (rotationOf(*t.parent()) * t.localRotation()).normalized()
                      : t.localRotation();
}
Vec3 scaleOf(const Transform& t) {
    // Multiplies axis by axis and leaves the rotations out, so under a turned parent this need not
    // be the scale found in the matrix.
    return t.parent() ? scaleOf(*t.parent()).scaled(t.localScale()) : t.localScale();
}

struct WorldValues : SceneTestBed {
    Object* a = nullptr;
    Object* b = nullptr;
    Object* c = nullptr;
    Object* other = nullptr;

    void SetUp() override {
        SceneTestBed::SetUp();
        build();
    }

    // A fresh chain a > b > c, and another root to move b under.
    void build() {
        // Called again for each case, it points the members at new objects while the earlier
        // chains stay in the scene. The parents are turned, moved and scaled, so a stale value at
        // any level changes what c gives.
        a = &make("a");
        b = &make("b", a);
        c = &make("c", b);
        other = &make("other");
        a->transform().setLocalPosition({1, 2, 3});
        a->transform().setLocalEulerAngles({10, 20, 30});
        b->transform().setLocalPosition({0, 1, 0});
        b->transform().setLocalScale({2, 2, 2});
        c->transform().setLocalPosition({0, 0, 4});
        other->transform().setLocalPosition({-5, 0, 0});
        other->transform().setLocalEulerAngles({0, 45, 0});
    }

    // Looks at c, the deepest object, whose values depend on all those above it. It needs a
    // parent, as the position is worked out through the parent's matrix; none of the changes
    // detaches c from b.
    void expectFresh(const char* after) {
        const Transform& t = c->transform();
        EXPECT_TRUE(sameBits(t.localToWorldMatrix(), worldOf(t))) << after;
        EXPECT_TRUE(sameBits(t.position(), worldOf(*t.parent()).transformPoint(t.localPosition())))
            << after;
        EXPECT_TRUE(sameBits(t.rotation(), rotationOf(t))) << after;
        EXPECT_TRUE(sameBits(t.lossyScale(), scaleOf(t))) << after;
    }
};

TEST_F(WorldValues, FollowEveryChangeAboveThemToTheBit) {
    struct Change {
        const char* name;
        std::function<void(WorldValues&)> make;
    };
    const std::vector<Change> changes{
        {"the top moves",
         [](WorldValues& w) {
             w.a->transform().setLocalPosition({7, 0, 1});
         }},
        {"the top turns",
         [](WorldValues& w) {
             w.a->transform().setLocalEulerAngles({0, 90, 5});
         }},
        {"the top turns by a quaternion",
         [](WorldValues& w) { w.a->transform().setLocalRotation(Quat::euler(3, 4, 5)); }},
        {"the middle grows",
         [](WorldValues& w) {
             w.b->transform().setLocalScale({1, 3, 1});
         }},
        {"the middle is placed in the world",
         [](WorldValues& w) {
             w.b->transform().setPosition({9, 9, 9});
         }},
        {"the middle is turned in the world",
         [](WorldValues& w) { w.b->transform().setRotation(Quat::euler(0, 0, 60)); }},
        {"the middle looks at a point",
         [](WorldValues& w) {
             w.b->transform().lookAt({3, 0, 0});
         }},
        {"the middle moves under another parent",
         [](WorldValues& w) { w.b->transform().setParent(&w.other->transform(), false); }},
        {"the middle moves keeping its place",
         [](WorldValues& w) { w.b->transform().setParent(&w.other->transform(), true); }},
        {"the middle becomes a root",
         [](WorldValues& w) { w.b->transform().setParent(nullptr, true); }},
        {"the new parent moves after the move",
         [](WorldValues& w) {
             w.b->transform().setParent(&w.other->transform(), false);
             // Makes c keep a position worked out under the new parent, which the turn on the next
             // line then has to make stale.
             w.c->transform().position();
             w.other->transform().setLocalEulerAngles({0, -30, 0});
         }},
        {"the leaf itself moves",
         [](WorldValues& w) {
             w.c->transform().setLocalPosition({1, 1, 1});
         }},
    };
    // Each value is kept on its own, so each is read alone before the change too.
    const std::vector<std::function<void(const Transform&)>> reads{
        [](const Transform& t) { t.localToWorldMatrix(); },
        [](const Transform& t) { t.position(); },
        [](const Transform& t) { t.rotation(); },
        [](const Transform& t) { t.lossyScale(); },
    };
    // Pairs every change with each single read before it. Had all values been read together, one
    // read refreshing another could hide a value that is not marked stale on its own.
    for (const Change& change : changes) {
        for (const auto& read : reads) {
            build();
            read(c->transform());
            change.make(*this);
            expectFresh(change.name);
            // By now all values of c are kept. Where b has left a, this move must change nothing
            // for c; where it has not, it must reach c through b.
            a->transform().setLocalPosition({-1, -1, -1});  // and again, once all were read
            expectFresh(change.name);
        }
    }
}

// Eleven angles on each axis give 1331 combinations. They include -0.0, a tiny value and NaN,
// where a shortcut for zero or for repeated angles could give other bits than the full product.
TEST(EulerRotation, IsTheProductOfItsThreeTurnsToTheBit) {
    const float angles[] = {0.0f,
                            -0.0f,
                            28.0f,
                            -28.0f,
                            90.0f,
                            180.0f,
                            360.0f,
                            -6.5f,
                            1e-30f,
                            12345.6f,
                            std::numeric_limits<float>::quiet_NaN()};
    for (float x : angles) {
        for (float y : angles) {
            for (float z : angles) {
                // The rightmost turn applies first: about z, then x, then y. Quaternion products
                // don't commute, so the order is part of what is tested.
                const Quat expected = Quat::angleAxis(y, Vec3::up()) *
                                      Quat::angleAxis(x, Vec3::right()) *
                                      Quat::angleAxis(z, Vec3::forward());
                EXPECT_TRUE(sameBits(Quat::euler(x, y, z), expected)) << x << " " << y << " " << z;
            }
        }
    }
}

// The list repeats an angle and goes from -0.0 to 0, which compare equal but need not give the
// same bits. A rotation kept by comparing angles with == could return the one for the other zero.
TEST_F(WorldValues, EulerAnglesSetAgainGiveTheirOwnRotation) {
    Transform& t = a->transform();
    for (Vec3 angles :
         {Vec3{0, 0, 5}, Vec3{0, 0, 5}, Vec3{0, 0, -0.0f}, Vec3{0, 0, 0}, Vec3{0, 0, 5}}) {
        // Without this, setting the same angles twice could be skipped unnoticed. Now the second
        // call has to write the rotation again although the angles have not changed.
        t.setLocalRotation(Quat::euler(1, 2, 3));  // changed meanwhile by other means
        t.setLocalEulerAngles(angles);
        EXPECT_TRUE(sameBits(t.localRotation(), Quat::euler(angles)));
        expectFresh("set again");
    }
}

// A class that is a component and something else beside it, so the second part sits away
// from the start of the object.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
struct Speaker : Component {
    int volume = 0;
};
// The Listener part lies at an offset from the Component part, so a lookup that remembers a match
// must also get the pointer right, not just the yes or no.
struct ListeningSpeaker : Speaker, Listener {};
struct Quiet : Component {};

TEST_F(WorldValues, ComponentLookupsGiveWhatACastGives) {
    Object& one = make("one");
    Object& two = make("two");
    // Added first, so lookups on this object have to go past a component that does not match.
    one.addComponent<Quiet>();
    auto& both = one.addComponent<ListeningSpeaker>();
    auto& plain = two.addComponent<Speaker>();
    // The misses on the second object are asked for twice as well, since a remembered "no" must
    // stay a null pointer.
    for (int round = 0; round < 2; ++round) {  // the first finds out, the second remembers
        EXPECT_EQ(one.getComponent<Listener>(), static_cast<Listener*>(&both));
        EXPECT_EQ(one.getComponent<Speaker>(), static_cast<Speaker*>(&both));
        EXPECT_EQ(one.getComponent<ListeningSpeaker>(), &both);
        EXPECT_EQ(two.getComponent<Listener>(), nullptr);
        EXPECT_EQ(two.getComponent<Speaker>(), &plain);
        EXPECT_EQ(two.getComponent<Quiet>(), nullptr);
        EXPECT_EQ(one.getComponentsInChildren<Listener>(), std::vector<Listener*>{&both});
    }
}

// An animator moving "Arm" below its object; the cases change what that path leads to.
TEST_F(WorldValues, AnAnimationFollowsItsPathsWhereverTheyComeToLead) {
    // What a change leaves behind. When armGone is set, the reference to the arm no longer leads
    // to a live object and the checks below must not read it.
    struct After {
        Object* leadsTo;  // what the path leads to now, if anything
        bool armGone;
    };
    struct Case {
        const char* name;
        std::function<After(SceneTestBed&, Object& root, Object& arm)> change;
    };
    const std::vector<Case> cases{
        {"renamed, and another takes the name",
         [](SceneTestBed& bed, Object& root, Object& arm) {
             arm.setName("Old");
             return After{&bed.make("Arm", &root), false};
         }},
        {"a namesake ahead of it goes last",
         [](SceneTestBed& bed, Object& root, Object& arm) {
             // Of two children with the same name the path leads to the first, so the newcomer
             // gets nothing until the arm is moved behind it.
             Object& second = bed.make("Arm", &root);
             arm.transform().setAsLastSibling();
             return After{&second, false};
         }},
        {"moved away, and another comes",
         [](SceneTestBed& bed, Object& root, Object& arm) {
             arm.transform().setParent(nullptr);
             return After{&bed.make("Arm", &root), false};
         }},
        {"destroyed, with a namesake behind it",
         [](SceneTestBed& bed, Object& root, Object& arm) {
             Object& second = bed.make("Arm", &root);
             arm.destroy();
             // Lets frames pass so that the destruction has taken effect before the path is
             // followed again.
             bed.frames();
             return After{&second, true};
         }},
        {"destroyed alone",
         [](SceneTestBed& bed, Object&, Object& arm) {
             arm.destroy();
             bed.frames();
             return After{nullptr, true};
         }},
    };
    for (const Case& kase : cases) {
        // A new root for each case, named after it, as the roots of earlier cases are still in the
        // scene.
        Object& root = make(std::string("Body ") + kase.name);
        Object& arm = make("Arm", &root);
        auto clip = std::make_shared<AnimationClip>("Swing", 1.0f, true);
        // Moves x from 0 to 30 over one second, so a few frames are enough to bring the target
        // above 0.
        clip->track("Arm", AnimatedProperty::LocalPosition,
                    {{0, key3({0, 0, 0})}, {1, key3({30, 0, 0})}});
        root.addComponent<Animator>().addState({"Swing", clip, 1, ""});
        // Gives the animator time to find the arm and start moving it; the change then happens to
        // a path already in use.
        frames(3);
        EXPECT_GT(arm.transform().localPosition().x, 0) << kase.name;
        const After after = kase.change(*this, root, arm);
        // Read after the change, as a new parent may alter the local position, and before more
        // frames run. The arm must then stay exactly here: any further move means the animator
        // still holds the old target.
        const float armAt = after.armGone ? 0 : arm.transform().localPosition().x;
        frames(3);
        EXPECT_EQ(root.find("Arm"), after.leadsTo) << kase.name;
        if (after.leadsTo) {
            // The new target was just made and has not been moved by the test, so a position above
            // 0 comes from the animation.
            EXPECT_GT(after.leadsTo->transform().localPosition().x, 0) << kase.name;
        }
        if (!after.armGone) {
            EXPECT_EQ(arm.transform().localPosition().x, armAt) << kase.name;
        }
    }
}

}  // namespace
