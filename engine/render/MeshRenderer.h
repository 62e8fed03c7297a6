// Draws one built-in mesh with one material at its object's pose.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace tether {

class MeshRenderer : public Component {
public:
    MeshKind mesh() const { return _mesh; }
    void SetMesh(MeshKind kind) { _mesh = kind; }

    /// The material drawn now.
    const Material& material() const { return _material; }
    /// Swaps the whole material (the next frame draws it).
    void SetMaterial(const Material& material) { _material = material; }
    /// Shortcut for the material's colour.
    const Color& color() const { return _material.color; }
    void SetColor(const Color& color) { _material.color = color; }

    bool castShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }
    bool receiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }

    /// Object-to-world matrix including the mesh's own 1-unit size.
    Mat4 ModelMatrix() const;

    TETHER_BINDING(MeshRenderer);

private:
    MeshKind _mesh = MeshKind::Cube;
    Material _material;
    bool _castShadows = true;
    bool _receiveShadows = true;
};

}  // namespace tether
