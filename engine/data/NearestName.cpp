/*
 * Picks the candidate with the smallest edit distance to a misspelt name and drops it when it is
 * too far off to be a likely typo.
 */
#include "engine/data/NearestName.h"

#include <algorithm>
#include <cctype>

namespace tether::data {
namespace {
// Keeps a single row of the distance table. Letters that differ only in case cost nothing.
std::size_t Distance(std::string_view a, std::string_view b) {
    // Case-insensitive Levenshtein distance; a case slip counts as half a typo at most.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old cell is saved before being overwritten, because the next column needs it as
            // its diagonal.
            std::size_t up = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}
}  // namespace

std::string NearestName(std::string_view name, const std::vector<std::string>& candidates) {
    // The work grows with the product of both lengths, so very long names are skipped.
    if (name.size() > 256) return {};
    std::string best;
    std::size_t bestDistance = 0;
    for (auto& c : candidates) {
        if (c.size() > 256) continue;
        std::size_t d = Distance(name, c);
        // The strict comparison lets the earlier candidate win a tie.
        if (best.empty() || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    // "gravty" against "gravity" allows max(2, 7 / 3) = 2 edits and needs 1, so it is suggested.
    std::size_t allowed = std::max<std::size_t>(2, std::max(name.size(), best.size()) / 3);
    return bestDistance <= allowed ? best : std::string{};
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates) {
    std::string n = NearestName(name, candidates);
    return n.empty() ? std::string{} : " (did you mean \"" + n + "\"?)";
}

}  // namespace tether::data
