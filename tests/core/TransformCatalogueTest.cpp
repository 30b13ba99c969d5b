/*
 * Checks the catalogue of transforms, a table of entries keyed by the codes 301 to 331, through
 * its lookups by code, label and name and its menu order. Entries are compared by address, so each
 * lookup has to return the catalogue's own object and not an equal one. One code, 330, has an
 * entry but no menu place, labels or titles, and several tests turn on that exception. The tests
 * share no state and can run in any order.
 */
#include "core/TransformCatalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

TEST(TransformCatalogue, OneEntryPerCodeInCodeOrder)
{
    const auto entries = TransformCatalogue::Entries();
    // Has to stop the test on failure, because the loop below indexes up to entries[30], for code
    // 331.
    ASSERT_EQ(entries.size(), 31u);
    for (long code = 301; code <= 331; code++) {
        const TransformEntry* entry = TransformCatalogue::Find(code);
        ASSERT_NE(entry, nullptr) << code;
        EXPECT_EQ(entry->code, code);
        // Position is code minus 301, so 301 sits at index 0 and 331 at index 30; an entry
        // inserted out of order breaks this.
        EXPECT_EQ(entry, entries[code - 301]);
    }
    // 300 and 332 are the nearest codes on either side of the range.
    for (long code : {0L, 300L, 332L, -301L, 100001L})
        EXPECT_EQ(TransformCatalogue::Find(code), nullptr) << code;
}

TEST(TransformCatalogue, MenusOfferEveryCodeButTheHiddenOne)
{
    // Menu order is not code order: 329 follows 306, 313 comes before 312, and 331 follows 316.
    // The list has 30 codes, the 31 entries less 330.
    const int32 expected[] = {301, 302, 303, 304, 305, 306, 329, 307, 308, 309,
                              310, 311, 323, 324, 325, 313, 312, 314, 315, 316,
                              331, 317, 318, 319, 320, 321, 322, 326, 327, 328};
    const auto order = TransformCatalogue::MenuOrder();
    // Equal sizes keep the loop from reading past the end of expected.
    ASSERT_EQ(order.size(), std::size(expected));
    for (size_t i = 0; i < order.size(); i++)
        EXPECT_EQ(order[i], expected[i]) << i;

    // Every offered code has both labels and both titles; the one left out has none.
    for (int32 code : order) {
        const TransformEntry* entry = TransformCatalogue::Find(code);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry->domainLabel, nullptr) << code;
        EXPECT_NE(entry->imageLabel, nullptr) << code;
        EXPECT_NE(entry->domainTitle, nullptr) << code;
        EXPECT_NE(entry->imageTitle, nullptr) << code;
    }
    // The hidden entry can still be found by its code, so code that takes an entry from Find must
    // allow for null labels and titles.
    const TransformEntry* hidden = TransformCatalogue::Find(330);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->domainLabel, nullptr);
    EXPECT_EQ(hidden->imageLabel, nullptr);
    EXPECT_EQ(hidden->domainTitle, nullptr);
    EXPECT_EQ(hidden->imageTitle, nullptr);
}

TEST(TransformCatalogue, TextsKeepTheirOwnSpelling)
{
    struct Case {
        long code;
        const char* domainLabel;
        const char* imageLabel;
        const char* domainTitle;
        const char* imageTitle;
    };
    // The rows whose columns differ in blanks or notation, and a few ordinary ones.
    const Case cases[] = {
        {301, "z --> z^2", "w --> w^2", "1: W = Z^2", ": W-->W^2"},
        {305, "z --> sqrt(z^2+c)", "w --> sqrt(w^2+c)", "1: W = sqrt(Z*Z+c)", ": W-->sqrt(W*W+c)"},
        {306, "z --> sqrt((z-a)(z-b))", "w --> sqrt((w-a)(w-b))", "1: W = sqrt((Z-A)(Z-B))",
         ": W-->sqrt((W-A)(W-B))"},
        {313, "z --> z*", "w --> w*", "1: W = Z*", ": W-->W*"},
        {314, "z --> c/z*", "w --> c/w*", "1: W = c/Z*", ": W-->c/W*"},
        {317, "z --> z*exp(2pi*i*a/b)", "w --> w*exp(2pi*i*a/b)", "1: W = Z*exp(2pi*i*a/b)",
         ": W-->W*exp(2pi*i*a/b)"},
        {318, "z --> (az+b)/(cz+d)", "w --> (aw+b)/(cw+d)", "1: W = (aZ+b)/(cZ+d)",
         ": W-->(aW+b)/(cW+d)"},
        {319, "z --> -(dz-b)/(cz-a)", "w --> -(dw-b)/(cw-a)", "1: W = -(dZ-b)/(cZ-a)",
         ": W-->-(dW-b)/(cW-a)"},
        {323, "z --> arc sin(z)", "w --> arc sin(w)", "1: W = arc sin(Z)", ": W-->arc sin(W)"},
        {328, "z --> arc tanh(z)", "w --> arc tanh(w)", "1: W = arc tanh(Z)", ": W-->arc tanh(W)"},
        {329, "z --> z+sqrt(z^2-1)", "w --> w+sqrt(w^2-1)", "1: W = Z + sqrt(Z^2-1)",
         ": W --> W + sqrt(W^2-1)"},
        {331, "z --> z + c/z", "w --> w+c/w", "1: W = Z+c/Z", ": W-->W+c/W"},
    };
    for (const Case& c : cases) {
        const TransformEntry* entry = TransformCatalogue::Find(c.code);
        ASSERT_NE(entry, nullptr);
        // Compares characters, not pointers, so a single blank more or less fails, as between
        // "W-->W^2" and "W --> W + sqrt(W^2-1)".
        EXPECT_STREQ(entry->domainLabel, c.domainLabel) << c.code;
        EXPECT_STREQ(entry->imageLabel, c.imageLabel) << c.code;
        EXPECT_STREQ(entry->domainTitle, c.domainTitle) << c.code;
        EXPECT_STREQ(entry->imageTitle, c.imageTitle) << c.code;
    }
}

