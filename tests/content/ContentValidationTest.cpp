// Every shipped file under content/ passes the level-data checks, and the checks do refuse a
// shipped level once a mistake is written into it.
#include "tests/content/ContentDir.h"

#include "engine/data/ContentSource.h"
#include "engine/data/ContentValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tether::test {
namespace {

TEST(ContentValidationTest, EveryShippedFileValidates) {
    data::DirectoryContent content(ContentDir());
    const auto files = content.List();
    // Guards the error check below, which could also come out empty if the listing had missed
    // these files.
    for (const char* mine : {"levels/tutorial_2.yaml", "levels/tutorial_3.yaml",
                             "templates/destructible_wall.yaml", "templates/ball_impacts.yaml"})
        EXPECT_NE(std::find(files.begin(), files.end(), mine), files.end()) << mine;
    const data::DataErrors errors = data::ValidateContent(content);
    EXPECT_TRUE(errors.empty()) << data::FormatErrors(errors);
}

// A copy of the content in memory, with one file changed by replacing `from` with `to`.
data::DataErrors ValidateWithEdit(const std::string& file, const std::string& from,
                                  const std::string& to) {
    // The edit happens only in memory, so the shipped files stay as they are. All files are
    // copied, not just the edited one, because levels refer to templates by path and those must
    // still be found.
    data::DirectoryContent disk(ContentDir());
    data::MemoryContent copy;
    for (const std::string& path : disk.List()) {
        std::string text = disk.Read(path).value_or("");
        if (path == file) {
            // Only the first occurrence is replaced. If the text is absent, the expectation fails
            // but the content is still validated unedited; an ASSERT cannot be used here, since it
            // needs a function returning void.
            const auto at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from << " not in " << file;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        copy.Add(path, std::move(text));
    }
    return data::ValidateContent(copy);
}

TEST(ContentValidationTest, AMistakeInALessonIsReportedWithItsFile) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
    };
    // Each case is one small slip that leaves the rest of the file alone: "call: Open" becomes
    // "call: Opn", for instance. The text to replace must match the shipped file exactly, so
    // rewording that file means updating its case.
    const Case cases[] = {
        {"levels/tutorial_2.yaml", "call: Open", "call: Opn"},
        {"levels/tutorial_3.yaml", "templates/destructible_wall.yaml", "templates/wall_gone.yaml"},
        {"templates/destructible_piece.yaml", "layer: Destructible", "layer: Breakable"},
        {"templates/ball_impacts.yaml", "target: ., component: MarkForDestroyComponent",
         "target: Nowhere, component: MarkForDestroyComponent"},
    };
    for (const Case& c : cases) {
        const data::DataErrors errors = ValidateWithEdit(c.file, c.from, c.to);
        // Stops at the first accepted mistake, leaving later cases unrun, as there is no error
        // text to search.
        ASSERT_FALSE(errors.empty()) << c.file << ": " << c.to << " was accepted";
        // Having some error is not enough: the message must name the edited file.
        EXPECT_NE(data::FormatErrors(errors).find(c.file), std::string::npos)
            << data::FormatErrors(errors);
    }
}

}  // namespace
}  // namespace tether::test
