#include "workbench/document_problems.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A problem as "LINE:FIRST-LAST level: message", lines from 0.
std::vector<std::string> shown(const std::vector<document_problem>& problems)
{
    std::vector<std::string> lines;
    for (const document_problem& p : problems)
        lines.push_back(std::to_string(p.line) + ":" + std::to_string(p.first) + "-" + std::to_string(p.last) +
                        (p.severity == document_problem::level::error ? " error: " : " warning: ") + p.message);
    return lines;
}

}  // namespace

TEST(document_problems, each_kind_of_document_is_checked_as_the_tool_reads_it)
{
    const struct {
        std::string path, text;
        std::vector<std::string> expected;
    } cases[] = {
        {"a.script", "1 2 OP_ADD\nOP_DUP 3\n", {}},
        // The failing word's exact bytes; a comment is not parsed.
        {"a.script", "1 2\n  1 FOO 2 # BAR\nOP_DUP", {"1:4-7 error: Error parsing script:   1 FOO 2 "}},
        // The OP_IF that is left open, not the one closed later.
        {"a.script", "OP_1 OP_IF\n  OP_0 OP_IF OP_ENDIF\n",
         {"0:0-10 warning: Invalid OP_IF construction: this OP_IF is still open after the last line"}},
        // A line reading Breakpoints cut script text off.
        {"a.script", "1\nBreakpoints\n0\nOP_ADD\n",
         {"3:0-6 warning: not a breakpoint number; a line reading 'Breakpoints' ended the script"}},
        {"a.tsl", "n = 1;\nm = zz + 1;\n", {"1:0-11 error: Compile error. Uninitialised variable: 'zz'"}},
        {"a.tsl", "n = ;\n", {"0:0-5 error: Parsing error. Unexpected token: type=_std, value=';'"}},
        // Empty documents, as an editor opens a new file.
        {"a.script", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(document_problems(c.path, c.text)), c.expected) << c.text;
    }
}

TEST(document_problems, a_spend_names_its_missing_files_on_their_lines)
{
    const scratch_folder scratch;
    std::ofstream(scratch / "lock.script") << "OP_1\n";
    const std::string spend = (scratch / "x.spend").string();
    EXPECT_EQ(shown(document_problems(spend, "unlock.script\nlock.script\n")),
              std::vector<std::string>{"0:0-13 error: 'unlock.script' does not exist"});
    EXPECT_EQ(shown(document_problems(spend, ".\nlock.script\n")),
              std::vector<std::string>{"0:0-1 error: '.' is not a regular file"});
    EXPECT_EQ(shown(document_problems(spend, "lock.script\nlock.script\ninput=0\ntransaction=gone.txn\n")),
              std::vector<std::string>{"3:0-20 error: Unable to open the transaction 'gone.txn'"});
    EXPECT_EQ(shown(document_problems(spend, "only one line")).size(), 1u);
}

// A problem in an empty document lies on its first line, which the text
// does not have: an empty range there, never a read past the lines.
TEST(document_problems, an_empty_document_is_checked_without_reading_past_its_lines)
{
    for (const char* path : {"a.script", "a.tsl", "a.spend"})
        for (const auto& p : document_problems(path, "")) {
            EXPECT_EQ(p.line, 0u) << path;
            EXPECT_EQ(p.first, p.last) << path;
        }
    EXPECT_FALSE(document_problems("a.spend", "").empty()) << "a spend names its scripts";
}
