// What is installed beside the program for its users: the manual page
// describes every command, and bash completion offers what the tool
// accepts.
#include "shell_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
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

    // What `tessel COMMAND --help` says: its synopses, each option as it
    // is written, and each exit status with its meaning, all on one line.
    struct help_page {
        std::vector<std::string> synopses;
        std::vector<std::string> options;
        std::vector<std::string> statuses;
    };
    help_page help_of(const std::string& name)
    {
        help_page page;
        std::istringstream help(examples_.run("tessel " + name + " --help").output);
        bool in_statuses = false;
        for (std::string line; std::getline(help, line);) {
            const std::string lead = "tessel " + name;
            if (line.starts_with("usage: " + lead) || line.starts_with("       " + lead))
                page.synopses.push_back(line.substr(7 + lead.size()));
            else if (line.starts_with("              ") && !page.synopses.empty() && page.options.empty())
                page.synopses.back() += " " + line.substr(line.find_first_not_of(' '));
            else if (line == "exit status:")
                in_statuses = true;
            else if (in_statuses && line.starts_with("  ") && line[2] != ' ')
                page.statuses.push_back(line.substr(2));
            else if (in_statuses && line.starts_with("     "))
                page.statuses.back() += " " + line.substr(5);
            else if (line.starts_with("  -"))
                page.options.push_back(line.substr(2, line.find("  ", 2) - 2));
        }
        return page;
    }
    std::string manual_page() const
    {
        std::ifstream page(TESSEL_MAN_PAGE);
        return {(std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>()};
    }
    // The text of `name`'s section of the manual page, as a reader sees it:
    // roff's escapes of the hyphen and the backslash undone.
    std::string manual_section(const std::string& name) const
    {
        const std::string page = manual_page();
        const std::size_t start = page.find(".SS \"" + name + "\"");
        if (start == std::string::npos)
            return {};
        std::string section = page.substr(start, page.find(".SS ", start + 1) - start);
        section = std::regex_replace(section, std::regex(R"(\\-)"), "-");
        return std::regex_replace(section, std::regex(R"(\\e)"), "\\");
    }

    const examples_copy examples_;
};

// The option a help line shows, as completion offers it: "--flags F" is
// "--flags", "--allow-env=NAME,..." is "--allow-env=".
std::string option_name(const std::string& usage)
{
    const std::size_t equals = usage.find('=');
    if (equals != std::string::npos && usage.find(' ') == std::string::npos && usage.substr(equals) != "=sighash")
        return usage.substr(0, equals + 1);
    return usage.substr(0, usage.find(' '));
}

}  // namespace

TEST_F(installed_aids, the_manual_page_has_a_section_for_every_command)
{
    std::ifstream page(TESSEL_MAN_PAGE);
    const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    const std::vector<std::string> names = commands();
    ASSERT_GE(names.size(), 9u);
    for (const std::string& name : names)
        EXPECT_TRUE(text.find(".SS \"" + name + "\"") != std::string::npos ||
                    text.find(".SS \"" + name + " ") != std::string::npos)
            << name;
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

// The manual page and the completion are written from the tables --help
// prints: every synopsis, option and exit status of a command's help is in
// its section of the page, and completion offers exactly its options.
TEST_F(installed_aids, the_manual_page_and_completion_agree_with_help)
{
    for (const std::string& name : commands()) {
        const help_page help = help_of(name);
        const std::string section = manual_section(name);
        ASSERT_FALSE(section.empty()) << name;
        for (const std::string& synopsis : help.synopses)
            EXPECT_NE(section.find("\\fBtessel " + name + "\\fR" + synopsis), std::string::npos) << name << synopsis;
        std::set<std::string> names;
        for (const std::string& option : help.options) {
            EXPECT_NE(section.find(".B " + option + "\n"), std::string::npos) << name << ' ' << option;
            names.insert(option_name(option));
        }
        std::string offered;  // in the order bash lists them
        for (const std::string& option : names)
            offered += option + ' ';
        for (const std::string& status : help.statuses)
            EXPECT_NE(section.find(".B " + status.substr(0, 1) + "\n" + status.substr(3) + "\n"), std::string::npos)
                << name << ' ' << status;
        // Every command documents 0, 1 and 2, but those that cannot fail.
        const bool cannot_fail = name == "flags" || name == "keygen" || name == "key";
        EXPECT_EQ(help.statuses.size(), 3u - cannot_fail) << name;
        EXPECT_EQ(completed("tessel " + name + " -"), offered + "--help\n") << name;
    }
    // Named as they are run, not as they were documented once: verify's
    // second trace and run's steps are in the synopsis or the options.
    EXPECT_NE(manual_section("verify").find("[--trace | --trace=sighash]"), std::string::npos);
    EXPECT_NE(manual_section("run").find(".B --step op|line"), std::string::npos);
    EXPECT_NE(manual_page().find("count from 0"), std::string::npos) << "saved breakpoint numbers";

    std::string names;
    std::istringstream flags(examples_.run("tessel flags").output);
    std::string line;
    std::getline(flags, line);  // the heading
    while (std::getline(flags, line) && !line.empty())
        names += line.substr(0, line.find(' ')) + ' ';
    EXPECT_EQ(completed("tessel run --flags \"\""), names + "default\n");
}

// Every default set the help, the manual page and the guides name is one
// that tessel flags prints: the engine's, or the one inputs are verified
// under.
TEST_F(installed_aids, documented_default_flags_are_those_tessel_flags_prints)
{
    const std::string flags = examples_.run("tessel flags").output;
    std::smatch printed;
    ASSERT_TRUE(std::regex_search(flags, printed, std::regex("\ndefault: ([0-9a-f]+) [^\n]*\nverify default: ([0-9a-f]+) ")))
        << flags;
    const std::set<std::string> defaults = {printed[1], printed[2]};

    std::vector<std::pair<std::string, std::string>> texts = {{"man page", manual_page()}};
    for (const std::string& name : commands())
        texts.emplace_back(name + " --help", examples_.run("tessel " + name + " --help").output);
    for (const std::string document : {"README.md", "docs/tessel-tool.md", "docs/script-notation.md"}) {
        std::ifstream file(std::string(TESSEL_SOURCE_DIR) + "/" + document);
        texts.emplace_back(document, std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    }
    const std::regex named_default(R"(default[^.\n]{0,40}?\b([0-9a-f]*[a-f][0-9a-f]*)\b)");
    std::set<std::string> named;
    for (const auto& [where, text] : texts)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), named_default); it != std::sregex_iterator(); ++it) {
            const std::string value = (*it)[1];
            if (value.size() < 4)
                continue;  // a word such as "a" or "be"
            EXPECT_TRUE(defaults.contains(value)) << where << " names the default " << value;
            named.insert(value);
        }
    EXPECT_EQ(named, defaults);
}
