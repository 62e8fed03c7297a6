// Table by table, what the reader will touch: the directory, head, hhea, hmtx, maxp, the
// Unicode character map it chooses, loca and each glyph's outline (simple or composed).
#include "engine/ui/TrueTypeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace tether {
namespace {

// Walks a TrueType file held in memory and returns the first problem found as text, or an empty
// string when there is none. The table directory is checked first, then the table sizes and glyph
// locations, then the chosen character map, then each glyph's outline. Each stage relies on the
// ones before it: the later ones read table positions, the glyph count and glyph offsets that the
// table stage stored. Glyphs are checked recursively, since a composed glyph needs the point
// count, nesting height and extent of its parts, and these results are kept so that a shared part
// is walked once.
struct Span {
    std::size_t start = 0, length = 0;
};

// Big-endian reads from a buffer it does not own. Only Has checks a range; the readers do not, so
// a caller must have established that the bytes exist before reading them.
class Bytes {
public:
    Bytes(const unsigned char* data, std::size_t size) : _data(data), _size(size) {}
    // Comparing count with what is left, instead of adding at and count, avoids wrap-around. With
    // 100 bytes, at 90 and count 20, 20 exceeds the remaining 10 and the answer is false.
    bool Has(std::size_t at, std::size_t count) const { return at <= _size && count <= _size - at; }
    std::uint32_t U8(std::size_t at) const { return _data[at]; }
    std::uint32_t U16(std::size_t at) const {
        return std::uint32_t(_data[at]) << 8 | _data[at + 1];
    }
    // The cast through 16 bits restores the sign: 0xFFFF reads as -1, not 65535.
    std::int32_t S16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }
    std::size_t size() const { return _size; }

private:
    const unsigned char* _data;
    std::size_t _size;
};

