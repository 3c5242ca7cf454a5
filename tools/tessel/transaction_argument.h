#pragma once

#include <istream>
#include <string>

// A transaction named by a command-line word: the word itself when it is
// made only of hex digits (a file of such a name needs a folder, as in
// ./cafe), else the file it names, "-" being standard input.
struct transaction_argument {
    std::string name;  // for messages: "<hex>", "<stdin>" or the path as a terminal may show it
    std::string text;    // the hex, or the file's whole text
    std::string folder;  // the file's, which a .txn file's links are relative to
    bool from_file = false;
};

// False with a message when the file cannot be read.
bool read_transaction_argument(const std::string& word, std::istream& in, transaction_argument& argument,
                               std::string& error);
