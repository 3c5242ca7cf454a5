#pragma once

#include <string>
#include <vector>

// What the information line shows for a stack element under the pointer:
// its bytes in braces, then the element read as a script number when it is
// 4 bytes or shorter, then as text when every byte is printable ASCII:
// {0x68, 0x69} = 26984 = "hi"
std::string element_reading(const std::vector<unsigned char>& element);
