// Images kept on the CPU (RGBA8 or single-channel coverage) that renderers upload on first use.
// Images under content/ are loaded once by path and shared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tether {

class Texture {
public:
    Texture(int width, int height, int channels);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    /// 1 (coverage, drawn in the vertex colour) or 4 (RGBA).
    int channels() const { return _channels; }
    std::vector<std::uint8_t>& pixels() { return _pixels; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    /// Unique for the process; renderers key their uploads by it.
    std::uint64_t id() const { return _id; }
    /// Bumped by MarkChanged so a renderer uploads the pixels again.
    std::uint32_t version() const { return _version; }
    void MarkChanged() { ++_version; }

    /// Sets the folder image paths are resolved in (the content root).
    static void SetContentRoot(std::string dir);
    static const std::string& ContentRoot();
    /// The image at a path under the content root, loaded once; null (with one warning) when
    /// the path leaves the content root or the file is missing or not an image.
    static std::shared_ptr<Texture> Load(const std::string& contentPath);

private:
    int _width, _height, _channels;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _id;
    std::uint32_t _version = 1;
};

}  // namespace tether
