/*
 * Creates, reads and writes the views of spend files. create_view builds a document named after
 * the path and hands it to a new view; read_view then fills that document from the stream, and
 * write_view sends it back out. Both reach the document through the view they are given and refuse
 * a view of another kind. Script names and the transaction are looked up in the folder of the
 * view's name, so that name must be right before either is called.
 */
#include "documents/spend/spend_readwriter.h"

#include "documents/spend/spend_document.h"
#include "documents/spend/spend_view.h"
#include "resources/resource_ids.h"
#include "toolkit/text.h"
#include "workbench/spend_file.h"

#include <filesystem>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>

namespace {

spend_view* spend_view_of(view& v)
{
    // Gives null for a view of another kind, which both callers turn into an error instead of
    // using it.
    return dynamic_cast<spend_view*>(&v);
}

const std::wstring not_a_spend = L"The view does not show a spend.";

}  // namespace

const std::vector<file_type>& spend_readwriter::file_filters() const
{
    static const std::vector<file_type> filters = type_file_filters(L"Spend Files", L"spend");
    return filters;
}

std::shared_ptr<view> spend_readwriter::create_view(view_host& host, const std::wstring& path, int command_id)
{
    auto doc = spend_document::create();
    const std::string spend_path = to_narrow(path);
    const spend_file names = default_spend_names(spend_path);
    // A spend being opened is read from its own names next; only a new one
    // takes up default files that already exist. When one cannot be read
    // the blocks stay empty, and saving refuses to replace it.
    std::string ignored;
    const std::string folder = document_folder(spend_path);
    doc->name_files(names, folder);
    if (command_id == resource::command::create_spend) {
        const std::filesystem::path beside(folder);
        // Whatever goes wrong here is dropped, so a new spend still opens.
        doc->use_files((beside / names.unlocking).string(), (beside / names.locking).string(), folder, ignored);
    }
    auto v = std::make_shared<spend_view>(host, path, doc);
    v->loaded();
    return v;
}

bool spend_readwriter::read_view(std::istream& in, view& v, std::wstring& error)
{
    spend_view* sv = spend_view_of(v);
    if (sv == nullptr) {
        error = not_a_spend;
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    spend_file names;
    std::string message;
    const std::string folder = document_folder(to_narrow(v.name()));
    // The order matters: parsing fills the names that read_scripts needs. A failed stream stops
    // the chain before a message is set, which is why an empty message gets the general text.
    if (in.bad() || !parse_spend_file(text, names, message) || !sv->spend().read_scripts(names, folder, message)) {
        error = message.empty() ? L"Unable to read from file." : to_wide(message);
        return false;
    }
    // A transaction that cannot be read leaves the spend open without it.
    spend_context context;
    std::string why;
    const bool understood = parse_spend_context(text, context, why);
    // tie is called even when the lines were not understood, with an empty context, so the
    // document is not left with a half-parsed one. Either failure is reported, but reading still
    // succeeds.
    if (!sv->spend().tie(understood ? context : spend_context{}, folder, why) || !understood)
        sv->untied(why);
    v.loaded();
    return true;
}

bool spend_readwriter::write_view(std::ostream& out, view& v, std::wstring& error)
{
    spend_view* sv = spend_view_of(v);
    if (sv == nullptr) {
        error = not_a_spend;
        return false;
    }
    spend_document& doc = sv->spend();
    const spend_file names = doc.names_for(document_folder(to_narrow(v.name())));
    out << format_spend_file(names, doc.context);
    std::string message;
    if (!doc.write_scripts(message)) {
        error = to_wide(message);
        return false;
    }
    // The document takes the new names only once both scripts are written; after a failed save it
    // keeps the ones it had.
    doc.unlocking.file_name = names.unlocking;
    doc.locking.file_name = names.locking;
    return true;
}
