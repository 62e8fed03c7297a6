// The GL renderer: a shadow pass from the sun, the lit scene in one instanced draw per mesh
// kind (opaque, then see-through), sprites, debug lines and the screen-layer overlay.
#include "engine/render/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include "engine/render/Gl.h"
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>

namespace tether {
namespace {

// Side of the square shadow map in texels. The texture, the shadow pass viewport, the texel
// snapping and uShadowTexel all take it from here, so they stay in step when it changes.
constexpr int kShadowSize = 1536;

// Copied byte for byte into the instance buffer. SetInstanceAttributes describes this layout to
// GL, so a field that is added, moved or resized must be matched there and in the shaders.
struct Instance {
    float model[16];
    Color color;
    // MakeInstance puts emission in slot 0 and 1 or 0 for receiving shadows in slot 1. The other
    // two are zero and fill out the four floats that the attribute reads.
    float params[4];
};

// Returns 0 after logging when the source is rejected. GL does not use 0 as a shader name, so
// callers can test the result directly.
GLuint Compile(GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("shader did not compile: ", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The two source pointers are borrowed and must be set before Ready is called. An id of 0 means
// the program has not been linked.
struct Program {
    GLuint id = 0;
    const char* vertex = nullptr;
    const char* fragment = nullptr;
    bool failed = false;  // reported once; its pass draws nothing
    std::map<std::string, GLint> uniforms;
    // Looks a uniform up once and remembers the answer, including the -1 GL gives for a name the
    // linker dropped, which glUniform calls ignore. Call it only on a linked program: asked
    // earlier, it would remember -1 for good.
    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        return uniforms[name] = glGetUniformLocation(id, name);
    }
};

// Both stages are compiled before either result is checked, so errors in both reach the log in one
// run. The header goes in front because the version line must open the source.
bool Link(Program& p, const std::string& header) {
    GLuint v = Compile(GL_VERTEX_SHADER, header + p.vertex);
    GLuint f = Compile(GL_FRAGMENT_SHADER, header + p.fragment);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // A shader deleted while attached is only marked. GL frees it when the program goes, so the
    // handles need not be kept.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        Log::Error("shader program did not link: ", log);
        glDeleteProgram(p.id);
        // Ready takes a nonzero id as proof of a usable program, so the deleted name must not stay
        // behind.
        p.id = 0;
        return false;
    }
    return true;
}

// The vertex array remembers the attribute layout and the index buffer, so a draw binds just that.
// The instances buffer is refilled before each draw.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    GLuint id = 0;
    // The Texture's version at the last upload. TextureFor uploads again when the two differ.
    std::uint32_t version = 0;
};

}  // namespace

struct GlRenderer::Impl {
    bool gles = true;
    std::string header;  // version line and precision of the context's shader dialect
    // Each program is compiled when its pass first draws (or by PrepareAll), so a frame
    // waits only for the shaders it uses.
    Program mesh, shadow, sprite, line, overlay;
    // Links on first use and remembers a failure, so a broken shader is logged once instead of on
    // each frame. Callers skip their drawing when this returns false.
    bool Ready(Program& p) {
        if (p.id) return true;
        if (p.failed) return false;
        p.failed = !Link(p, header);
        return !p.failed;
    }
    std::array<GpuMesh, kMeshKindCount> meshes;
    // Both stay 0 until ShadowMapReady succeeds, and go back to 0 if it fails.
    GLuint shadowFbo = 0, shadowTex = 0;
    bool shadowFailed = false;
    bool ShadowMapReady();
    GLuint quadVao = 0, quadVbo = 0;
    GLuint lineVao = 0, lineVbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0;
    std::map<std::uint64_t, GpuTexture> textures;
    // Rebuilt by Gather each frame and indexed by mesh kind. One object can be in two lists, for
    // instance a see-through mesh that also casts a shadow.
    std::array<std::vector<Instance>, kMeshKindCount> opaque, transparent, casters;
    Overlay2D overlayList;
    // Drawable size in pixels as of the last Render, and 0 before the first one. ShadowPass
    // restores the viewport from it and ReadPixels sizes its image by it.
    int width = 0, height = 0;

