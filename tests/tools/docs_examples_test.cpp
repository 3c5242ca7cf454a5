// Every terminal example in the README and docs/ runs as written: each
// "$ command" line of a fenced block is run by the shell, with the tool on
// the PATH, in a fresh copy of examples/ per document, and what it prints
// (standard output, then standard error) must be the lines that follow it.
// Timings and the date in a listing header vary from run to run and are
// compared as placeholders.

#include "shell_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>


namespace fs = std::filesystem;

namespace {

struct doc_example {
    int line;  // of the command in the document, counted from 1
    std::string command;
    std::string expected;
};

std::vector<doc_example> examples_in(const fs::path& document)
{
    std::vector<doc_example> examples;
    std::ifstream in(document);
    std::string line;
    bool in_block = false;
    bool in_example = false;
    std::size_t indent = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::size_t fence = line.find("```");
        if (fence != std::string::npos && line.find_first_not_of(' ') == fence) {
            in_block = !in_block;
            in_example = false;
            indent = fence;
            continue;
        }
        if (!in_block)
            continue;
        line.erase(0, std::min(indent, line.find_first_not_of(' ')));
        if (line.starts_with("$ ")) {
            examples.push_back({number, line.substr(2), ""});
            in_example = true;
        } else if (in_example) {
            examples.back().expected += line + '\n';
        }
    }
    return examples;
}

std::string normalised(const std::string& output)
{
    static const std::regex usecs(R"([0-9]+\.[0-9]{3} usecs)");
    static const std::regex created(R"(Created @ [^\n]*)");
    return std::regex_replace(std::regex_replace(output, usecs, "N usecs"), created, "Created @ DATE");
}

class documented_examples : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(documented_examples, print_what_the_document_shows)
{
    const fs::path source(TESSEL_SOURCE_DIR);
    const fs::path document = source / GetParam();
    const std::vector<doc_example> examples = examples_in(document);
    ASSERT_FALSE(examples.empty()) << document;

    const examples_copy folder;
    for (const doc_example& e : examples)
        EXPECT_EQ(normalised(folder.run(e.command).output), normalised(e.expected))
            << GetParam() << ':' << e.line << ": $ " << e.command;
}

INSTANTIATE_TEST_SUITE_P(docs, documented_examples,
                         ::testing::Values("README.md", "docs/script-notation.md", "docs/tessel-tool.md",
                                           "docs/tessel-language.md"),
                         [](const auto& document) {
                             std::string name = fs::path(document.param).stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
