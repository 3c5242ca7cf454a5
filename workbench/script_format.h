#pragma once

#include <string>
#include <string_view>

// A line of script text laid out the one way: its indentation kept, its
// words one space apart, a comment one space after them, nothing
// trailing. A line whose compiled bytes that would change (a line that does
// not compile, for one) comes back as it is, so formatting never changes
// what a script does.
std::string format_script_line(std::string_view line);
