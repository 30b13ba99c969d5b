// The texts that name how many maps there are and which codes they have say what the
// catalogue holds: the manuals, the README, the desktop metadata, the JSON reference, the shell
// completion and the renderer's own help and errors.

#include "core/TransformCatalogue.h"
#include "render/RenderOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(std::string(VORDANE_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The count of the maps the menus offer, as a text writes it.
std::string CountWord(size_t count)
{
    static const char* const kTens[] = {"", "", "twenty", "thirty", "forty", "fifty"};
    static const char* const kUnits[] = {"",      "-one", "-two",   "-three", "-four",
                                         "-five", "-six", "-seven", "-eight", "-nine"};
    if (count < 20 || count >= 60)
        return std::to_string(count);
    return std::string(kTens[count / 10]) + kUnits[count % 10];
}

} // namespace

TEST(CatalogueTexts, CountsAndCodeRangesAreTheCatalogues)
{
    const std::string count = CountWord(TransformCatalogue::MenuOrder().size());
    const std::string range = std::to_string(TransformCatalogue::kFirstCode) + " to " +
                              std::to_string(TransformCatalogue::kLastCode);
    const std::regex counted(R"(\b(\w+(?:-\w+)?) maps\b)");
    const std::regex ranged(R"(\b(3\d\d) to (3\d\d)\b)");
    int32 counts = 0;
    int32 ranges = 0;
    auto check = [&](const std::string& name, const std::string& text) {
        SCOPED_TRACE(name);
        for (std::sregex_iterator m(text.begin(), text.end(), counted), end; m != end; ++m) {
            const std::string word = (*m)[1];
            if (word.find("ty") == std::string::npos)
                continue; // "all maps", "the maps", "two maps" ...
            EXPECT_EQ(word, count);
            counts++;
        }
        for (std::sregex_iterator m(text.begin(), text.end(), ranged), end; m != end; ++m) {
            EXPECT_EQ(m->str(), range);
            ranges++;
        }
    };
    for (const char* path :
         {"README.md", "man/vordane.1.in", "man/vordane-render.1.in",
          "data/org.vordane.Vordane.metainfo.xml.in", "data/vordane-render.bash", "docs/json.md"})
        check(path, Read(path));
    check("--help", RenderOptions::HelpText());
    RenderOptions options;
    std::string error;
    RenderOptions::Parse({"400"}, &options, &error);
    check("an unknown code", error);
    // The texts above name the count at least three times and the range at least twice, so
    // the check cannot pass by finding nothing.
    EXPECT_GE(counts, 3);
    EXPECT_GE(ranges, 2);
}
