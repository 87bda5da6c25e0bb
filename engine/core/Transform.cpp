/*
 * Derives world values from local ones and keeps parent and child links in step. Reads climb
 * towards the root, fill mutable caches and set bits in kept_, so even const calls write state.
 * World setters convert into the parent's space and store through setLocal, whose moved() clears
 * the caches here and below. Reparenting captures the world values, relinks both sides, then works
 * out new local values if the world pose is to stay.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Object.h"

namespace engine {

const Mat4& Transform::worldMatrix() const {
    if (!(kept_ & kMatrix)) {
        world_ = parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
        kept_ |= kMatrix;
    }
    return world_;
}

const Mat4& Transform::worldInverse() const {
    if (!(kept_ & kInverse)) {
        worldInverse_ = worldMatrix().inverse();
        kept_ |= kInverse;
    }
    return worldInverse_;
}

Quat Transform::rotation() const {
    if (!parent_) {
        kept_ |= kRotation;  // read by those below: a change here must reach them
        return localRotation_;
    }
    if (!(kept_ & kRotation)) {
        worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        kept_ |= kRotation;
    }
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    if (!parent_) {
        kept_ |= kScale;
        return localScale_;
    }
    if (!(kept_ & kScale)) {
        worldScale_ = parent_->lossyScale().scaled(localScale_);
        kept_ |= kScale;
    }
    return worldScale_;
}

void Transform::moved() {
    if (!kept_) return;
    kept_ = 0;
    for (Transform* child : children_) child->moved();
}

void Transform::setLocalEulerAngles(Vec3 deg) {
    // Compared bit for bit: -0 and 0 give rotations that differ in the sign of a zero.
    if (!eulerKnown_ || std::memcmp(&deg, &eulerSet_, sizeof deg) != 0) {
        eulerSet_ = deg;
        eulerRotation_ = Quat::euler(deg);
        eulerKnown_ = true;
    }
    // Needed even when the angles match the last ones, since another setter may have changed the
    // rotation in between.
    setLocal(localRotation_, eulerRotation_);
}

void Transform::setPosition(Vec3 world) {
    setLocal(localPosition_, parent_ ? parent_->worldInverse().transformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
    setLocal(localRotation_,
             parent_ ? (parent_->rotation().inverse() * world).normalized() : world);
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 f = (target - position()).normalized();
    if (f.length() < 1e-6f) return;
    Vec3 r = cross(worldUp, f).normalized();
    // Looking along worldUp leaves no sideways direction in the cross product, so a fixed right
    // axis stands in.
    if (r.length() < 1e-6f) r = Vec3::right();
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f to a quaternion.
    float trace = r.x + u.y + f.z;
    Quat q;
    // Picks a component large enough to divide by: s is four times it and at least 2 in each
    // branch. No turn gives trace 3, s = 4, w = 1; a half turn about y gives trace -1 and takes
    // the u.y branch, with s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    setRotation(q.normalized());
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A loop of parents would make the world getters recurse without end, so it is caught before
    // anything changes.
    for (Transform* t = newParent; t; t = t->parent_) {
        if (t == this)
            throw std::logic_error(
                "Transform::setParent: a transform cannot become its own descendant");
    }
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = owner_.activeInHierarchy();
    // Counted below the old parent before it lets go, and below the new one once it holds it.
    hierarchyChangedHere();
    pathChanged();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    countChangeUpFrom(parent_);
    moved();
    owner_.adoptSceneOf(newParent ? &newParent->object() : nullptr);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // An axis the parent scales to almost zero cannot be divided out and keeps the world
        // value: 6 under 2 gives 3, 6 under 0 stays 6.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        // localScale_ was written without setLocal, so the caches must be cleared by hand.
        moved();
    }
    owner_.hierarchyActivationChanged(wasActive);
}

Transform* Transform::find(std::string_view path) const {
    const Transform* node = this;
    // "A/B" first takes head A and leaves B, then takes B and leaves nothing. An empty path
    // returns this transform; the first child with a matching name wins, and later namesakes are
    // not tried.
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : node->children_) {
            if (c->owner_.name() == head) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& sibs = parent_->children_;
    return static_cast<int>(std::find(sibs.begin(), sibs.end(), this) - sibs.begin());
}

void Transform::setAsLastSibling() {
    if (!parent_) return;
    auto& sibs = parent_->children_;
    std::erase(sibs, this);
    sibs.push_back(this);
    // find() takes the first namesake among siblings, so a new order can change its answer.
    pathChanged();
}

}  // namespace engine
