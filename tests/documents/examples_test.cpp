// Every file in examples/ opens in the studio as File > Open opens it.

#include "test_view_host.h"

#include "documents/document_types.h"
#include "resources/resource_ids.h"
#include "shell/blank_view.h"
#include "shell/document_flows.h"
#include "shell/readwriter_registry.h"
#include "shell/view_readwriter.h"
#include "shell/view_registry.h"
#include "toolkit/menu.h"
#include "toolkit/text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class registering_listener : public document_flows::events {
public:
    explicit registering_listener(view_registry& views) : views_(views) {}
    void view_opened(bool is_new, const std::shared_ptr<view>& v) override
    {
        if (is_new)
            views_.add(v);
    }
    void view_created(const std::shared_ptr<view>&) override {}
    void name_changed(view&, const std::wstring&) override {}

private:
    view_registry& views_;
};

// The studio's document types behind File > Open, on a host with no screen.
class examples : public testing::Test {
protected:
    examples()
    {
        for (const auto& type : document_types())
            types.add(type);
    }

    test_view_host host;
    readwriter_registry types;
    view_registry views{std::make_shared<blank_view>(host)};
    registering_listener listener{views};
    document_flows flows{host, types, views, listener};
};

}  // namespace

TEST_F(examples, every_example_opens_in_the_studio)
{
    int opened = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TESSEL_EXAMPLES)) {
        const std::wstring path = to_wide(entry.path().string());
        if (!entry.is_regular_file() || !types.find(type_of_path(path)))
            continue;
        const std::size_t shown = host.script().messages().size();
        flows.load_document(path, 0);
        EXPECT_EQ(host.script().messages().size(), shown)
            << entry.path() << ": " << to_narrow(host.script().messages().back().text);
        EXPECT_TRUE(views.find(path)) << entry.path();
        ++opened;
    }
    EXPECT_GT(opened, 0) << "no examples found in " << TESSEL_EXAMPLES;
}

// Opening one code document after another leaves the Edit menu enabled for
// the one now shown, whatever the one it replaces did on leaving.
TEST_F(examples, the_edit_menu_follows_documents_as_they_open)
{
    for (const char* name : {"sum.script", "hashlock.script", "example.tsl"}) {
        const std::wstring path = to_wide((std::filesystem::path(TESSEL_EXAMPLES) / name).string());
        flows.load_document(path, 0);
        views.activate(path);
        EXPECT_FALSE(host.main_menu().find(resource::command::find)->flags & item_grayed) << name;
    }
}
