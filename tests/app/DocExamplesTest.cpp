// The examples of docs/scripted-runs.md, played as written: each input script with the
// command line under it, on fresh preferences, and the report values the page promises.
#include "app/Host.h"
#include "app/Options.h"
#include "app/Report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tether::app {
namespace {

struct DocExample {
    std::string script;                // the yaml block above the command line, if any
    std::vector<std::string> command;  // the sh line under it, split at spaces
    std::vector<std::pair<std::string, std::string>> promised;  // "key": value after it
    int line = 0;
};

// Scans the page line by line for fenced blocks. An example is an sh block, optionally preceded by
// a yaml block and followed by a sentence of promised values, with only empty lines between them.
std::vector<DocExample> ReadExamples(const std::filesystem::path& doc) {
    std::ifstream in(doc);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::vector<DocExample> out;
    // Reads one fenced block if line i opens it, and leaves i on the line after the closing fence;
    // otherwise i does not move. An opening fence at index 10 with two lines of text leaves i at
    // 14.
    auto block = [&](std::size_t& i, const std::string& fence) -> std::optional<std::string> {
        if (i >= lines.size() || lines[i] != fence) return std::nullopt;
        std::string text;
        for (++i; i < lines.size() && lines[i] != "```"; ++i) text += lines[i] + "\n";
        ++i;
        return text;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "```yaml" && lines[i] != "```sh") continue;
        DocExample ex;
        // The line of the example's first fence, counted from one, for the failure trace.
        ex.line = static_cast<int>(i + 1);
        if (auto script = block(i, "```yaml")) {
            ex.script = *script;
            while (i < lines.size() && lines[i].empty()) ++i;
        }
        auto sh = block(i, "```sh");
        if (!sh) {  // a fragment without a command line is not an example
            // Cancels the loop's increment, so the line where reading stopped is looked at again;
            // it may open the next block.
            --i;
            continue;
        }
        std::istringstream words(*sh);
        // Splits at any whitespace and knows no quoting, so an argument with spaces would come
        // apart, and several lines in one block form a single command.
        for (std::string w; words >> w;) ex.command.push_back(w);
        while (i < lines.size() && lines[i].empty()) ++i;
        // The promise has to start its line with these words and fit on that one line; without it
        // the example only has to run successfully.
        if (i < lines.size() && lines[i].rfind("The report then says", 0) == 0) {
            // Matches a key and value between backticks: `"launches": 3` yields launches and 3.
            // The value is parsed as JSON later, so a promised string keeps its quotes.
            static const std::regex pair("`\"(\\w+)\": ([^`]+)`");
            for (std::sregex_iterator m(lines[i].begin(), lines[i].end(), pair), end; m != end;
                 ++m)
                ex.promised.emplace_back((*m)[1], (*m)[2]);
        }
        out.push_back(std::move(ex));
        --i;
    }
    return out;
}

TEST(DocExamplesTest, EveryScriptedRunExampleRunsAsWrittenOnFreshPreferences) {
    const char* content = std::getenv("TETHER_CONTENT");
    const std::filesystem::path contentDir = content ? content : "content";
    // The docs folder is looked up beside the content folder: /a/content leads to /a/docs. A
    // trailing slash on the content path would make its parent the content folder itself.
    const auto examples = ReadExamples(contentDir.parent_path() / "docs" / "scripted-runs.md");
    ASSERT_FALSE(examples.empty()) << "no example with a command line in docs/scripted-runs.md";
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tether_doc_" + std::to_string(::getpid()));
    for (const DocExample& ex : examples) {
        SCOPED_TRACE("docs/scripted-runs.md:" + std::to_string(ex.line));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "prefs");
        if (!ex.script.empty()) std::ofstream(dir / "script.yaml") << ex.script;
        // The page's command line, with its files moved into this test's own folder.
        std::vector<std::string> args;
        for (std::size_t k = 0; k < ex.command.size(); ++k) {
            const std::string& w = ex.command[k];
            args.push_back(w);
            if (k + 1 < ex.command.size() && (w == "--input" || w == "--prefs" || w == "--report")) {
                // The page's own file name is dropped, and the extra step of k skips it. The input
                // option gets the script saved above; the others use their name without the
                // dashes, so the report goes to "report" in the test folder.
                args.push_back((dir / (w == "--input" ? "script.yaml" : w.substr(2))).string());
                ++k;
            }
        }
        if (std::find(args.begin(), args.end(), "--prefs") == args.end()) {
            args.push_back("--prefs");  // fresh preferences, never the user's own
            args.push_back((dir / "prefs").string());
        }
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args[0], "tether");
        // These pointers lead into the strings of args, which must not change or go away before
        // the options are parsed.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        Host host;
        // A true result from ParseOptions ends the test here; otherwise the parsed options are in
        // place before the host is set up.
        ASSERT_FALSE(ParseOptions(static_cast<int>(argv.size()), argv.data(), host.options));
        host.contentDir = contentDir.string();
        ASSERT_TRUE(host.options.headless) << "examples are headless runs";
        ASSERT_TRUE(SetupHost(host) && StartFirstScene(host));
        // A failed expectation lets the test go on, so the promised values are still compared
        // after a nonzero result.
        EXPECT_EQ(RunHeadless(host), 0);
        nlohmann::json report = MakeReport(*host.engine, HostReport(host));
        for (const auto& [key, value] : ex.promised)
            EXPECT_EQ(report[key], nlohmann::json::parse(value)) << key;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tether::app