TEST(TransformCatalogue, ImageTitlesFollowTheIterationNumber)
{
    char title[64];
    // The image title starts with its colon, so the number is printed straight before it: 2 and ":
    // W-->sqrt(W)" give "2: W-->sqrt(W)". Domain titles carry a fixed 1 instead.
    std::snprintf(title, sizeof title, "%ld%s", 2L, TransformCatalogue::Find(303)->imageTitle);
    EXPECT_STREQ(title, "2: W-->sqrt(W)");
    std::snprintf(title, sizeof title, "%ld%s", 12L, TransformCatalogue::Find(329)->imageTitle);
    EXPECT_STREQ(title, "12: W --> W + sqrt(W^2-1)");
}

TEST(TransformCatalogue, LookupByEitherLabelOrName)
{
    std::set<std::string> labels;
    std::set<std::string> names;
    for (const TransformEntry* entryPointer : TransformCatalogue::Entries()) {
        const TransformEntry& entry = *entryPointer;
        ASSERT_NE(entry.name, nullptr);
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(TransformCatalogue::FindByName(entry.name), &entry);
        // The name has been checked by now, so the hidden entry is covered that far. Building a
        // std::string from its null label would be undefined behaviour.
        if (entry.domainLabel == nullptr)
            continue;
        // Labels are unique across both menus, so a label names one map.
        EXPECT_TRUE(labels.insert(entry.domainLabel).second) << entry.domainLabel;
        EXPECT_TRUE(labels.insert(entry.imageLabel).second) << entry.imageLabel;
        EXPECT_EQ(TransformCatalogue::FindByLabel(entry.domainLabel), &entry);
        EXPECT_EQ(TransformCatalogue::FindByLabel(entry.imageLabel), &entry);
    }
    // Two labels for each of the 30 offered codes, which also proves that just one entry was
    // skipped.
    EXPECT_EQ(labels.size(), 60u);
    // Matching is exact: missing blanks, capital letters or a title in place of a label find
    // nothing.
    for (const char* unknown : {"", "z --> z^4", "z-->z^2", "Z --> Z^2", "1: W = Z^2"})
        EXPECT_EQ(TransformCatalogue::FindByLabel(unknown), nullptr) << unknown;
    // Null must not match the hidden entry, whose own labels are null.
    EXPECT_EQ(TransformCatalogue::FindByLabel(nullptr), nullptr);
    EXPECT_EQ(TransformCatalogue::FindByName("no-such-map"), nullptr);
    EXPECT_EQ(TransformCatalogue::FindByName(nullptr), nullptr);
}

TEST(TransformCatalogue, ConstantsUsed)
{
    struct Case {
        long code;
        uint32 constants;
    };
    const Case cases[] = {
        {301, 0},
        {305, kUsesC},
        {306, kUsesA | kUsesB},
        {312, kUsesC},
        {314, kUsesC},
        {315, kUsesC},
        {316, kUsesC},
        {317, kUsesA | kUsesB},
        {318, kUsesA | kUsesB | kUsesC | kUsesD},
        {319, kUsesA | kUsesB | kUsesC | kUsesD},
        {331, kUsesC},
        {308, 0},
        {330, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransformCatalogue::Find(c.code)->constants, c.constants) << c.code;
    // The table above names ten codes with constants, so a total of ten shows that no unlisted
    // entry uses one.
    int users = 0;
    for (const TransformEntry* entry : TransformCatalogue::Entries())
        users += entry->constants != 0;
    EXPECT_EQ(users, 10);
}