    GLuint TextureFor(const Texture& t);
    void UploadInstances(GpuMesh& m, const std::vector<Instance>& list);
    int DrawInstanced(MeshKind kind, const std::vector<Instance>& list);

    // The steps of a frame, in order.
    struct Sun {
        // Points the way the light travels, from the sun toward the scene. LightViewProjection
        // steps back against it to place the light's eye.
        Vec3 direction;
        Color color, ambient;
        float intensity, shadowStrength;
        // Render clears this when the shadow map cannot be made, and LitPass passes it on as
        // uShadowsOn.
        bool shadows;
    };
    void Gather(Scene& scene, const Mat4& viewProj, const Mat4& lightVP, bool shadows,
                RenderStats& stats);
    void ShadowPass(const Mat4& lightVP, RenderStats& stats);
    void LitPass(const Mat4& viewProj, const Mat4& lightVP, const Sun& sun, RenderStats& stats);
    void SpritePass(Scene& scene, const Mat4& viewProj, RenderStats& stats);
    void DebugPass(const DebugDraw& debug, const Mat4& viewProj, RenderStats& stats);
    void OverlayPass(const Vec2& size, RenderStats& stats);
};

namespace {
bool AnyInstance(const std::array<std::vector<Instance>, kMeshKindCount>& lists) {
    for (const auto& list : lists)
        if (!list.empty()) return true;
    return false;
}

// Needs the mesh's vertex array and its instance buffer bound, because glVertexAttribPointer
// records whichever array buffer is current. A matrix takes four attribute locations, one per
// column: i = 2 sets location 4 at byte offset 32.
void SetInstanceAttributes() {
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(sizeof(float) * 4 * i));
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(2 + i, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, params)));
    glVertexAttribDivisor(7, 1);
}
}  // namespace

// Gives the GL texture for t, uploading when it is new or its version has changed. An upload binds
// to the active texture unit while a cache hit binds nothing, so callers choose the unit first and
// bind the returned id themselves.
GLuint GlRenderer::Impl::TextureFor(const Texture& t) {
    // An id not met before gets a fresh entry here, whose GL name of 0 leads to glGenTextures
    // below.
    GpuTexture& g = textures[t.id()];
    if (g.id && g.version == t.version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are packed without padding. Under GL's default alignment of 4, a one-channel image 5
    // pixels wide would be read as if its rows were 8 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool coverage = t.channels() == 1;
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, t.width(), t.height(), 0,
                 coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    // There are no mipmaps, and GL's default minifying filter needs them. Without this line the
    // texture would be incomplete and would not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = t.version();
    return g.id;
}

// Replacing the store keeps the buffer's name, so the attribute pointers recorded in the vertex
// array stay valid and need not be set again.
void GlRenderer::Impl::UploadInstances(GpuMesh& m, const std::vector<Instance>& list) {
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    // Orphan the old store so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)),
                 list.data(), GL_STREAM_DRAW);
}

// Returns the number of draw calls made, 0 or 1, for the caller to add to its stats. The caller
// must have its program in use and its uniforms set.
int GlRenderer::Impl::DrawInstanced(MeshKind kind, const std::vector<Instance>& list) {
    if (list.empty()) return 0;
    GpuMesh& m = meshes[static_cast<int>(kind)];
    glBindVertexArray(m.vao);
    // One mesh's buffer can be refilled several times in a frame, for casters, opaque and
    // see-through instances. Draws already issued keep the data they were issued with.
    UploadInstances(m, list);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(list.size()));
    return 1;
}

// Makes no GL calls, so the GL context is first needed by Initialise. The size comes from a
// function and is asked for anew on each ScreenSize call, so window resizes are picked up.
GlRenderer::GlRenderer(std::function<Vec2()> drawableSize, bool gles)
    : _impl(std::make_unique<Impl>()), _drawableSize(std::move(drawableSize)) {
    _impl->gles = gles;
}

