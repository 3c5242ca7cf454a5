#include "command.h"
#include "language_server.h"
#include "message_framing.h"
#include "options.h"

#include <univalue.h>

int lsp_command(const command_context& context)
{
    parsed_options parsed;
    if (const auto problem = parse_options(context.args, command_named("lsp").options, parsed)) {
        context.err << "tessel lsp: " << *problem << '\n';
        return exit_usage;
    }
    if (const auto problem = operand_count_problem("lsp", parsed.operands, 0, "no operands")) {
        context.err << *problem << '\n';
        return exit_usage;
    }
    language_server server([&out = context.out](const UniValue& message) { write_message(out, message.write()); });
    while (const std::optional<framed_message> message = read_message(context.in)) {
        if (!message->ok)
            server.refuse(message->message);
        else if (!server.handle(message->body))
            return server.exit_status();
    }
    // The client went away without asking the server to exit.
    return exit_failed;
}
