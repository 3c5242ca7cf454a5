/*
 * Assembles a document whose debugger stops at its block's own breakpoints, so the two are not set
 * up separately.
 */
#include "documents/script/script_document.h"


std::shared_ptr<script_document> script_document::create()
{
    auto doc = std::make_shared<script_document>();
    doc->engine = new_script_engine();
    doc->breakpoint_set = doc->marks;
    return doc;
}

std::vector<std::string> script_document::reading_warnings(const std::string& name) const
{
    return stray_warnings(name);
}
