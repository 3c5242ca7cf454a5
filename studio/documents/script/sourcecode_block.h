#pragma once

#include "debugger/breakpoints.h"
#include "editor/code_document.h"
#include "documents/script/script_colourer.h"
#include "shell/view_readwriter.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

struct script_file;

// The lines of a block. Inserting or removing a line moves the breakpoints
// below it, so that a breakpoint stays with its line's text.
class block_lines : public code_document {
public:
    // `marks` must outlive the lines.
    block_lines(breakpoint_set& marks, std::shared_ptr<const syntax_colourer> colourer);

    void insert_line(int row, const std::string& text) override;
    bool remove_line(int row) override;
    // A line's mark is its breakpoint.
    bool line_mark(int row) const override;
    void set_line_mark(int row, bool marked) override;

private:
    breakpoint_set& marks_;
};

// One block of script lines and its breakpoints, as one .script file holds
// them: a script document has one, a spend document two.
class sourcecode_block : public document_events {
public:
    // Script colouring unless another is given (a Tessel document's).
    explicit sourcecode_block(std::shared_ptr<const syntax_colourer> colourer = script_colourer());

    // Empty for a script document; a spend names each block's file here.
    std::string file_name;
    // The line after the breakpoints of the file last loaded that named
    // none (script_file::stray_line).
    std::optional<std::size_t> stray_line;
    std::shared_ptr<breakpoint_set> marks;
    std::shared_ptr<block_lines> lines;

    // Reading a file: lines are appended, whatever `index` says.
    void add_line(int index, const std::string& text) override;
    void add_breakpoint(int line) override;
    // Before a file is read into the block.
    void clear();
    // Replaces the lines and breakpoints with those of a .script file. A
    // breakpoint beyond any row the editor can show names no line.
    void load(const script_file& file);
    // The lines and breakpoints as a .script file holds them.
    script_file contents() const;
    // Text after the breakpoints of the file `name` that named none, as
    // stray_breakpoint_warning says it: none, or one warning.
    std::vector<std::string> stray_warnings(const std::string& name) const;
};

// The block's file: its lines, then "Breakpoints" and one line index per
// line (the .script format, which Tessel files share). Reading replaces the
// block's lines and breakpoints; it fails only when the stream does.
bool read_block(std::istream& in, sourcecode_block& block, std::wstring& error);
bool write_block(std::ostream& out, const sourcecode_block& block, std::wstring& error);
