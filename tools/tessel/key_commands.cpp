#include "base/secret_buffer.h"
#include "bitcoin/private_key.h"
#include "command.h"
#include "key_input.h"
#include "options.h"

#include <tessel/hex.h>

namespace {

// What a key shows: its WIF, its public key and the HASH160 that pays to
// it, then, on the error stream, what anyone who sees it can do.
void show_key(const command_context& context, const private_key& key)
{
    const std::vector<unsigned char> pubkey = key.public_key();
    std::string wif = key.wif();
    context.out << "WIF: " << wif << '\n'
                << "public key: " << encode_hex(pubkey) << '\n'
                << "HASH160: " << encode_hex(hash160(pubkey)) << '\n';
    wipe_text(wif);
    context.out.flush();
    context.err << "Whoever sees this key can spend what it locks: keep it secret.\n";
}

// The commands that handle keys take no operand; one given may well be a
// key, so it is never repeated.
bool refuse_operands(const command_context& context, std::string_view command, const parsed_options& parsed)
{
    if (parsed.operands.empty())
        return false;
    context.err << "tessel " << command << ": takes no argument but its options (an argument is not repeated "
                << "here, in case it is a key); try 'tessel " << command << " --help'\n";
    return true;
}

}  // namespace

int keygen_command(const command_context& context)
{
    parsed_options parsed;
    if (const auto failed = parse_options(context.args, command_named("keygen").options, parsed)) {
        context.err << "tessel keygen: " << *failed << "; try 'tessel keygen --help'\n";
        return exit_usage;
    }
    if (refuse_operands(context, "keygen", parsed))
        return exit_usage;
    show_key(context, private_key::generate(!parsed.has("--uncompressed"), parsed.has("--testnet")));
    return exit_ok;
}

int key_command(const command_context& context)
{
    if (const auto refused = key_on_command_line("key", context.args)) {
        context.err << *refused << '\n';
        return exit_usage;
    }
    parsed_options parsed;
    if (const auto failed = parse_options(context.args, command_named("key").options, parsed)) {
        context.err << "tessel key: " << *failed << "; try 'tessel key --help'\n";
        return exit_usage;
    }
    if (refuse_operands(context, "key", parsed))
        return exit_usage;
    if (!parsed.has("--key-file")) {
        context.err << "tessel key: give the key with --key-file FILE, or --key-file - for standard input\n";
        return exit_usage;
    }
    const std::optional<private_key> key = read_key(context, "key", parsed.options.at("--key-file"));
    if (!key)
        return exit_usage;
    show_key(context, *key);
    return exit_ok;
}
