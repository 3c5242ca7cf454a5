#include "transaction_argument.h"

#include "bitcoin/transaction_text.h"
#include "echo_text.h"
#include "input_file.h"

bool read_transaction_argument(const std::string& word, std::istream& in, transaction_argument& argument,
                               std::string& error)
{
    if (!word.empty() && is_hex_text(word)) {
        argument = {"<hex>", word, false};
        return true;
    }
    argument.name = word == standard_input_name ? "<stdin>" : terminal_text(word);
    argument.from_file = true;
    return read_input(word, in, argument.text, error);
}