GlRenderer::~GlRenderer() {
    // The context may already be gone at exit; the driver frees what it owned with it.
}

Vec2 GlRenderer::ScreenSize() const {
    Vec2 s = _drawableSize ? _drawableSize() : Vec2(0.0f);
    // At least 1 by 1, also when no size function was given, so the aspect ratio in Render cannot
    // divide by zero.
    Vec2 size{std::max(1.0f, s.x), std::max(1.0f, s.y)};
    // Even a plain size query can report a screen change. The new size is stored before the notice
    // goes out, so a query made during it does not report the same change again.
    if (size != _lastScreenSize) {
        _lastScreenSize = size;
        NoteScreenChange();
    }
    return size;
}

// Needs a current GL context and must come before PrepareAll and Render, which rely on the header,
// shader sources and buffers set here. The other programs may still fail later; that costs only
// their own pass.
bool GlRenderer::Initialise() {
    Impl& d = *_impl;
    // GLES gives fragment shaders no default precision for floats or for shadow samplers, so both
    // are declared here. Desktop GLSL needs just the version line.
    d.header = d.gles ? "#version 300 es\nprecision highp float;\n"
                        "precision highp sampler2DShadow;\n"
                      : "#version 330 core\n";
    d.mesh.vertex = gl::kMeshVertex, d.mesh.fragment = gl::kMeshFragment;
    d.shadow.vertex = gl::kShadowVertex, d.shadow.fragment = gl::kShadowFragment;
    d.sprite.vertex = gl::kSpriteVertex, d.sprite.fragment = gl::kSpriteFragment;
    d.line.vertex = gl::kLineVertex, d.line.fragment = gl::kLineFragment;
    d.overlay.vertex = gl::kOverlayVertex, d.overlay.fragment = gl::kOverlayFragment;
    // The screen layer's program now: a context that cannot build it cannot show anything.
    if (!d.Ready(d.overlay)) return false;

    // Built-in meshes, each with its own instance buffer.
    for (int k = 0; k < kMeshKindCount; ++k) {
        const MeshData& data = BuiltinMesh(static_cast<MeshKind>(k));
        GpuMesh& m = d.meshes[k];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &m.ibo);
        // The index buffer binding is stored in the vertex array, so it must be made while m.vao
        // is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        // Four bytes per index, matching the GL_UNSIGNED_INT that DrawInstanced passes.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        glGenBuffers(1, &m.instances);
        // The instance buffer must take over from the vertex buffer here, or the instance
        // attributes would read mesh vertices. It has no storage until UploadInstances first fills
        // it.
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        SetInstanceAttributes();
    }

    // Unit quad for sprites.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                          -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    // Six corners make two triangles of side 1 centred on the origin, so a sprite's model matrix
    // sets its size and place.
    glGenVertexArrays(1, &d.quadVao);
    glBindVertexArray(d.quadVao);
    glGenBuffers(1, &d.quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, d.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    // Debug lines: position and colour.
    glGenVertexArrays(1, &d.lineVao);
    glBindVertexArray(d.lineVao);
    glGenBuffers(1, &d.lineVbo);
    glBindBuffer(GL_ARRAY_BUFFER, d.lineVbo);
    glEnableVertexAttribArray(0);
    // Seven floats per vertex, three of position and four of colour. DebugPass pushes them in that
    // order and divides by 7 to count vertices.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));

    // Overlay vertices.
    glGenVertexArrays(1, &d.overlayVao);
    glBindVertexArray(d.overlayVao);
    glGenBuffers(1, &d.overlayVbo);
    glBindBuffer(GL_ARRAY_BUFFER, d.overlayVbo);
    // Offsets come from the struct itself, so reordering OverlayVertex is followed here. A change
    // in a field's component count is not, and needs the matching call edited.
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, local)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, halfSize)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, radius)));

    glBindVertexArray(0);
    Log::Info("renderer: ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", ",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

namespace {
// The light's view fitted around the patch of ground the camera sees, so the shadow map's
// texels are spent where they show.
Mat4 LightViewProjection(const Camera& cam, const Vec3& lightDir, float aspect) {
    // Shoots a ray through each corner of the camera's view, cuts it at the ground, and fits an
    // orthographic box around the four end points.
    const Vec3 pos = cam.transform().position();
    const Quat rot = cam.transform().rotation();
    // Half the view's height at distance 1. The width is this times the aspect ratio.
    const float tanHalf = std::tan(glm::radians(cam.fieldOfView()) * 0.5f);
    constexpr float kReach = 60.0f;  // farthest ground distance worth shadowing
    Vec3 corners[4];
    int n = 0;
    for (float y : {-1.0f, 1.0f})
        for (float x : {-1.0f, 1.0f}) {
            Vec3 dir = glm::normalize(rot * Vec3(x * tanHalf * aspect, y * tanHalf, 1.0f));
            // A descending ray meets the ground plane y = 0 at -pos.y / dir.y. From height 10, a
            // dir.y of -0.5 gives 20, while -0.1 gives 100 and is cut to 60. Level or rising rays
            // do not come down to the ground, so they take the full reach.
            float t = dir.y < -0.01f ? std::min(kReach, -pos.y / dir.y) : kReach;
            corners[n++] = pos + dir * t;
        }
    Vec3 focus = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    float radius = 0.0f;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - focus));
    radius = std::clamp(radius + 3.0f, 8.0f, 60.0f);  // margin for things standing at the edge
    const float depth = radius + 30.0f;               // room for tall casters toward the sun
    // lookAt needs an up vector that is not parallel to the view direction. With the sun almost
    // straight overhead, Y would be, so Z is used.
    Vec3 up = std::abs(lightDir.y) > 0.98f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 view = glm::lookAtLH(focus - lightDir * depth, focus, up);
    // Snap to whole texels so shadows do not shimmer as the camera glides.
    float texel = 2.0f * radius / kShadowSize;
    // The world origin serves as a fixed reference point. Shifting the view so that it lands on a
    // whole texel keeps the texel grid in place over the world. With texels of 0.02 and origin.x
    // at 1.234, round(61.7) is 62, which gives 1.24 and a shift of 0.006.
    Vec4 origin = view * Vec4(0, 0, 0, 1);
    Vec2 snap{std::round(origin.x / texel) * texel - origin.x,
              std::round(origin.y / texel) * texel - origin.y};
    // Multiplied on the left, so the shift happens in light space, along the shadow map's own
    // axes.
    view = glm::translate(Mat4(1.0f), Vec3(snap, 0.0f)) * view;
    // The focus lies at distance depth from the light's eye, so a far plane at twice that leaves
    // equal room before and behind it. The NO variant gives the -1 to 1 depth range of GL clip
    // space.
    Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, depth * 2.0f);
    return proj * view;
}

