// Position, rotation and scale of a scene object, local to its parent, and the hierarchy.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tether {

/// Hears when one transform's local pose, parent or place among its siblings changes. The
/// screen layer keeps its layout cached on this; a transform has at most one watcher.
class TransformWatcher {
public:
    /// `hierarchy` is true when the parent or the sibling order changed.
    virtual void OnTransformChanged(bool hierarchy) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform : public Component {
public:
    Transform* parent() const { return _parent; }
    /// Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return _children.size(); }
    Transform* GetChild(std::size_t index) const { return _children.at(index); }
    const std::vector<Transform*>& children() const { return _children; }
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;
    /// A descendant by a relative path of names ("Arm/Hand"), or null.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    const Vec3& localPosition() const { return _localPosition; }
    const Quat& localRotation() const { return _localRotation; }
    const Vec3& localScale() const { return _localScale; }
    void SetLocalPosition(const Vec3& p) {
        _localPosition = p;
        Changed(false);
    }
    void SetLocalRotation(const Quat& q) {
        _localRotation = glm::normalize(q);
        Changed(false);
    }
    void SetLocalScale(const Vec3& s) {
        _localScale = s;
        Changed(false);
    }
    Vec3 localEulerAngles() const { return math::ToEulerDegrees(_localRotation); }
    void SetLocalEulerAngles(const Vec3& d) {
        _localRotation = math::FromEulerDegrees(d);
        Changed(false);
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetPositionAndRotation(const Vec3& world, const Quat& rotation);
    Vec3 eulerAngles() const { return math::ToEulerDegrees(rotation()); }
    void SetEulerAngles(const Vec3& d) { SetRotation(math::FromEulerDegrees(d)); }

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    /// The one watcher of this transform (null for none); the watcher clears it before it goes.
    TransformWatcher* watcher() const { return _watcher; }
    void SetWatcher(TransformWatcher* watcher) { _watcher = watcher; }

    /// When the local pose, parent or sibling order last changed, read off one clock that every
    /// transform shares (0 for never): a later change always carries a larger stamp.
    std::uint64_t changeStamp() const { return _changeStamp; }
    /// The latest change stamp of this transform and its ancestors. While it stays the same,
    /// so do the world pose and scale, so a system that keeps results derived from them can
    /// keep the stamp beside them and skip the work.
    std::uint64_t worldChangeStamp() const {
        std::uint64_t s = _changeStamp;
        for (const Transform* p = _parent; p; p = p->_parent) s = std::max(s, p->_changeStamp);
        return s;
    }

private:
    friend class GameObject;
    friend class Scene;
    Mat4 LocalMatrix() const;
    void Changed(bool hierarchy) {
        _changeStamp = s_changeClock.fetch_add(1, std::memory_order_relaxed) + 1;
        if (_watcher) _watcher->OnTransformChanged(hierarchy);
    }

    Vec3 _localPosition{0.0f};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    TransformWatcher* _watcher = nullptr;
    std::uint64_t _changeStamp = 0;
    // The last local-to-world matrix worked out, valid while the world change stamp it was
    // worked out at stays the same (a pose is read many times a frame, changed a few).
    mutable Mat4 _worldMatrix{1.0f};
    mutable std::uint64_t _worldMatrixStamp = ~std::uint64_t{0};
    // Its inverse likewise: placing children by world poses reads it once for each of them.
    mutable Mat4 _worldInverse{1.0f};
    mutable std::uint64_t _worldInverseStamp = ~std::uint64_t{0};
    // Atomic only so that content checked on a worker thread cannot make it run backwards.
    inline static std::atomic<std::uint64_t> s_changeClock{0};
};

}  // namespace tether
