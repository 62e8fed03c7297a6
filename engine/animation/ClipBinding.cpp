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
// "color.a" names the alpha channel of a Color field; a plain name a float field.
int ChannelOf(std::string_view suffix) {
    if (suffix == "r") return 0;
    if (suffix == "g") return 1;
    if (suffix == "b") return 2;
    if (suffix == "a") return 3;
    return -2;
}
}  // namespace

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
            if (type)
                for (auto& c : t->gameObject().components())
                    if (type->isInstance(*c)) {
                        found = c.get();
                        break;
                    }
            std::string fieldName = curve.field;
            int channel = -1;
            if (auto dot = fieldName.rfind('.'); dot != std::string::npos) {
                channel = ChannelOf(std::string_view(fieldName).substr(dot + 1));
                fieldName.resize(dot);
            }
            const FieldInfo* field = type ? type->FindField(fieldName) : nullptr;
            bool typeOk = field && ((channel == -1 && field->type == &Describe<float>()) ||
                                    (channel >= 0 && field->type == &Describe<Color>()));
            if (!found || !typeOk) {
                Log::Warning("animator on ", root.Path(), ": cannot animate ", curve.component, ".",
                             curve.field, " of ", t->gameObject().Path());
                continue;
            }
            target.component = Ref<Component>(found);
            target.fieldOwnerType = type;
            target.field = field;
            target.channel = channel;
        }
        _targets.push_back(std::move(target));
    }
}

void ClipBinding::Sample(float time, float weight) const {
    const bool blend = weight < 1.0f;
    for (const Target& target : _targets) {
        float v = target.curve.curve.Evaluate(time);
        Transform* t = target.transform.Get();
        if (!t) continue;
        Vec3 p = t->localPosition();
        Vec3 s = t->localScale();
        const auto mix = [&](float current) { return blend ? math::Lerp(current, v, weight) : v; };
        switch (target.curve.property) {
            case AnimatedProperty::PositionX:
            case AnimatedProperty::PositionY:
            case AnimatedProperty::PositionZ: {
                int axis = static_cast<int>(target.curve.property) -
                           static_cast<int>(AnimatedProperty::PositionX);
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
                    float delta = std::remainder(v - e[axis], 360.0f);
                    e[axis] += delta * weight;
                } else {
                    e[axis] = v;
                }
                t->SetLocalEulerAngles(e);
                break;
            }
            case AnimatedProperty::Field: {
                Component* c = target.component.Get();
                if (!c) break;
                auto* type = static_cast<const ComponentType*>(target.fieldOwnerType);
                void* address =
                    type->FieldAddress(*c, *static_cast<const FieldInfo*>(target.field));
                if (!address) break;
                if (target.channel < 0) {
                    float& f = *static_cast<float*>(address);
                    f = mix(f);
                } else {
                    Color& color = *static_cast<Color*>(address);
                    float* channels[] = {&color.r, &color.g, &color.b, &color.a};
                    *channels[target.channel] = mix(*channels[target.channel]);
                }
                break;
            }
        }
    }
}

}  // namespace tether
