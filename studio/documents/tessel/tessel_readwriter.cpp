/*
 * Creates views of Tessel documents and moves their text between streams and the document behind a
 * view. Reading and writing first look up that document, refuse with an error text if there is
 * none of the right kind, and leave the stream format to the block functions.
 */
#include "documents/tessel/tessel_readwriter.h"

#include "documents/tessel/tessel_document.h"
#include "documents/tessel/tessel_view.h"

namespace {

// The Tessel document behind a view this readwriter made.
std::shared_ptr<Tessel_document> document_of(view& v)
{
    auto* tv = dynamic_cast<Tessel_view*>(&v);
    // Null covers both a view of another class and a Tessel_view with another kind of document, so
    // callers need a single test.
    return tv == nullptr ? nullptr : std::dynamic_pointer_cast<Tessel_document>(tv->debug_document());
}

const std::wstring wrong_view = L"The view does not show a Tessel document.";

}  // namespace

const std::vector<file_type>& Tessel_readwriter::file_filters() const
{
    static const std::vector<file_type> filters = type_file_filters(L"Tessel Files", L"tsl");
    return filters;
}

std::shared_ptr<view> Tessel_readwriter::create_view(view_host& host, const std::wstring& path, int)
{
    auto doc = Tessel_document::create();
    // Added before the view is built, so its constructor and loaded() already find a line.
    doc->lines->add_line({});
    auto v = std::make_shared<Tessel_view>(host, path, doc);
    v->loaded();
    return v;
}

bool Tessel_readwriter::read_view(std::istream& in, view& v, std::wstring& error)
{
    const std::shared_ptr<Tessel_document> doc = document_of(v);
    if (!doc) {
        error = wrong_view;
        return false;
    }
    if (!read_block(in, *doc, error))
        return false;
    // Runs again after create_view did, because the lines are new now; it also rebuilds the opcode
    // rows if they are shown.
    v.loaded();
    return true;
}

bool Tessel_readwriter::write_view(std::ostream& out, view& v, std::wstring& error)
{
    const std::shared_ptr<Tessel_document> doc = document_of(v);
    if (!doc) {
        error = wrong_view;
        return false;
    }
    return write_block(out, *doc, error);
}