// A composed glyph is drawn by drawing its parts, each with their own parts: how deep that
// goes and how many points it comes to are bounded, as in any real font.
constexpr int kMaxComposeDepth = 8;
// 65536 is also the most a single outline can have, since its last point index is a 16-bit number
// (65535 + 1). So only composed glyphs, which add up their parts, can go over it.
constexpr std::size_t kMaxGlyphPoints = 1 << 16;

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Checker {
public:
    explicit Checker(Bytes b) : _b(b) {}

    // Each stage returns early on a problem, because the next would read through values that were
    // just refused. The texts are predicates, meant to follow a subject such as the file's name.
    std::string Run() {
        if (_b.size() < 12) return "is too short for a TrueType font";
        const std::uint32_t tag = _b.U32(0);
        if (tag == 0x74746366u) return "is a font collection; one font per file is read";  // ttcf
        if (tag != 0x00010000u && tag != 0x74727565u) return "is not a TrueType font";  // 1.0, true
        const std::size_t tables = _b.U16(4);
        if (!_b.Has(12, tables * 16)) return "is cut short in its table directory";
        for (std::size_t i = 0; i < tables; ++i) {
            const std::size_t entry = 12 + i * 16;
            // A directory entry is 16 bytes, with the table's offset at byte 8 and its length at
            // byte 12. Checking every span here lets later code compare against a table's length
            // alone, without going back to the file size.
            const Span s{_b.U32(entry + 8), _b.U32(entry + 12)};
            if (!_b.Has(s.start, s.length)) return "has a table that runs past the end of the file";
        }
        if (std::string p = Tables(); !p.empty()) return p;
        if (std::string p = CharacterMap(); !p.empty()) return p;
        return Glyphs();
    }

private:
    // Packs the four letters into one number in the file's byte order, so a name is compared with
    // a single U32. It relies on Run having checked that the whole directory is present.
    std::optional<Span> Find(const char* name) const {
        // The reader takes the first table of a name, as this does.
        const std::uint32_t want = std::uint32_t(std::uint8_t(name[0])) << 24 |
                                   std::uint32_t(std::uint8_t(name[1])) << 16 |
                                   std::uint32_t(std::uint8_t(name[2])) << 8 |
                                   std::uint8_t(name[3]);
        for (std::size_t i = 0, n = _b.U16(4); i < n; ++i) {
            const std::size_t entry = 12 + i * 16;
            if (_b.U32(entry) == want) return Span{_b.U32(entry + 8), _b.U32(entry + 12)};
        }
        return std::nullopt;
    }

    std::string Tables() {
        const auto head = Find("head"), hhea = Find("hhea"), hmtx = Find("hmtx"),
                   maxp = Find("maxp"), cmap = Find("cmap"), loca = Find("loca"),
                   glyf = Find("glyf");
        if (!head || !hhea || !hmtx || !maxp || !cmap || !loca || !glyf)
            return "lacks the tables of a TrueType font (head, hhea, hmtx, maxp, cmap, loca, glyf)";
        // Each minimum covers the last field read from that table: head at 50, hhea at 34, maxp at
        // 4 and cmap at 2, each two bytes long.
        if (head->length < 54 || hhea->length < 36 || maxp->length < 6 || cmap->length < 4)
            return "has a head, hhea, maxp or cmap table too short for its fields";
        _cmap = *cmap;
        _glyf = *glyf;
        _glyphs = _b.U16(maxp->start + 4);
        const std::uint32_t locFormat = _b.U16(head->start + 50);
        if (locFormat > 1) return "has an unknown glyph location format";
        const std::size_t metrics = _b.U16(hhea->start + 34);
        if (metrics == 0) return "has no horizontal metrics";
        // The first glyphs have four bytes each (advance and bearing), the rest only a two-byte
        // bearing. With 3 metrics and 5 glyphs that is 12 + 4 = 16 bytes. The condition keeps the
        // subtraction from wrapping when there are more metrics than glyphs.
        const std::size_t needed = 4 * metrics + (_glyphs > metrics ? 2 * (_glyphs - metrics) : 0);
        if (hmtx->length < needed) return "has horizontal metrics for fewer glyphs than it holds";
        const std::size_t step = locFormat ? 4 : 2;
        // One entry more than there are glyphs is needed, because a glyph ends where the next one
        // starts.
        if (loca->length / step < _glyphs + 1) return "locates fewer glyphs than it holds";
        _where.resize(_glyphs + 1);
        for (std::size_t g = 0; g <= _glyphs; ++g) {
            const std::size_t at = loca->start + g * step;
            // The short format stores half the offset, so a stored 100 means byte 200.
            _where[g] = locFormat ? _b.U32(at) : 2 * std::size_t(_b.U16(at));
            // Offsets must never decrease, or the length Glyph gets by subtracting neighbours
            // would wrap to a huge number.
            if (_where[g] > glyf->length || (g > 0 && _where[g] < _where[g - 1]))
                return "locates a glyph outside its glyph table";
        }
        return {};
    }

    // The reader keeps the last Unicode map of the list and searches it with the fields the
    // map states, so those fields must be the ones its segment count implies.
    std::string CharacterMap() {
        const std::size_t records = _b.U16(_cmap.start + 2);
        if (4 + records * 8 > _cmap.length) return "has a character map list longer than its table";
        // Each match overwrites the one before, so the last Unicode record wins, as it does in the
        // reader. Only that map is checked further.
        std::optional<std::size_t> chosen;
        for (std::size_t i = 0; i < records; ++i) {
            const std::size_t r = _cmap.start + 4 + 8 * i;
            const std::uint32_t platform = _b.U16(r), encoding = _b.U16(r + 2);
            if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)
                chosen = _b.U32(r + 4);
        }
        if (!chosen) return "has no Unicode character map";
        if (*chosen + 4 > _cmap.length) return "has a character map outside its table";
        const std::size_t at = _cmap.start + *chosen;
        const std::size_t room = _cmap.length - *chosen;
        switch (_b.U16(at)) {
            case 0:
                if (room < 6 || _b.U16(at + 2) > room)
                    return "has a character map longer than its table";
                return {};
            case 6:
                if (room < 10 || 10 + 2 * std::size_t(_b.U16(at + 8)) > room)
                    return "has a character map longer than its table";
                return {};
            case 4:
                return Segments(at, room);
            case 12:
            case 13:
                // Groups are 12 bytes after a 16-byte header. Dividing the room avoids multiplying
                // a 32-bit count from the file: 40 bytes of room hold (40 - 16) / 12 = 2 groups.
                if (room < 16 || (room - 16) / 12 < _b.U32(at + 12))
                    return "has a character map longer than its table";
                return {};
            default:
                return "has a character map of a kind the reader does not know";
        }
    }

    // Checks a format 4 map: its search fields, its four parallel arrays, and the glyph entries
    // its segments point to.
    std::string Segments(std::size_t at, std::size_t room) {
        if (room < 14) return "has a character map longer than its table";
        const std::size_t segments = _b.U16(at + 6) / 2;
        if (segments == 0) return "has a character map with no segments";
        // Finds the largest power of two not above the segment count, and its exponent. For 5
        // segments, range is 4 and selector 2, so the file must state 8, 2 and 2, as the first and
        // last fields are kept doubled.
        std::size_t range = 1;
        int selector = 0;
        while (range * 2 <= segments) range *= 2, ++selector;
        if (_b.U16(at + 8) / 2 != range || _b.U16(at + 10) != std::uint32_t(selector) ||
            _b.U16(at + 12) / 2 != segments - range)
            return "has a character map whose search fields disagree with its segments";
        const std::size_t arrays = 16 + 8 * segments;  // four arrays and the pad between
        if (arrays > room) return "has a character map longer than its table";
        for (std::size_t s = 0; s < segments; ++s) {
            const std::size_t end = _b.U16(at + 14 + 2 * s);
            const std::size_t start = _b.U16(at + 16 + 2 * segments + 2 * s);
            const std::size_t rangeAt = at + 16 + 6 * segments + 2 * s;
            const std::size_t offset = _b.U16(rangeAt);
            // With offset 0 the glyph comes from the code point plus a delta, so no array entry is
            // read. A segment whose start is above its end matches no code point.
            if (offset == 0 || start > end) continue;
            // The glyph of code point c is read at rangeAt + offset + 2 * (c - start).
            const std::size_t last = rangeAt - at + offset + 2 * (end - start) + 2;
            if (last > room) return "has a character map segment that points outside its table";
        }
        return {};
    }

    // The arrays get their full size before any glyph is checked and must not be resized
    // afterwards: Composed holds references into them while it recurses.
    std::string Glyphs() {
        _state.assign(_glyphs, 0);
        _points.assign(_glyphs, 0);
        _height.assign(_glyphs, 0);
        _box.assign(_glyphs, Box{});
        for (std::size_t g = 0; g < _glyphs; ++g)
            if (std::string p = Glyph(g); !p.empty()) return p;
        return {};
    }

    // 0 unchecked, 1 being checked (a composition that reaches it again is a loop), 2 sound.
    std::string Glyph(std::size_t g) {
        if (_state[g] == 1) return "has a glyph composed of itself";
        if (_state[g] == 2) return {};
        const std::size_t length = _where[g + 1] - _where[g];
        // An empty glyph, such as a space, has no header to read. Its points, height and box stay
        // zero.
        if (length == 0) {
            _state[g] = 2;
            return {};
        }
        if (length < 10) return "has a glyph too short for its header";
        if (const std::size_t box = _glyf.start + _where[g];
            _b.S16(box + 2) > _b.S16(box + 6) || _b.S16(box + 4) > _b.S16(box + 8))
            return "has a glyph whose box is turned inside out";
        // Marked before going into the parts, so that a part leading back here is seen as a loop.
        // _current tells Outline and Composed whose box to fill.
        _state[g] = 1;
        _current = g;
        const std::size_t at = _glyf.start + _where[g];
        const std::int32_t contours = _b.S16(at);
        // A negative contour count marks a composed glyph. Zero contours leave nothing to walk
        // beyond the header.
        std::string p = contours > 0   ? Outline(at, length, std::size_t(contours), _points[g])
                        : contours < 0 ? Composed(at, length, _points[g], _height[g])
                                       : std::string();
        // An outline has height 0 and a composed glyph one more than its tallest part, so 8 levels
        // of composition pass and a ninth is refused.
        if (p.empty() && _height[g] > kMaxComposeDepth) p = "has a glyph composed too deep";
        if (p.empty() && _points[g] > kMaxGlyphPoints) p = "has a glyph of too many points";
        _state[g] = 2;
        return p;
    }

    // Walks a simple outline: contour ends, instructions, flags, then coordinates. Offsets are
    // relative to the glyph's start, so each is compared with the glyph's own length.
    std::string Outline(std::size_t at, std::size_t length, std::size_t contours,
                        std::size_t& total) {
        if (10 + 2 * contours + 2 > length) return "has a glyph whose outline runs past its end";
        std::size_t points = 0;
        for (std::size_t c = 0; c < contours; ++c) {
            // The file stores each contour's last point index, so adding one gives the running
            // point count. An end that does not grow would mean an empty or backward contour.
            const std::size_t end = std::size_t(_b.U16(at + 10 + 2 * c)) + 1;
            if (end <= points) return "has a glyph whose contours are out of order";
            points = end;
        }
        std::size_t p = 10 + 2 * contours;
        p += 2 + _b.U16(at + p);  // the instructions
        // Flags (with repeats), then the x and y coordinates their bits ask for.
        std::size_t xBytes = 0, yBytes = 0;
        std::vector<std::uint8_t> flags;
        flags.reserve(points);
        while (flags.size() < points) {
            if (p >= length) return "has a glyph whose outline runs past its end";
            const std::uint8_t f = static_cast<std::uint8_t>(_b.U8(at + p++));
            std::size_t count = 1;
            // Bit 8 says the next byte holds how many more times this flag applies. Repeats past
            // the last point are dropped below, so flags ends up with exactly one entry per point.
            if (f & 8) {
                if (p >= length) return "has a glyph whose outline runs past its end";
                count += _b.U8(at + p++);
            }
            for (std::size_t i = 0; i < count && flags.size() < points; ++i) flags.push_back(f);
        }
        for (std::uint8_t f : flags) {
            // A short coordinate takes one byte, a repeated one none, and any other two. Summing
            // them first lets a single comparison cover all the coordinate reads that follow.
            xBytes += (f & 2) ? 1 : (f & 16) ? 0 : 2;
            yBytes += (f & 4) ? 1 : (f & 32) ? 0 : 2;
        }
        if (p + xBytes + yBytes > length) return "has a glyph whose outline runs past its end";
        // Where the points lie, added up as the reader adds them (in 16 bits).
        Box& box = _box[_current];
        // All x coordinates come before all y coordinates, so p simply runs on from the first pass
        // into the second.
        for (int axis = 0; axis < 2; ++axis) {
            const std::uint8_t shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
            std::int16_t v = 0;
            double low = 0, high = 0;
            for (std::uint8_t f : flags) {
                int delta = 0;
                // The second bit has two meanings. On a one-byte delta it is the sign (set means
                // positive); without the short bit it means the coordinate is unchanged and no
                // bytes are stored.
                if (f & shortBit) {
                    delta = static_cast<int>(_b.U8(at + p++));
                    if (!(f & sameBit)) delta = -delta;
                } else if (!(f & sameBit)) {
                    delta = _b.S16(at + p);
                    p += 2;
                }
                v = static_cast<std::int16_t>(v + delta);
                // Both limits start at 0, so the box takes in the origin even when no point lies
                // there.
                low = std::min(low, double(v)), high = std::max(high, double(v));
            }
            (axis ? box.y0 : box.x0) = low;
            (axis ? box.y1 : box.x1) = high;
        }
        // The reader looks one point past a contour that starts off the curve; the last
        // contour must have that point.
        std::size_t lastStart =
            contours > 1 ? std::size_t(_b.U16(at + 10 + 2 * (contours - 2))) + 1 : 0;
        // With contours ending at points 3 and 4, the last one starts at 4 and there are 5 points
        // in total, so it has a single point, which must then be on the curve.
        if (lastStart + 1 == points && !(flags[lastStart] & 1))
            return "has a glyph that ends in a contour of one point off the curve";
        total = points;
        return {};
    }

    // Walks the part records of a composed glyph, checking each part before using its results, and
    // adds up points, height and extent for the glyph that holds them.
    std::string Composed(std::size_t at, std::size_t length, std::size_t& total, int& height) {
        std::size_t p = 10;
        for (bool more = true; more;) {
            if (p + 4 > length) return "has a composed glyph that runs past its end";
            const std::uint32_t flags = _b.U16(at + p);
            const std::size_t part = _b.U16(at + p + 2);
            p += 4;
            if (!(flags & 2)) return "has a composed glyph placed by matching points";
            // The placement takes four bytes or two, followed by a matrix of 0, 2, 4 or 8 bytes.
            // With flags 0x0B and p at 14, the matrix is at 18 and the record ends at 20. The
            // check on end covers both reads below.
            const std::size_t matrixAt = p + ((flags & 1) ? 4 : 2);
            const std::size_t end = matrixAt + ((flags & 8)      ? 2
                                                : (flags & 0x40) ? 4
                                                : (flags & 0x80) ? 8
                                                                 : 0);
            if (end > length) return "has a composed glyph that runs past its end";
            if (part >= _glyphs) return "has a composed glyph made of a glyph it does not hold";
            // Glyph sets _current to the part and to whatever that part contains, so this glyph's
            // number is put back afterwards.
            const std::size_t self = _current;
            if (std::string problem = Glyph(part); !problem.empty()) return problem;
            _current = self;
            // The part is moved and scaled as the reader does it, into 16-bit coordinates.
            double e, f;
            if (flags & 1)
                e = _b.S16(at + p), f = _b.S16(at + p + 2);
            else
                e = static_cast<std::int8_t>(_b.U8(at + p)),
                f = static_cast<std::int8_t>(_b.U8(at + p + 1));
            // Matrix entries are fixed point with 14 fraction bits: 16384 is 1.0 and 8192 is 0.5.
            auto f2dot14 = [&](std::size_t i) { return _b.S16(at + matrixAt + 2 * i) / 16384.0; };
            double a = 1, b = 0, c = 0, d = 1;
            if (flags & 8)
                a = d = f2dot14(0);
            else if (flags & 0x40)
                a = f2dot14(0), d = f2dot14(1);
            else if (flags & 0x80)
                a = f2dot14(0), b = f2dot14(1), c = f2dot14(2), d = f2dot14(3);
            // The reader multiplies by these lengths after adding the offset, so the offset is
            // scaled as well. At scale 0.5, x 100 and e 10 give 0.5 * (50 + 10) = 30.
            const double m = std::sqrt(a * a + b * b), n = std::sqrt(c * c + d * d);
            const Box& from = _box[part];
            Box& to = _box[self];
            // The mapping is linear plus an offset, so the four corners of the part's box bound
            // every point inside it.
            for (double x : {from.x0, from.x1})
                for (double y : {from.y0, from.y1}) {
                    const double tx = m * (a * x + c * y + e), ty = n * (b * x + d * y + f);
                    if (std::abs(tx) > 32767 || std::abs(ty) > 32767)
                        return "has a composed glyph placed outside the coordinates a glyph has";
                    to.x0 = std::min(to.x0, tx), to.x1 = std::max(to.x1, tx);
                    to.y0 = std::min(to.y0, ty), to.y1 = std::max(to.y1, ty);
                }
            p = end;
            total += _points[part];
            height = std::max(height, _height[part] + 1);
            // Checked after each part, since a list may name the same large part many times.
            if (total > kMaxGlyphPoints) return "has a glyph of too many points";
            more = flags & 0x20;
        }
        return {};
    }

    Bytes _b;
    Span _cmap, _glyf;
    std::size_t _glyphs = 0;
    // Holds _glyphs + 1 offsets into the glyph table; glyph g occupies the bytes from _where[g] up
    // to _where[g + 1].
    std::vector<std::size_t> _where;
    std::vector<std::uint8_t> _state;
    // For a composed glyph this counts the points of all its parts, including repeated ones.
    std::vector<std::size_t> _points;
    std::vector<int> _height;
    std::vector<Box> _box;     // where each glyph's points lie once drawn
    std::size_t _current = 0;  // the glyph being checked
};

}  // namespace

// The checker lives only for this call and reads the caller's bytes in place, so they must stay
// valid until it returns.
std::string TrueTypeProblem(const unsigned char* data, std::size_t size) {
    return Checker(Bytes(data, size)).Run();
}

}  // namespace tether
