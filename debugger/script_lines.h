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

// Lines held in memory: a file's, read once.
class listed_lines : public script_lines {
public:
    explicit listed_lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    int line_count() const override { return static_cast<int>(lines_.size()); }
    std::string line_text(int line) const override { return lines_[static_cast<std::size_t>(line)]; }

private:
    std::vector<std::string> lines_;
};