// The six planes of a view-projection's frustum (inside where dot(plane, p) >= 0).
struct Frustum {
    std::array<Vec4, 6> planes;
    // A point is inside when its clip x, y and z all lie between -w and w. The condition x + w >=
    // 0 is a dot product with row 3 plus row 0, and the other five planes follow in the same way.
    explicit Frustum(const Mat4& m) {
        const Vec4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2),
                   r3 = glm::row(m, 3);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        // Unit normals make the plane test a distance in world units, which Sees can compare with
        // a radius. The lower bound avoids dividing by zero.
        for (Vec4& p : planes) p /= std::max(1e-8f, glm::length(Vec3(p)));
    }
    // Rejects a sphere only when it lies wholly behind one plane. One just outside a corner may
    // still pass, which costs a needless draw but does not lose a visible object.
    bool Sees(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// A sphere around the instance's mesh, for culling.
void Bounds(const Mat4& m, MeshKind kind, Vec3& centre, float& radius) {
    // The fourth column is the instance's position, taken as the middle of the mesh.
    centre = Vec3(m[3]);
    // The largest axis scale is used so the sphere still holds a mesh stretched unevenly. Half
    // extents of 0.5 on each axis have length 0.866, and a scale of (1, 2, 1) makes the radius
    // 1.73.
    float scale =
        std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    radius = glm::length(BuiltinMesh(kind).halfExtents) * scale;
}

Instance MakeInstance(const MeshRenderer& r) {
    Instance inst;
    Mat4 m = r.ModelMatrix();
    std::copy(glm::value_ptr(m), glm::value_ptr(m) + 16, inst.model);
    inst.color = r.material().color;
    inst.params[0] = r.material().emission;
    inst.params[1] = r.receiveShadows() ? 1.0f : 0.0f;
    inst.params[2] = inst.params[3] = 0.0f;
    return inst;
}
}  // namespace

