#pragma once

#include "debugger/script_lines.h"

class multi_line_document;

// An editor's text as the lines a debug session runs: read at call time,
// so the session always sees the text as it now stands.
class document_lines : public script_lines {
public:
    // `doc` must outlive this.
    explicit document_lines(const multi_line_document& doc) : doc_(doc) {}

    int line_count() const override;
    std::string line_text(int line) const override;

private:
    const multi_line_document& doc_;
};
