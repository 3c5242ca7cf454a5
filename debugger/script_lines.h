#pragma once

#include <string>
#include <vector>

// The numbered lines a debug session runs: a script listing's or a Tessel
// program's. The studio reads them from its editor, the tool from a file.
// Lines count from 0.
class script_lines {
public:
    virtual ~script_lines() = default;

    virtual int line_count() const = 0;
    virtual std::string line_text(int line) const = 0;
};

// Every line's text, in order.
std::vector<std::string> all_lines(const script_lines& lines);