// Compiles the programs ahead of their first use, to avoid a pause in a later frame. Call it after
// Initialise, which sets the sources. The shadow map is not made here.
bool GlRenderer::PrepareAll() {
    Impl& d = *_impl;
    bool ok = true;
    // Ready stands before ok in the test, so one failure does not short-circuit the programs after
    // it.
    for (Program* p : {&d.mesh, &d.shadow, &d.sprite, &d.line, &d.overlay}) ok = d.Ready(*p) && ok;
    return ok;
}

void GlRenderer::Render(Engine& engine) {
    Impl& d = *_impl;
    _stats = {};
    Vec2 size = ScreenSize();
    d.width = static_cast<int>(size.x);
    d.height = static_cast<int>(size.y);
    Scene& scene = engine.scene();
    Camera* cam = Camera::Main(scene);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, d.width, d.height);
    Color bg = cam ? cam->backgroundColor() : Color{0.96f, 0.93f, 0.88f, 1.0f};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // glClear obeys the depth mask. With writes off, the last frame's depth would survive and hide
    // new surfaces.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam) {
        Light* light = Light::Main(scene);
        // A scene without a light gets a default sun with shadows, so its meshes are still lit.
        Impl::Sun sun{light ? light->direction() : glm::normalize(Vec3(0.35f, -1.0f, 0.45f)),
                      light ? light->color() : Color{1, 0.98f, 0.94f, 1},
                      light ? light->ambient() : Color{0.58f, 0.58f, 0.60f, 1},
                      light ? light->intensity() : 1.0f,
                      light ? light->shadowStrength() : 0.5f,
                      light ? light->shadows() : true};
        // A direction that is close to zero would leave the light's view undefined, so the sun
        // then shines straight down.
        if (glm::length(sun.direction) < 0.5f) sun.direction = Vec3(0, -1, 0);
        Mat4 lightVP = LightViewProjection(*cam, sun.direction, size.x / size.y);
        Mat4 viewProj = cam->ProjectionMatrix(size.x / size.y) * cam->ViewMatrix();

        d.Gather(scene, viewProj, lightVP, sun.shadows, _stats);
        // Without meshes the shadow pass has nothing to cast or receive: it is skipped, and
        // the map is not made before a frame needs it.
        const bool meshes = AnyInstance(d.opaque) || AnyInstance(d.transparent);
        // The map is asked for even when the sun casts no shadows, because LitPass binds it
        // whenever meshes are drawn.
        if (meshes && !d.ShadowMapReady()) sun.shadows = false;
        if (sun.shadows && meshes) d.ShadowPass(lightVP, _stats);
        // Runs without meshes too, since it sets the depth test and blending that SpritePass
        // relies on.
        d.LitPass(viewProj, lightVP, sun, _stats);
        d.SpritePass(scene, viewProj, _stats);
        if (_debugShown) d.DebugPass(engine.debugDraw(), viewProj, _stats);
    }
    // Emptied even when the lines were not shown or there is no camera, so they do not pile up
    // from frame to frame.
    engine.debugDraw().Clear();

    d.overlayList.Clear();
    for (OverlaySource* src : _overlaySources) src->BuildOverlay(d.overlayList, size);
    d.OverlayPass(size, _stats);
    glBindVertexArray(0);
    // LitPass leaves depth writes off, and SpritePass returns before restoring them when there are
    // no sprites.
    glDepthMask(GL_TRUE);
}

