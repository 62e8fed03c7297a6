// Resolving a clip's curves to their targets, and writing sampled values.
#include "engine/animation/ClipBinding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"

#include <cmath>

namespace tether {

namespace {
// "color.a" names the alpha channel of a Color field, "_anchoredPosition.y" one axis of a
// vector field; a plain name a float field.
int ChannelOf(std::string_view suffix) {
    // Colour and vector letters share indices, so IsVectorChannel is needed to tell them apart.
    if (suffix == "r" || suffix == "x") return 0;
    if (suffix == "g" || suffix == "y") return 1;
    if (suffix == "b" || suffix == "z") return 2;
    if (suffix == "a") return 3;
    // Kept distinct from -1, which the constructor uses for a name without a suffix. It matches
    // none of the accepted field types, so the curve is refused.
    return -2;
}
bool IsVectorChannel(std::string_view suffix) { return suffix == "x" || suffix == "y" || suffix == "z"; }
}  // namespace

// Looks up each curve's target once, so that sampling needs no search by name. Curves that cannot
// be resolved are dropped with a warning, so there may be fewer targets than curves.
ClipBinding::ClipBinding(const AnimationClip& clip, GameObject& root) {
    for (const ClipCurve& curve : clip.curves) {
        Transform* t = curve.path.empty() ? &root.transform() : root.transform().Find(curve.path);
        if (!t) {
            Log::Warning("animator on ", root.Path(), ": no object '", curve.path, "' to animate");
            continue;
        }
        Target target{curve, Ref<Transform>(t), nullptr};
        if (curve.property == AnimatedProperty::Field) {
            const ComponentType* type = TypeRegistry::Instance().Find(curve.component);
            Component* found = nullptr;
            // An unregistered type name leaves found null, which is reported below. If several
            // components match, the first one is driven.
            if (type)
                for (auto& c : t->gameObject().components())
                    if (type->isInstance(*c)) {
                        found = c.get();
                        break;
                    }
            std::string fieldName = curve.field;
            int channel = -1;
            bool vector = false;
            // Splits at the last dot: "_anchoredPosition.y" gives channel 1 and the field name
            // "_anchoredPosition". The suffix is a view into fieldName, so it is used before the
            // resize.
            if (auto dot = fieldName.rfind('.'); dot != std::string::npos) {
                std::string_view suffix = std::string_view(fieldName).substr(dot + 1);
                channel = ChannelOf(suffix);
                vector = IsVectorChannel(suffix);
                fieldName.resize(dot);
            }
            const FieldInfo* field = type ? type->FindField(fieldName) : nullptr;
            // Pairs the suffix with the field's type: none needs a float, r to a needs a Color, x
            // and y fit Vec2 or Vec3, and z fits only Vec3. FieldValue later casts a raw address
            // on the strength of this check.
            bool typeOk =
                field && ((channel == -1 && field->type == &Describe<float>()) ||
                          (channel >= 0 && !vector && field->type == &Describe<Color>()) ||
                          (vector && channel <= 1 && field->type == &Describe<Vec2>()) ||
                          (vector && field->type == &Describe<Vec3>()));
            if (!found || !typeOk) {
                Log::Warning("animator on ", root.Path(), ": cannot animate ", curve.component, ".",
                             curve.field, " of ", t->gameObject().Path());
                continue;
            }
            target.component = Ref<Component>(found);
            target.fieldOwnerType = type;
            target.field = field;
            target.channel = channel;
            if (vector) target.vectorSize = field->type == &Describe<Vec2>() ? 2 : 3;
        }
        _targets.push_back(std::move(target));
    }
}

void ClipBinding::Sample(float time, float weight) const {
    for (const Target& target : _targets) Apply(target, target.curve.curve.Evaluate(time), weight);
}

// Reads what the targets hold now, blends included, rather than what the curves say. There is one
// value per target, in target order, as Hold expects.
std::vector<float> ClipBinding::Capture() const {
    std::vector<float> values;
    values.reserve(_targets.size());
    for (const Target& target : _targets) values.push_back(Read(target));
    return values;
}

// Values are matched to targets by index, so they should come from a Capture of the same targets.
// The shorter of the two lists ends the loop.
void ClipBinding::Hold(const std::vector<float>& values) const {
    for (std::size_t i = 0; i < _targets.size() && i < values.size(); ++i)
        Apply(_targets[i], values[i], 1.0f);
}

// Finds the address anew on each call, and gives null once the component is gone, so no pointer
// into a component is kept between samples.
float* ClipBinding::FieldValue(const Target& target) {
    Component* c = target.component.Get();
    if (!c) return nullptr;
    auto* type = static_cast<const ComponentType*>(target.fieldOwnerType);
    void* address = type->FieldAddress(*c, *static_cast<const FieldInfo*>(target.field));
    if (!address) return nullptr;
    if (target.channel < 0) return static_cast<float*>(address);
    if (target.vectorSize == 2) return &(*static_cast<Vec2*>(address))[target.channel];
    if (target.vectorSize == 3) return &(*static_cast<Vec3*>(address))[target.channel];
    Color& color = *static_cast<Color*>(address);
    // The order must match the indices 0 to 3 from ChannelOf.
    float* channels[] = {&color.r, &color.g, &color.b, &color.a};
    return channels[target.channel];
}

float ClipBinding::Read(const Target& target) {
    Transform* t = target.transform.Get();
    // A missing target still yields a value, which keeps the later entries in Capture lined up.
    if (!t) return 0.0f;
    const auto property = static_cast<int>(target.curve.property);
    switch (target.curve.property) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ:
            // Relies on the X, Y and Z enumerators being consecutive: PositionY minus PositionX is
            // 1, the y axis. Scale and rotation work the same way.
            return t->localPosition()[property - static_cast<int>(AnimatedProperty::PositionX)];
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ:
            return t->localScale()[property - static_cast<int>(AnimatedProperty::ScaleX)];
        case AnimatedProperty::Scale:
            // The x axis stands for all three, so holding this value writes a uniform scale.
            return t->localScale().x;
        case AnimatedProperty::RotationX:
        case AnimatedProperty::RotationY:
        case AnimatedProperty::RotationZ:
            return t->localEulerAngles()[property - static_cast<int>(AnimatedProperty::RotationX)];
        case AnimatedProperty::Field: {
            float* f = FieldValue(target);
            return f ? *f : 0.0f;
        }
    }
    return 0.0f;
}

