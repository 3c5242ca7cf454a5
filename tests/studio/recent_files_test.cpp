/*
 * Checks a list of at most eight distinct paths, newest first. Each case builds a list from stored
 * paths, applies add and remove steps in order, and compares the result. Cases without steps show
 * what the constructor alone does to the stored paths.
 */
#include "shell/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using paths = std::vector<std::wstring>;

// "a".."j" stand for paths; "+a" adds one, "-a" removes it.
recent_files after(const paths& stored, const std::vector<std::wstring>& steps)
{
    recent_files list(stored);
    for (const std::wstring& step : steps) {
        // The first character picks the action and the rest is the path. Anything but a plus
        // removes, and an empty step would make substr throw, so each step needs its sign.
        if (step[0] == L'+')
            list.add(step.substr(1));
        else
            list.remove(step.substr(1));
    }
    return list;
}

}  // namespace

// A repeat is moved, not inserted, so adding a to a full list that ends in a drops nothing. For
// stored entries a, b, a, c, b the later equals are skipped, which leaves a, b, c.
TEST(recent_files, keeps_the_newest_eight_once_each)
{
    const struct {
        const char* what;
        paths stored;
        std::vector<std::wstring> steps;
        paths expected;
    } cases[] = {
        {"newest first", {}, {L"+a", L"+b", L"+c"}, {L"c", L"b", L"a"}},
        {"a repeat moves to the front", {L"a", L"b", L"c"}, {L"+c"}, {L"c", L"a", L"b"}},
        {"the first entry added again", {L"a", L"b"}, {L"+a"}, {L"a", L"b"}},
        {"the ninth pushes out the oldest",
         {L"h", L"g", L"f", L"e", L"d", L"c", L"b", L"a"},
         {L"+i"},
         {L"i", L"h", L"g", L"f", L"e", L"d", L"c", L"b"}},
        {"a repeat in a full list pushes nothing out",
         {L"h", L"g", L"f", L"e", L"d", L"c", L"b", L"a"},
         {L"+a"},
         {L"a", L"h", L"g", L"f", L"e", L"d", L"c", L"b"}},
        {"a missing file removed", {L"a", L"b", L"c"}, {L"-b"}, {L"a", L"c"}},
        {"removing an unlisted path", {L"a"}, {L"-z"}, {L"a"}},
        {"stored: the first of equal entries wins", {L"a", L"b", L"a", L"c", L"b"}, {}, {L"a", L"b", L"c"}},
        {"stored: empty paths dropped", {L"", L"a", L""}, {}, {L"a"}},
        {"stored: beyond the limit dropped",
         {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j"},
         {},
         {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h"}},
        {"paths compare exactly", {}, {L"+/x/A.script", L"+/x/a.script"}, {L"/x/a.script", L"/x/A.script"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(after(c.stored, c.steps).paths(), c.expected) << c.what;
}
