#pragma once

#include <string>
#include <vector>

// A stack element as the stack window shows it: "{0x01, 0xff}", "{}" when
// empty.
std::string stack_element_text(const std::vector<unsigned char>& element);

// A stack element for a reader: its bytes as above, then in parentheses its
// value as a script number when it is 4 bytes or shorter, and its text in
// double quotes when every byte is printable ASCII: {0x68, 0x69} (26984, "hi").
// Unless `full`, an element longer than 32 bytes shows its first and last 8
// bytes (and its text, its first and last 16 characters) around the count of
// bytes left out.
std::string readable_stack_element(const std::vector<unsigned char>& element, bool full);
