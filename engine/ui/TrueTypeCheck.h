// The checks a TrueType file passes before stb_truetype reads it. stb_truetype trusts every
// offset and count in the file, so each table it reads, the character map it picks and the
// outline of every glyph are walked here first, within the bytes the file has.
#pragma once

#include <cstddef>
#include <string>

namespace tether {

/// Why these bytes would make the font reader step outside them or stop the game ("has a
/// table that runs past the end of the file"); empty when every part it reads is sound.
std::string TrueTypeProblem(const unsigned char* data, std::size_t size);

}  // namespace tether
