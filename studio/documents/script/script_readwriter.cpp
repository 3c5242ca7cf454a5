/*
 * Creates script views and moves their text to and from streams. Reading and writing first go from
 * the view back to its document, then leave the format to read_block and write_block.
 */
#include "documents/script/script_readwriter.h"

#include "documents/script/script_document.h"
#include "documents/script/script_view.h"

namespace {

// The script document behind a view this readwriter made.
std::shared_ptr<script_document> document_of(view& v)
{
    // Either cast can fail: the view may be of another class, or a script_view may show another
    // kind of debugger document. Both give null.
    auto* sv = dynamic_cast<script_view*>(&v);
    return sv == nullptr ? nullptr : std::dynamic_pointer_cast<script_document>(sv->debug_document());
}

}  // namespace

const std::vector<file_type>& script_readwriter::file_filters() const
{
    static const std::vector<file_type> filters = type_file_filters(L"Script Files", L"script");
    return filters;
}

std::shared_ptr<view> script_readwriter::create_view(view_host& host, const std::wstring& path, int)
{
    auto doc = script_document::create();
    doc->lines->add_line({});
    // The view edits the same lines that read_view fills and write_view saves.
    auto v = std::make_shared<script_view>(host, path, doc, doc->lines);
    v->loaded();
    return v;
}

bool script_readwriter::read_view(std::istream& in, view& v, std::wstring& error)
{
    const std::shared_ptr<script_document> doc = document_of(v);
    if (!doc) {
        error = L"The view does not show a script document.";
        return false;
    }
    if (!read_block(in, *doc, error))
        return false;
    // Reached only after a successful read.
    v.loaded();
    return true;
}

bool script_readwriter::write_view(std::ostream& out, view& v, std::wstring& error)
{
    const std::shared_ptr<script_document> doc = document_of(v);
    if (!doc) {
        error = L"The view does not show a script document.";
        return false;
    }
    return write_block(out, *doc, error);
}
