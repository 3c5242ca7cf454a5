#pragma once

#include <string>
#include <vector>

// A stack element as the stack window shows it: "{0x01, 0xff}", "{}" when
// empty.
std::string stack_element_text(const std::vector<unsigned char>& element);
