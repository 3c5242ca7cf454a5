#pragma once

#include "documents/debugger/debugger_document.h"
#include "documents/script/sourcecode_block.h"

#include <tessel/tessel_compiler.h>

#include <memory>
#include <optional>
#include <string>

class Tessel_compiler;

// What the Compile command ended with, for the view to show.
struct compile_outcome {
    bool ok = false;
    std::wstring message;
    // The 0-based line a compile error names.
    std::optional<int> error_line;
};

// A .tsl document: the Tessel source lines with their breakpoints (Tessel
// colouring, any printable character), the engine its view debugs on, and
// the Tessel_compiler that compiles them for a run. The compiler's symbol
// table names the alternate-stack slots in the stack window.
class Tessel_document : public debugger_document, public sourcecode_block {
public:
    Tessel_document();

    // A document with no lines, a fresh engine and a compiler with no engine
    // attached; source-level debugging attaches it.
    static std::shared_ptr<Tessel_document> create();

    std::vector<std::string> reading_warnings(const std::string& name) const override;

    Tessel_compiler& compiler() const { return *compiler_; }
    // The lines as one source text.
    std::string source() const;

    // Compiles the lines in memory and, only on success, replaces the
    // listing file beside `path` (the document's file) whole. The message
    // is the one to show: "Compilation successful. Please load '...'", or
    // "Compilation failed.\n" with the compiler's text, or the write error.
    compile_outcome compile_to_listing(const std::string& path) const;

private:
    // Made by the engine library and released there, through its virtual
    // destructor.
    std::unique_ptr<Tessel_compiler> compiler_;
};