// Instances by mesh kind: only what the camera sees is drawn, and only what falls in the
// shadow map casts.
void GlRenderer::Impl::Gather(Scene& scene, const Mat4& viewProj, const Mat4& lightVP, bool shadows,
                              RenderStats& stats) {
    for (int k = 0; k < kMeshKindCount; ++k) {
        opaque[k].clear();
        transparent[k].clear();
        casters[k].clear();
    }
    Frustum view(viewProj), sun(lightVP);
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled()) continue;
        int k = static_cast<int>(r->mesh());
        // The kind indexes the lists and the mesh array, so a value out of range is skipped before
        // it is counted.
        if (k < 0 || k >= kMeshKindCount) continue;
        ++stats.meshInstances;
        Instance inst = MakeInstance(*r);
        Vec3 centre;
        float radius;
        Bounds(r->ModelMatrix(), r->mesh(), centre, radius);
        // An alpha below 0.999 sends the instance to the blended list. A visible instance is in
        // exactly one of the two.
        if (view.Sees(centre, radius)) {
            (inst.color.a < 0.999f ? transparent : opaque)[k].push_back(inst);
            ++stats.visibleInstances;
        }
        // Tested apart from the camera's view, because an object off screen can still throw a
        // shadow into it. Mostly see-through and fully glowing objects cast none: alpha 0.7 casts,
        // alpha 0.5 does not.
        if (shadows && r->castShadows() && inst.color.a > 0.5f && r->material().emission < 0.99f &&
            sun.Sees(centre, radius))
            casters[k].push_back(inst);
    }
}

// Shadow map: a depth texture compared in the shader (hardware filtered). Made when the first
// meshes are drawn, so a frame of the screen layer alone (the loading screen) does not wait
// for it; a map that cannot be made is reported once and meshes are drawn unshaded.
bool GlRenderer::Impl::ShadowMapReady() {
    if (shadowFbo) return true;
    if (shadowFailed) return false;
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader samples this through a shadow sampler, which gives defined results only when
    // comparison is turned on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // There is no colour attachment, so drawing and reading of colour are both turned off.
    // Otherwise desktop GL could report the framebuffer as incomplete. GLES has glDrawBuffers but
    // not the singular call.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (complete) return true;
    Log::Error("the shadow map framebuffer is incomplete; meshes are drawn without shadows");
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTex);
    // A zero shadowFbo keeps the map from counting as ready, and a zero shadowTex makes LitPass
    // bind no texture instead of a deleted one.
    shadowFbo = shadowTex = 0;
    shadowFailed = true;
    return false;
}

