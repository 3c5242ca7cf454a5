// What is installed beside the program for its users: the manual page
// describes every command, and bash completion offers what the tool
// accepts.
#include "shell_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

class installed_aids : public ::testing::Test {
protected:
    std::vector<std::string> commands()
    {
        std::vector<std::string> names;
        std::istringstream help(examples_.run("tessel --help").output);
        for (std::string line; std::getline(help, line);)
            if (line.starts_with("  ") && line.size() > 2 && line[2] != ' ')
                names.push_back(line.substr(2, line.find(' ', 2) - 2));
        return names;
    }

    // What completing the words gives, the last word being the one typed.
    std::string completed(const std::string& words)
    {
        return examples_.run("bash -c 'source \"" + std::string(TESSEL_COMPLETION) +
                                "\"; COMP_WORDS=(" + words + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _tessel; "
                                "echo \"${COMPREPLY[*]}\"'")
            .output;
    }

    const examples_copy examples_;
};

}  // namespace

TEST_F(installed_aids, the_manual_page_has_a_section_for_every_command)
{
    std::ifstream page(TESSEL_MAN_PAGE);
    const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    const std::vector<std::string> names = commands();
    ASSERT_GE(names.size(), 9u);
    for (const std::string& name : names) {
        const std::size_t at = text.find(".SS \"" + name);
        ASSERT_NE(at, std::string::npos) << name;
        const char after = text[at + 5 + name.size()];
        EXPECT_TRUE(after == ' ' || after == '"') << name;
    }
    for (const std::string section : {".SH EXIT STATUS", ".SH FILES", ".SH EXAMPLES"})
        EXPECT_NE(text.find(section), std::string::npos) << section;
}

TEST_F(installed_aids, completion_offers_commands_options_flag_names_and_documents)
{
    std::string every;
    for (const std::string& name : commands())
        every += (every.empty() ? "" : " ") + name;
    EXPECT_EQ(completed("tessel \"\""), every + " --help --version\n");
    EXPECT_EQ(completed("tessel run --f"), "--flags --full\n");
    EXPECT_EQ(completed("tessel verify --flags p2sh,strict_"), "p2sh,strict_encoding\n");
    EXPECT_EQ(completed("tessel run --step o"), "op\n");
    EXPECT_EQ(completed("tessel debug h"), "hashlock.script\n");
    EXPECT_EQ(completed("tessel compile e"), "example.tsl\n");
}
