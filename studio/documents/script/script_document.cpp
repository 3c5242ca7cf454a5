#include "documents/script/script_document.h"

#include "debugger/xscript_engine_debugger.h"

std::shared_ptr<script_document> script_document::create()
{
    auto doc = std::make_shared<script_document>();
    doc->engine = new_script_engine();
    auto debugger = std::make_shared<xscript_engine_debugger>();
    debugger->attach(*doc->engine);
    doc->debugger = std::move(debugger);
    doc->breakpoint_set = doc->marks;
    return doc;
}

std::vector<std::string> script_document::reading_warnings(const std::string& name) const
{
    return stray_warnings(name);
}
