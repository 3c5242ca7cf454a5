/*
 * Passes line queries straight to the editor's document, keeping no copy of it.
 */
#include "documents/debugger/document_lines.h"

#include "editor/multi_line_document.h"

int document_lines::line_count() const
{
    return doc_.line_count();
}

std::string document_lines::line_text(int line) const
{
    return doc_.get_line(line).text;
}
