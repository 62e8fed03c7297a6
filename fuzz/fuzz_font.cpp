// Feeds arbitrary bytes to the font reader, then lays out and draws every glyph the screen
// layer can show. Any crash, hang or leak is a bug: a bad font must only be refused.
#include "engine/core/Log.h"
#include "engine/ui/Font.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tether;
    Log::SetConsoleLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
    std::string problem;
    auto font = Font::FromBytes(std::vector<unsigned char>(data, data + size), problem);
    if (!font) return 0;
    static const std::string every = [] {
        std::string s;
        for (char c = 32; c < 127; ++c) s += c;
        for (char32_t c = 160; c < 256; ++c) s += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        return s + "\xE2\x82\xAC";  // one outside the atlas
    }();
    std::vector<Font::Glyph> glyphs;
    font->Layout(every, 24.0f, glyphs);
    font->Measure(every, 24.0f);
    return 0;
}
