// CPU images and the shared cache of images loaded from content/.
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#include <stb_image.h>

#include <atomic>
#include <filesystem>
#include <map>

namespace tether {
namespace {
std::atomic<std::uint64_t> gNextId{1};
std::string& Root() {
    static std::string root;
    return root;
}
std::map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

// Level data names images relative to content/; anything that climbs out is refused.
bool SafeRelative(const std::string& path) {
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p.lexically_normal())
        if (part == "..") return false;
    return true;
}
}  // namespace

Texture::Texture(int width, int height, int channels)
    : _width(width),
      _height(height),
      _channels(channels),
      _pixels(static_cast<std::size_t>(width) * height * channels, 0),
      _id(gNextId++) {}

void Texture::SetContentRoot(std::string dir) {
    Root() = std::move(dir);
}
const std::string& Texture::ContentRoot() {
    return Root();
}

std::shared_ptr<Texture> Texture::Load(const std::string& contentPath) {
    auto& cache = Cache();
    if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
    std::shared_ptr<Texture> result;
    if (!SafeRelative(contentPath)) {
        Log::Warning("image '", contentPath, "' is not a path inside content/; not loaded");
    } else {
        std::string full = (std::filesystem::path(Root()) / contentPath).string();
        int w = 0, h = 0, n = 0;
        stbi_set_flip_vertically_on_load(1);  // rows from the bottom, as texture uv 0 is
        if (unsigned char* data = stbi_load(full.c_str(), &w, &h, &n, 4)) {
            result = std::make_shared<Texture>(w, h, 4);
            std::copy(data, data + static_cast<std::size_t>(w) * h * 4, result->pixels().begin());
            stbi_image_free(data);
        } else {
            Log::Warning("image '", contentPath, "' could not be read: ", stbi_failure_reason());
        }
    }
    cache[contentPath] = result;  // a failure is remembered too: one warning per path
    return result;
}

}  // namespace tether
