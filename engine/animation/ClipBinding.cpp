// Resolving a clip's curves to their targets, and writing sampled values.
#include "engine/animation/ClipBinding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"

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

void ClipBinding::Sample(float time) const {
    for (const Target& target : _targets) {
        float v = target.curve.curve.Evaluate(time);
        Transform* t = target.transform.Get();
        if (!t) continue;
        Vec3 p = t->localPosition();
        Vec3 s = t->localScale();
        switch (target.curve.property) {
            case AnimatedProperty::PositionX:
                p.x = v;
                t->SetLocalPosition(p);
                break;
            case AnimatedProperty::PositionY:
                p.y = v;
                t->SetLocalPosition(p);
                break;
            case AnimatedProperty::PositionZ:
                p.z = v;
                t->SetLocalPosition(p);
                break;
            case AnimatedProperty::ScaleX:
                s.x = v;
                t->SetLocalScale(s);
                break;
            case AnimatedProperty::ScaleY:
                s.y = v;
                t->SetLocalScale(s);
                break;
            case AnimatedProperty::ScaleZ:
                s.z = v;
                t->SetLocalScale(s);
                break;
            case AnimatedProperty::Scale:
                t->SetLocalScale(Vec3(v));
                break;
            case AnimatedProperty::RotationX:
            case AnimatedProperty::RotationY:
            case AnimatedProperty::RotationZ: {
                Vec3 e = t->localEulerAngles();
                int axis = static_cast<int>(target.curve.property) -
                           static_cast<int>(AnimatedProperty::RotationX);
                e[axis] = v;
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
                    *static_cast<float*>(address) = v;
                } else {
                    Color& color = *static_cast<Color*>(address);
                    float* channels[] = {&color.r, &color.g, &color.b, &color.a};
                    *channels[target.channel] = v;
                }
                break;
            }
        }
    }
}

}  // namespace tether
