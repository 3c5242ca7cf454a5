/*
 * Creates the folder on construction and deletes it on destruction.
 */
#include "scratch_folder.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

scratch_folder::scratch_folder()
{
    // mkdtemp overwrites the Xs in place, so this must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder from " + pattern);
    path_ = pattern;
}

scratch_folder::~scratch_folder()
{
    // Takes up removal errors, which would otherwise throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
