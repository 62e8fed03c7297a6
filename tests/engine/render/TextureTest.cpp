// Images named by level data load from inside the content folder only; overlay quads batch
// by texture.
#include "engine/core/Log.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace tether {
namespace {

// A 2 x 1 PNG: an opaque red pixel, then a half-transparent blue one.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03, 0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Builds a small content folder holding one good image and one undecodable file, with a second
// good image one level above it.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: ctest runs the cases of this fixture side by side.
        _root = std::filesystem::temp_directory_path() /
                ("tether_texture_test_" + std::to_string(::getpid())) / "content";
        std::filesystem::create_directories(_root / "sprites");
        std::ofstream(_root / "sprites" / "dot.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
        std::ofstream(_root / "sprites" / "broken.png") << "not an image";
        // A valid image, so a path that escapes the content folder would load successfully and
        // fail the test, rather than being refused merely because nothing is there.
        std::ofstream(_root.parent_path() / "secret.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
        // Must come before any Load, since the relative names in the tests are resolved against
        // this folder.
        Texture::SetContentRoot(_root.string());
    }
    // Removes the per-process folder above _root, which also takes the image placed outside the
    // content folder.
    void TearDown() override { std::filesystem::remove_all(_root.parent_path()); }
    std::filesystem::path _root;
};

TEST_F(TextureTest, LoadsAnImageOnceFromTheContentFolder) {
    auto a = Texture::Load("sprites/dot.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 2);
    EXPECT_EQ(a->height(), 1);
    EXPECT_EQ(a->channels(), 4);
    // Four bytes per pixel, left to right: the red pixel is bytes 0 to 3 and the blue one bytes 4
    // to 7, so px[6] is its blue and px[7] its alpha.
    const auto& px = a->pixels();
    EXPECT_EQ(px[0], 255);  // red
    EXPECT_EQ(px[6], 255);  // blue
    EXPECT_EQ(px[7], 128);  // half transparent
    // Compares pointers, not contents: the second load must return the same shared texture.
    EXPECT_EQ(Texture::Load("sprites/dot.png"), a);
}

TEST_F(TextureTest, RefusesPathsOutsideContentAndBadFilesWithOneWarningEach) {
    const char* refused[] = {"../secret.png",       "sprites/../../secret.png", "/etc/passwd",
                             "sprites/missing.png", "sprites/broken.png",       ""};
    for (const char* path : refused) {
        // A new capture for each path, so the count covers just the two loads below.
        LogCapture log;
        EXPECT_EQ(Texture::Load(path), nullptr) << path;
        // The repeat checks that a failure is remembered: it returns null again but adds no second
        // warning.
        EXPECT_EQ(Texture::Load(path), nullptr) << path;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << path;
    }
}

TEST(Overlay2D, QuadsShareABatchUntilTheTextureChanges) {
    Overlay2D overlay;
    auto atlas = std::make_shared<Texture>(4, 4, 1);
    const Vec2 quad[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    overlay.AddQuad(quad, {10, 10}, {1, 1, 1, 1});
    // A corner radius is carried by the vertices, so it does not split the batch.
    overlay.AddQuad(quad, {10, 10}, {1, 0, 0, 1}, 4.0f);
    overlay.AddImage(quad, {10, 10}, atlas, {0, 0}, {1, 1}, {1, 1, 1, 1}, true);
    overlay.AddImage(quad, {10, 10}, atlas, {0, 0}, {1, 1}, {1, 1, 1, 1}, true);
    overlay.AddQuad(quad, {10, 10}, {1, 1, 1, 0});  // invisible: dropped
    // An image without a texture adds no vertices, and neither it nor the clear quad above opens a
    // batch.
    overlay.AddImage(quad, {10, 10}, nullptr, {0, 0}, {1, 1}, {1, 1, 1, 1}, false);
    overlay.AddQuad(quad, {10, 10}, {0, 0, 1, 1});
    // Each quad is two triangles, 6 vertices. Two plain quads fill 0 to 11, two atlas images 12 to
    // 23, and the last quad 24 to 29, which gives 30 in total. Returning to untextured quads
    // starts a third batch instead of rejoining the first, because draw order has to be kept.
    ASSERT_EQ(overlay.batches().size(), 3u);
    EXPECT_EQ(overlay.batches()[0].vertexCount, 12u);
    EXPECT_EQ(overlay.batches()[1].texture, atlas);
    EXPECT_EQ(overlay.batches()[1].vertexCount, 12u);
    EXPECT_EQ(overlay.batches()[2].firstVertex, 24u);
    EXPECT_EQ(overlay.vertices().size(), 30u);
}

}  // namespace
}  // namespace tether
