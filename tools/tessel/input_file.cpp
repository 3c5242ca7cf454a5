#include "input_file.h"

#include "base/file_io.h"

#include <iterator>

bool read_input(const std::string& path, std::istream& in, std::string& text, std::string& error)
{
    if (path != standard_input_name)
        return read_text_file(path, text, error);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "read error";
        return false;
    }
    return true;
}
