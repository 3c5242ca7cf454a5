/*
 * Holds a Tessel source text with the engine, compiler and breakpoints used to run it, and turns
 * the text into a listing file on request. A usable document comes from create(), since the
 * constructor leaves the compiler pointer empty. Compiling takes the stored lines through source()
 * to the compiler in memory, and the file is written only once that has succeeded.
 */
#include "documents/tessel/tessel_document.h"

#include "base/file_io.h"
#include "documents/debugger/document_lines.h"
#include "documents/tessel/tessel_colourer.h"
#include "toolkit/text.h"
#include "workbench/tessel_compile.h"

#include <tessel/tessel_compiler.h>

Tessel_document::Tessel_document() : sourcecode_block(tessel_colourer()) {}

std::shared_ptr<Tessel_document> Tessel_document::create()
{
    auto doc = std::make_shared<Tessel_document>();
    doc->engine = new_script_engine();
    doc->compiler_.reset(static_cast<Tessel_compiler*>(create_Tessel_compiler()));
    doc->breakpoint_set = doc->marks;
    return doc;
}

std::vector<std::string> Tessel_document::reading_warnings(const std::string& name) const
{
    return stray_warnings(name);
}

std::string Tessel_document::source() const
{
    return tessel_source(all_lines(document_lines(*lines)));
}

compile_outcome Tessel_document::compile_to_listing(const std::string& path) const
{
    std::string listing;
    const outcome result = compile_tessel(compiler(), source(), listing);
    if (!result.ok) {
        compile_outcome failed{false, L"Compilation failed.\n" + to_wide(result.message), std::nullopt};
        if (const auto line = compiler().error_line)
            failed.error_line =
                static_cast<int>(std::min<std::uint64_t>(*line - 1, static_cast<std::uint64_t>(lines->line_count() - 1)));
        return failed;
    }
    const std::string target = listing_path(path);
    std::string error;
    if (!write_file_atomically(target, listing, error))
        return {false, L"Unable to read '" + to_wide(target) + L"'\n" + to_wide(error), std::nullopt};
    return {true, L"Compilation successful. Please load '" + to_wide(target) + L"'", std::nullopt};
}