void GlRenderer::Impl::ShadowPass(const Mat4& lightVP, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    // Cleared even when nothing casts, because LitPass still samples the map and would show the
    // last frame's shadows. If the shadow program failed, the empty map leaves surfaces lit.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, more so on steep slopes, so that lit
    // surfaces do not shadow themselves through rounding.
    glPolygonOffset(1.5f, 2.0f);
    if (AnyInstance(casters) && Ready(shadow)) {
        glUseProgram(shadow.id);
        glUniformMatrix4fv(shadow.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightVP));
        for (int k = 0; k < kMeshKindCount; ++k)
            stats.drawCalls += DrawInstanced(static_cast<MeshKind>(k), casters[k]);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

// Opaque surfaces first, then see-through ones without depth writes. A frame without meshes
// leaves the same state behind for the passes after it.
void GlRenderer::Impl::LitPass(const Mat4& viewProj, const Mat4& lightVP, const Sun& sun,
                               RenderStats& stats) {
    // Drawing depends on this flag, but the state changes below do not, so later passes find the
    // same state either way.
    const bool draw = (AnyInstance(opaque) || AnyInstance(transparent)) && Ready(mesh);
    if (draw) {
        glUseProgram(mesh.id);
        glUniformMatrix4fv(mesh.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(mesh.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightVP));
        glUniform3fv(mesh.U("uLightDir"), 1, glm::value_ptr(sun.direction));
        glUniform3f(mesh.U("uLightColor"), sun.color.r * sun.intensity,
                    sun.color.g * sun.intensity, sun.color.b * sun.intensity);
        glUniform3f(mesh.U("uAmbient"), sun.ambient.r, sun.ambient.g, sun.ambient.b);
        glUniform1f(mesh.U("uShadowStrength"), sun.shadowStrength);
        glUniform1f(mesh.U("uShadowsOn"), sun.shadows ? 1.0f : 0.0f);
        // The step between neighbouring texels in texture coordinates, about 0.00065.
        glUniform2f(mesh.U("uShadowTexel"), 1.0f / kShadowSize, 1.0f / kShadowSize);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glUniform1i(mesh.U("uShadowMap"), 0);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    if (draw)
        for (int k = 0; k < kMeshKindCount; ++k)
            stats.drawCalls += DrawInstanced(static_cast<MeshKind>(k), opaque[k]);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending keeps an opaque target opaque. Alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces still test against the opaque depth but write none, so they do not cut
    // holes in one another. The mask stays off when this pass ends.
    glDepthMask(GL_FALSE);
    if (draw)
        for (int k = 0; k < kMeshKindCount; ++k)
            stats.drawCalls += DrawInstanced(static_cast<MeshKind>(k), transparent[k]);
}

// Sprites in sorting order, blended over the scene and tested against its depth.
void GlRenderer::Impl::SpritePass(Scene& scene, const Mat4& viewProj, RenderStats& stats) {
    auto sprites = scene.FindObjectsOfType<SpriteRenderer>();
    // The stable sort keeps sprites of equal order in the sequence the scene returned them, so
    // ties do not swap because of the sort.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](auto* a, auto* b) { return a->sortingOrder() < b->sortingOrder(); });
    if (sprites.empty() || !Ready(sprite)) return;
    glUseProgram(sprite.id);
    glUniformMatrix4fv(sprite.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // Images sample unit 1, never the shadow map left on unit 0.
    glUniform1i(sprite.U("uImage"), 1);
    glBindVertexArray(quadVao);
    glDepthMask(GL_FALSE);
    for (SpriteRenderer* s : sprites) {
        if (!s->enabled()) continue;
        int shape = static_cast<int>(s->shape());
        if (!s->sprite().empty()) {
            // If the image cannot be loaded, the sprite falls back to its plain shape.
            if (auto tex = Texture::Load(s->sprite().path)) {
                // The unit is switched before TextureFor runs, since an upload binds to the active
                // unit and would otherwise replace the shadow map on unit 0.
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, TextureFor(*tex));
                // The shape number that stands for an image. It must match the sprite shader and
                // stay clear of the plain shapes' values.
                shape = 4;
            }
        }
        Mat4 model = s->ModelMatrix();
        glUniformMatrix4fv(sprite.U("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        const Color& c = s->color();
        glUniform4f(sprite.U("uColor"), c.r, c.g, c.b, c.a);
        glUniform1i(sprite.U("uShape"), shape);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats.drawCalls;
        ++stats.sprites;
    }
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
}

// Debug lines and wire spheres, over everything in the scene.
void GlRenderer::Impl::DebugPass(const DebugDraw& dbg, const Mat4& viewProj, RenderStats& stats) {
    if (dbg.lines().empty() && dbg.spheres().empty()) return;
    std::vector<float> v;
    auto push = [&v](const Vec3& p, const Color& c) {
        v.insert(v.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
    };
    for (auto& l : dbg.lines()) push(l.from, l.color), push(l.to, l.color);
    // A sphere is drawn as three circles of 32 segments, which comes to 192 vertices.
    constexpr int kSeg = 32;
    for (auto& s : dbg.spheres())
        for (int axis = 0; axis < 3; ++axis)
            for (int i = 0; i < kSeg; ++i)
                for (int j : {i, i + 1}) {
                    // Segment i runs from angle i to angle i + 1. For i = 8 the first end is at a
                    // quarter turn, and the last segment ends at j = 32, a full turn, which closes
                    // the circle.
                    float a = j * 2.0f * std::numbers::pi_v<float> / kSeg;
                    Vec3 o{std::cos(a) * s.radius, std::sin(a) * s.radius, 0.0f};
                    // Turns the flat circle into the XY, XZ or YZ plane for axis 0, 1 or 2.
                    Vec3 p = axis == 0 ? o : axis == 1 ? Vec3(o.x, 0, o.y) : Vec3(0, o.x, o.y);
                    push(s.centre + p, s.color);
                }
    if (!Ready(line)) return;
    glUseProgram(line.id);
    glUniformMatrix4fv(line.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    // Not turned back on here: the shadow and lit passes enable the depth test themselves in the
    // next frame.
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size() / 7));
    ++stats.drawCalls;
}

// The screen layer, one draw per texture run.
void GlRenderer::Impl::OverlayPass(const Vec2& size, RenderStats& stats) {
    const auto& verts = overlayList.vertices();
    if (verts.empty()) return;
    // The state is set afresh because, without a camera, none of the scene passes have run before
    // this one.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!Ready(overlay)) return;
    glUseProgram(overlay.id);
    glUniform2f(overlay.U("uScreen"), size.x, size.y);
    glUniform1i(overlay.U("uTexture"), 0);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    // The whole layer is uploaded once, and each batch then draws its own range of it by
    // firstVertex.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(OverlayVertex)),
                 verts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);  // solid quads sample nothing, not the shadow map
    for (const auto& b : overlayList.batches()) {
        if (b.texture) glBindTexture(GL_TEXTURE_2D, TextureFor(*b.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex),
                     static_cast<GLsizei>(b.vertexCount));
        ++stats.drawCalls;
    }
    // Six vertices, two triangles, make up a quad.
    stats.overlayQuads = static_cast<int>(verts.size() / 6);
}

void GlRenderer::Finish() const {
    // Blocks until the GPU has completed the commands issued so far.
    glFinish();
}

// Returns RGBA rows from the top down, or an empty vector before the first Render. It reads the
// bound framebuffer, which Render leaves as the screen's. A back buffer's contents are undefined
// after a swap, so read before swapping.
std::vector<std::uint8_t> GlRenderer::ReadPixels(int& width, int& height) const {
    width = _impl->width;
    height = _impl->height;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    if (rows.empty()) return rows;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom row; images start at the top.
    std::vector<std::uint8_t> flipped(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // With a height of 3, output row 0 comes from GL row 2, and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + (height - 1 - y) * stride, stride, flipped.begin() + y * stride);
    // Sets the alpha byte of each pixel to opaque, whatever blending left in the framebuffer.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

bool GlRenderer::WriteScreenshot(const std::string& path) const {
    int w = 0, h = 0;
    auto pixels = ReadPixels(w, h);
    if (pixels.empty()) {
        Log::Error("screenshot: nothing has been drawn yet");
        return false;
    }
    // Encoded in memory and written here, so a full disk is noticed when the file is closed.
    int bytes = 0;
    // The encoder allocates the result, and this function must release it with STBIW_FREE. The
    // second argument is the row length in bytes, four per pixel.
    unsigned char* png = stbi_write_png_to_mem(pixels.data(), w * 4, w, h, 4, &bytes);
    if (!png) {
        Log::Error("screenshot: could not encode ", path);
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png), bytes);
    // Released before the stream is checked, so the failure and success paths below both leave
    // nothing to free.
    STBIW_FREE(png);
    out.close();
    // A failed open, write or close leaves the stream in a failed state, so this one test covers
    // all three.
    if (!out) {
        Log::Error("screenshot: could not write ", path, ": ", std::strerror(errno));
        return false;
    }
    Log::Info("screenshot written to ", path, " (", w, "x", h, ")");
    return true;
}

}  // namespace tether
