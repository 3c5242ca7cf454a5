/*
 * Gives framework tests a document whose behaviour they can set and whose calls they can inspect.
 * The readwriter creates text_view objects and moves their text from and to streams; the view
 * returns preset results and logs what the framework asks of it.
 */
#pragma once

// A small document type for framework tests: a view holding plain text,
// and a readwriter whose reading and writing fail on request.

#include "shell/view.h"
#include "shell/view_readwriter.h"
#include "toolkit/device_context.h"

#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class text_view : public view {
public:
    text_view(view_host& host, std::wstring name, std::wstring type, int command)
        : view(host, std::move(name), std::move(type)), command_id(command)
    {
    }

    // An edit, as a concrete view records it.
    void edit(const std::string& more)
    {
        text += more;
        set_may_have_changes(true);
    }

    void deactivate() override { calls.push_back("deactivate"); }
    void loaded() override { calls.push_back("loaded"); }
    void opened() override { calls.push_back("opened"); }
    void created() override { calls.push_back("created"); }
    // Hands back whatever the test stored in update_result, so a test can choose the outcome
    // before the framework asks; validate works the same way.
    outcome update_data() override { return update_result; }
    validation validate() override { return validation_result; }
    bool command(int id, int) override
    {
        commands.push_back(id);
        return true;
    }
    bool context_menu(int x, int y) override
    {
        context_menus.push_back({x, y});
        return true;
    }
    bool paint(device_context& dc) override
    {
        dc.fill_rect(rectangle(), brush{fill});
        return true;
    }

    int command_id;
    std::string text;
    colour fill = rgb(0, 128, 0);
    outcome update_result;
    validation validation_result;
    // Names in the order the calls arrived, so tests can check sequence as well as occurrence.
    std::vector<std::string> calls;
    std::vector<int> commands;
    std::vector<point> context_menus;
};

// Reading fails on text that starts with "BAD"; writing fails on text that
// holds "FAIL" after writing half of it.
class text_readwriter : public view_readwriter {
public:
    explicit text_readwriter(std::wstring type = L"note", std::wstring description = L"Note Files",
                             menu_commands commands = {})
        : type_(std::move(type)), filters_(type_file_filters(description, type_)), commands_(std::move(commands))
    {
    }

    const std::vector<file_type>& file_filters() const override { return filters_; }
    std::wstring type_name() const override { return type_; }
    menu_commands commands() const override { return commands_; }
    std::shared_ptr<view> create_view(view_host& host, const std::wstring& path, int command_id) override
    {
        return std::make_shared<text_view>(host, path, type_, command_id);
    }
    bool read_view(std::istream& in, view& v, std::wstring& error) override
    {
        std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Checked before the view is touched: on failure its text stays as it was and loaded() is
        // not called.
        if (content.starts_with("BAD")) {
            error = L"bad content";
            return false;
        }
        // The cast is unchecked, so the view must be a text_view, as create_view makes.
        auto& target = static_cast<text_view&>(v);
        target.text = std::move(content);
        target.loaded();
        return true;
    }
    bool write_view(std::ostream& out, view& v, std::wstring& error) override
    {
        const std::string& text = static_cast<text_view&>(v).text;
        // Half rounds down: of five characters two go out here and three below. On failure the
        // first half has already reached the stream, as with a write that breaks off.
        out << text.substr(0, text.size() / 2);
        if (text.find("FAIL") != std::string::npos) {
            error = L"disk on fire";
            return false;
        }
        out << text.substr(text.size() / 2);
        return true;
    }

private:
    // Must stay declared before filters_, whose initialiser reads type_ because the constructor's
    // parameter has been moved from by then.
    std::wstring type_;
    std::vector<file_type> filters_;
    menu_commands commands_;
};
