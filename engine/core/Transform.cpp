/*
 * Stores only local values and derives world ones by walking up the parent chain. The world matrix
 * and its inverse are cached beside the worldChangeStamp they were worked out at, so each edit
 * here ends in Changed, which moves that stamp on and tells the watcher. World setters convert
 * through the parent and write local fields. Re-parenting builds on these setters, then reports to
 * the scene.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace tether {

// A point is scaled first, then rotated, then moved: with scale 2, no rotation and position
// (5,0,0), the point (1,0,0) lands on (7,0,0).
Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

Mat4 Transform::localToWorldMatrix() const {
    const std::uint64_t stamp = worldChangeStamp();
    // The cached stamp starts at the largest 64-bit value while the clock starts at 0, so the
    // first read always computes.
    if (stamp == _worldMatrixStamp) return _worldMatrix;
    Mat4 m = LocalMatrix();
    for (Transform* p = _parent; p; p = p->_parent) m = p->LocalMatrix() * m;
    _worldMatrix = m;
    _worldMatrixStamp = stamp;
    return m;
}

Mat4 Transform::worldToLocalMatrix() const {
    const std::uint64_t stamp = worldChangeStamp();
    if (stamp == _worldInverseStamp) return _worldInverse;
    _worldInverse = glm::inverse(localToWorldMatrix());
    _worldInverseStamp = stamp;
    return _worldInverse;
}

Vec3 Transform::position() const {
    if (!_parent) return _localPosition;
    return Vec3(_parent->localToWorldMatrix() * Vec4(_localPosition, 1.0f));
}

Quat Transform::rotation() const {
    Quat q = _localRotation;
    for (Transform* p = _parent; p; p = p->_parent) q = p->_localRotation * q;
    return q;
}

// Multiplies the scales axis by axis and ignores rotations between levels, so it is exact only
// where those don't mix axes. Scale 2 under parents of 3 and 0.5 gives 3.
Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

void Transform::SetPosition(const Vec3& world) {
    _localPosition = _parent ? Vec3(_parent->worldToLocalMatrix() * Vec4(world, 1.0f)) : world;
    Changed(false);
}

void Transform::SetRotation(const Quat& world) {
    // Solves world = parent * local for local; normalising keeps rounding errors from building up.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * world : world);
    Changed(false);
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& rot) {
    SetPosition(world);
    SetRotation(rot);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose must be read before _parent changes, since all three getters walk the parent
    // chain.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Transform* old = _parent;
    if (old) std::erase(old->_children, this);
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1.0f);
        // World scale 6 under a parent scale of 2 becomes local 3. An axis where the parent's
        // scale is 0 takes the world scale unchanged, avoiding a division by zero.
        _localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Needed even when the local pose is kept: the new ancestors may carry older stamps, and the
    // cached matrices must not pass as current.
    Changed(true);
    gameObject().scene().OnParentChanged(gameObject(), old);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// Takes the first matching child at each level and never backtracks to a namesake. Empty parts are
// skipped, so "Arm//Hand" equals "Arm/Hand", and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Climbing above a root leaves null, which ends the loop and is returned.
            cur = cur->_parent;
            continue;
        }
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->gameObject().name() == part && !c->gameObject().IsDestroying()) {
                next = c;
                break;
            }
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        const auto& roots = gameObject().scene().roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (&roots[i]->transform() == this) return static_cast<int>(i);
        return 0;
    }
    const auto& list = _parent->_children;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    std::erase(list, this);
    // Clamped after the erase, so the index counts places among the other siblings: moving A to 2
    // in A, B, C gives B, C, A. Too large an index means last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    Changed(true);
}

}  // namespace tether
