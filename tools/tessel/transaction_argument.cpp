/*
 * Decides whether a command-line word is the transaction's hex itself or names an input to read,
 * and fills in the argument accordingly.
 */
#include "transaction_argument.h"

#include "input_file.h"
#include "workbench/echo_text.h"
#include "workbench/stored_names.h"
#include "workbench/transaction_text.h"

bool read_transaction_argument(const std::string& word, std::istream& in, transaction_argument& argument,
                               std::string& error)
{
    const std::string trimmed = trim_blank(word);
    // A bare "0x" leaves nothing after the prefix and so counts as a file name.
    if (const std::string_view hex = without_hex_prefix(trimmed); !hex.empty() && is_hex_text(hex)) {
        argument = {"<hex>", word, {}, false};
        return true;
    }
    const bool standard_input = word == standard_input_name;
    // Set before reading, so that a caller can name the input in its message when the read fails.
    argument.name = terminal_text(input_name(word));
    argument.folder = standard_input ? std::string() : document_folder(word);
    argument.from_file = true;
    return read_input(word, in, argument.text, error);
}