// Weight 1 or more overwrites; less mixes with what the target holds at that moment. During a
// crossfade that is the old pose, written just before. If the transform is gone, Field curves are
// skipped too.
void ClipBinding::Apply(const Target& target, float v, float weight) {
    const bool blend = weight < 1.0f;
    Transform* t = target.transform.Get();
    if (!t) return;
    Vec3 p = t->localPosition();
    Vec3 s = t->localScale();
    // With a current value of 2, a sampled value of 6 and a weight of 0.25 this gives 3.
    const auto mix = [&](float current) { return blend ? math::Lerp(current, v, weight) : v; };
    switch (target.curve.property) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ: {
            int axis = static_cast<int>(target.curve.property) -
                       static_cast<int>(AnimatedProperty::PositionX);
            // The whole vector is read and written back, so curves on the other axes keep their
            // results.
            p[axis] = mix(p[axis]);
            t->SetLocalPosition(p);
            break;
        }
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ: {
            int axis = static_cast<int>(target.curve.property) -
                       static_cast<int>(AnimatedProperty::ScaleX);
            s[axis] = mix(s[axis]);
            t->SetLocalScale(s);
            break;
        }
        case AnimatedProperty::Scale:
            t->SetLocalScale(Vec3(mix(s.x), mix(s.y), mix(s.z)));
            break;
        case AnimatedProperty::RotationX:
        case AnimatedProperty::RotationY:
        case AnimatedProperty::RotationZ: {
            Vec3 e = t->localEulerAngles();
            int axis = static_cast<int>(target.curve.property) -
                       static_cast<int>(AnimatedProperty::RotationX);
            // Angles blend the short way round: 350 and 10 degrees are 20 apart.
            if (blend) {
                // From 350 to 10 the raw difference of -340 becomes 20, and half weight gives 360,
                // the same as 0. A plain blend would pass through 180.
                float delta = std::remainder(v - e[axis], 360.0f);
                e[axis] += delta * weight;
            } else {
                e[axis] = v;
            }
            t->SetLocalEulerAngles(e);
            break;
        }
        case AnimatedProperty::Field:
            if (float* f = FieldValue(target)) {
                *f = mix(*f);
                // The value was written through a raw pointer, so the component has to be told.
                // FieldValue returned an address, so the component still exists here.
                target.component.Get()->OnFieldsChanged();
            }
            break;
    }
}

}  // namespace tether
