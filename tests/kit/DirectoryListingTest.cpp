/*
 * Checks DirectoryListing against a real folder on disk: how it orders and filters entries, what
 * it reports for a folder that is not there, and how clicks and reloads change its selection. The
 * fixture builds a fresh temporary folder for each test and removes it afterwards. Unfiltered,
 * that folder lists as 0 Delta, 1 link, 2 zeta, 3 Alpha.txt, 4 beta.txt and 5 gamma, and the bare
 * indexes in the tests rely on this order. A new or renamed fixture entry can therefore shift the
 * numbers in several tests.
 */
#include "kit/storage/DirectoryListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DirectoryListingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so it needs a writable string, and fRoot can be taken
        // from the pattern only after the call.
        std::string pattern = (fs::temp_directory_path() / "listing-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        fRoot = pattern;
        for (const char* name : {"beta.txt", "Alpha.txt", "gamma", ".hidden"})
            std::ofstream(fRoot / name) << "x";
        fs::create_directory(fRoot / "zeta");
        fs::create_directory(fRoot / "Delta");
        // A link to a folder, so one entry is both a directory and a symlink; removing the tree
        // deletes the link itself and does not follow it.
        fs::create_directory_symlink(fRoot / "zeta", fRoot / "link");
    }
    void TearDown() override { fs::remove_all(fRoot); }

    std::vector<std::string> Names(const DirectoryListing& listing)
    {
        std::vector<std::string> names;
        for (int32 i = 0; i < listing.CountEntries(); i++)
            names.push_back(listing.EntryAt(i).name);
        return names;
    }

    fs::path fRoot;
};

} // namespace

TEST_F(DirectoryListingTest, FoldersFirstThenNamesIgnoringCaseWithoutHiddenEntries)
{
    DirectoryListing listing;
    // The trailing slash must not survive into Path(), or the paths built from it would differ
    // from fRoot.
    ASSERT_EQ(listing.Load(fRoot.string() + "/"), B_OK);
    EXPECT_EQ(listing.Path(), fRoot.string());
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"Delta", "link", "zeta", "Alpha.txt",
                                                        "beta.txt", "gamma"}));
    EXPECT_TRUE(listing.EntryAt(1).isDirectory);
    EXPECT_TRUE(listing.EntryAt(1).isSymlink);
    EXPECT_FALSE(listing.EntryAt(3).isDirectory);
    EXPECT_EQ(listing.PathOf(4), (fRoot / "beta.txt").string());
    EXPECT_EQ(listing.ParentPath(), fRoot.parent_path().string());
}

TEST_F(DirectoryListingTest, AFilterHidesTheEntriesItRefuses)
{
    DirectoryListing listing;
    std::vector<std::string> asked;
    listing.SetFilter([&](const std::string& path, const DirectoryListing::Entry& entry) {
        asked.push_back(path);
        return entry.isDirectory || entry.name.find(".txt") != std::string::npos;
    });
    ASSERT_EQ(listing.Load(fRoot.string()), B_OK);
    EXPECT_EQ(Names(listing),
              (std::vector<std::string>{"Delta", "link", "zeta", "Alpha.txt", "beta.txt"}));
    // Three folders and three files are asked about, once each: gamma is offered and refused,
    // while .hidden is dropped before the filter sees it.
    EXPECT_EQ(asked.size(), 6u);
    EXPECT_NE(std::find(asked.begin(), asked.end(), (fRoot / "gamma").string()), asked.end());
}

TEST_F(DirectoryListingTest, AMissingFolderListsNothingAndSaysWhy)
{
    DirectoryListing listing;
    EXPECT_EQ(listing.Load((fRoot / "nowhere").string()), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(listing.CountEntries(), 0);
    // The path is kept although loading failed, so a caller can still name the folder that was
    // missing.
    EXPECT_EQ(listing.Path(), (fRoot / "nowhere").string());
    DirectoryListing root;
    root.Load("/");
    // The root is its own parent, so going up from it stays put.
    EXPECT_EQ(root.ParentPath(), "/");
}

TEST_F(DirectoryListingTest, ClicksWithCtrlAndShiftSelectAsInAFileBrowser)
{
    struct Click {
        int32 index;
        bool ctrl, shift;
    };
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        std::vector<int32> selected;
    };
    // A Shift range starts at the last clicked entry. In "shift range replaces" the Ctrl-click on
    // 5 is that start, so Shift on 2 gives 2 to 5 and drops 0; with Ctrl held as well, the range 4
    // to 5 joins the 0 already selected. Both 99 and -1 stand for a click on no entry.
    const Case cases[] = {
        {"plain clicks replace", {{1, false, false}, {3, false, false}}, {3}},
        {"ctrl adds", {{1, false, false}, {3, true, false}}, {1, 3}},
        {"ctrl toggles off", {{1, false, false}, {3, true, false}, {1, true, false}}, {3}},
        {"shift takes a range", {{4, false, false}, {1, false, true}}, {1, 2, 3, 4}},
        {"shift range replaces",
         {{0, false, false}, {5, true, false}, {2, false, true}},
         {2, 3, 4, 5}},
        {"ctrl shift adds a range",
         {{0, false, false}, {4, true, false}, {5, true, true}},
         {0, 4, 5}},
        {"click on nothing clears", {{2, false, false}, {99, false, false}}, {}},
        {"ctrl on nothing keeps", {{2, false, false}, {-1, true, false}}, {2}},
    };
    for (const Case& c : cases) {
        // A new listing for each case keeps the selection and the range start of one case out of
        // the next.
        DirectoryListing listing;
        ASSERT_EQ(listing.Load(fRoot.string()), B_OK);
        for (const Click& click : c.clicks)
            listing.Click(click.index, click.ctrl, click.shift);
        EXPECT_EQ(listing.Selection(), c.selected) << c.name;
    }
}

TEST_F(DirectoryListingTest, SingleSelectionTreatsModifiersAsPlainClicks)
{
    DirectoryListing listing;
    listing.SetMultipleSelection(false);
    ASSERT_EQ(listing.Load(fRoot.string()), B_OK);
    listing.Click(1, false, false);
    listing.Click(3, true, false);
    listing.Click(5, false, true);
    EXPECT_EQ(listing.Selection(), std::vector<int32>{5});
    listing.SelectAll();
    EXPECT_EQ(listing.CountSelected(), 1);
    listing.SetMultipleSelection(true);
    listing.SelectAll();
    EXPECT_EQ(listing.CountSelected(), listing.CountEntries());
}

TEST_F(DirectoryListingTest, ReloadKeepsTheSelectionByName)
{
    DirectoryListing listing;
    ASSERT_EQ(listing.Load(fRoot.string()), B_OK);
    listing.Click(4, false, false); // beta.txt
    // "aardvark" sorts before Alpha.txt and moves beta.txt from 4 to 5, so a selection kept by
    // index would now point at Alpha.txt.
    std::ofstream(fRoot / "aardvark") << "x";
    ASSERT_EQ(listing.Reload(), B_OK);
    ASSERT_EQ(listing.Selection().size(), 1u);
    EXPECT_EQ(listing.EntryAt(listing.Selection()[0]).name, "beta.txt");
    EXPECT_EQ(listing.Focus(), listing.Selection()[0]);
}
