#pragma once

// Spends in a folder of their own, on a host with no screen: each test
// writes the .spend file and its scripts, loads the spend as the framework
// does, and drives the view with the commands of the menu and keys.

#include "scratch_folder.h"
#include "test_view_host.h"

#include "documents/spend/spend_document.h"
#include "documents/spend/spend_listing_document.h"
#include "documents/spend/spend_readwriter.h"
#include "documents/spend/spend_view.h"
#include "resources/resource_ids.h"
#include "toolkit/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

class spend_fixture : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text)
    {
        const fs::path path = dir / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::string contents(const std::string& name) const
    {
        std::ifstream file(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // A new view named `spend_name` in the folder, made as Load Spend makes
    // it, then filled from the .spend file there. Returns the error text of
    // a failed read, empty on success.
    std::wstring open(const std::string& spend_name = "test.spend")
    {
        const fs::path path = dir / spend_name;
        view = std::static_pointer_cast<spend_view>(
            readwriter.create_view(host, to_wide(path.string()), resource::command::load_spend));
        view->set_rect({0, 0, 900, 600});
        std::ifstream in(path, std::ios::binary);
        std::wstring error;
        readwriter.read_view(in, *view, error);
        return error;
    }
    // Writes the spend's files and opens it.
    void open_spend(const std::string& unlocking, const std::string& locking)
    {
        write("u.script", unlocking);
        write("l.script", locking);
        write("test.spend", "u.script\nl.script");
        const std::wstring error = open();
        ASSERT_EQ(error, L"");
    }
    // What Save writes into the .spend file; the scripts go to disk.
    std::string save(std::wstring* error_out = nullptr)
    {
        std::ostringstream out;
        std::wstring error;
        const bool ok = readwriter.write_view(out, *view, error);
        if (error_out)
            *error_out = error;
        else
            EXPECT_TRUE(ok) << to_narrow(error);
        return out.str();
    }

    void press(int command) { view->command(command, 1); }
    // Continue until the run ends (every breakpoint passed).
    void run_to_end()
    {
        press(resource::command::start_debugging);
        for (int i = 0; i < 100 && view->session().debugging(); ++i)
            press(resource::command::start_debugging);
    }

    spend_document& doc() const { return view->spend(); }
    spend_listing_document& listing() const { return *doc().listing; }
    std::vector<std::string> lines(const sourcecode_block& block) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < block.lines->line_count(); ++row)
            texts.push_back(block.lines->get_line(row).text);
        return texts;
    }
    std::vector<unsigned> marks(const sourcecode_block& block) const
    {
        return {block.marks->lines().begin(), block.marks->lines().end()};
    }

    scratch_folder scratch;
    const fs::path dir = scratch.path();
    test_view_host host;
    spend_readwriter readwriter;
    std::shared_ptr<spend_view> view;
};
