/*
 * Turns typed command lines into calls on a debug session and prints what comes of them. The words
 * that move the run forward pass through one check that a run is under way, and the outcome then
 * goes to one place that prints it, shows where the run stands and, once the run has ended,
 * records the exit status. Stepping back and restarting skip that check, so they also work after a
 * run has ended. An interrupt reaches a running session through a flag shared by the whole file,
 * which the session polls through a callback.
 */
#include "debug_console.h"

#include "command.h"
#include "debug_target.h"
#include "debugger/spend_session.h"
#include "options.h"
#include "workbench/echo_text.h"
#include "workbench/spend_listing.h"
#include "workbench/stack_text.h"

#include <tessel/script_engine.h>
#include <tessel/symbol_table.h>

#include <algorithm>
#include <csignal>

namespace {

// Of the type a signal handler may write. It is set by interrupt(), polled by the session's
// callback and cleared by run_on; it lies outside the class because the handler has no console to
// reach.
volatile std::sig_atomic_t interrupted = 0;

// Lines shown on each side of the current one.
constexpr int context_lines = 2;

constexpr std::string_view help_text =
    "step, s          run the current line (a Tessel statement)\n"
    "stepi, si        run one operation (a Tessel element)\n"
    "back, b          step back: undo the last step, continue or run\n"
    "continue, c      run to the next line with a breakpoint, or to the end\n"
    "run, r           run to the end, past every breakpoint\n"
    "break N          set a breakpoint at line N; without N, list them\n"
    "delete N         remove the breakpoint at line N\n"
    "stack            print the main stack\n"
    "alt              print the alternate stack\n"
    "list, l          print every line\n"
    "restart          start again at the first line on empty stacks\n"
    "help, h          print this text\n"
    "quit, q          leave the debugger (also Ctrl+D)\n"
    "An empty line repeats the last command; Ctrl+C stops a long run.\n";

// Drops blanks and a carriage return at both ends, so a line ending in CR LF reads like any other.
// Once a first character is found, a last one exists too: for "  c " both are at index 2, and the
// length is 2 - 2 + 1 = 1. The result views the caller's text and must not outlive it.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

debug_console::debug_console(debug_target& target, std::ostream& out) : target_(target), out_(out)
{
    // Captures nothing, so it does not depend on this console's lifetime; it reads the flag afresh
    // at each call.
    target_.session->set_interruption([] { return interrupted != 0; });
}

void debug_console::interrupt()
{
    interrupted = 1;
}

bool debug_console::begin()
{
    // A start can succeed and still carry a message, so the text is printed in both cases and only
    // `ok` decides whether the console goes on.
    const outcome started = target_.session->start();
    if (!started.ok) {
        out_ << terminal_text(target_.source.name) << ": " << terminal_text(started.message) << '\n';
        return false;
    }
    if (!started.message.empty())
        out_ << terminal_text(started.message) << '\n';
    show_place();
    return true;
}

std::string debug_console::line_label(int line) const
{
    std::string label = "line " + std::to_string(line + 1);
    const auto& spend = target_.source.spend;
    if (!spend)
        return label;
    // The listing is left without lines: both questions asked of it concern positions, which the
    // unlocking count settles.
    const spend_listing numbering{{}, spend->unlocking_count};
    const auto at = static_cast<std::size_t>(line);
    return label + " (" + std::string(spend_block_name(numbering.block_of(at))) + " script line " +
           std::to_string(numbering.line_in_block(at) + 1) + ")";
}

// Prints the lines from `first` up to but not including `last`, both counted from 0 and clamped to
// the document, so callers may pass a window that hangs over either end.
void debug_console::list(int first, int last)
{
    // Stays empty when no run is under way; an empty optional equals no line number, so no arrow
    // is printed.
    const std::optional<int> current = target_.session->debugging() ? target_.session->current_line() : std::nullopt;
    // -1 for anything but a spend, a value the loop's line never takes, so no separator appears.
    const auto unlocking = target_.source.spend ? static_cast<int>(target_.source.spend->unlocking_count) : -1;
    for (int line = std::max(first, 0); line < std::min(last, target_.lines->line_count()); ++line) {
        if (line == unlocking)
            out_ << "     -------- locking script\n";
        out_ << (line == current ? "=>" : "  ") << (target_.marks.contains(static_cast<unsigned>(line)) ? '*' : ' ');
        const std::string number = std::to_string(line + 1);
        // Pads the number to four columns: "12" gets two spaces. The size is compared first
        // because the subtraction is unsigned and would wrap for a number of five digits.
        out_ << std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') << number << "  "
             << terminal_text(target_.lines->line_text(line)) << '\n';
    }
}

void debug_console::show_place()
{
    const debug_session& session = *target_.session;
    // Past the last line, a spend's redeem script runs next, as the step
    // that got there said.
    if (const std::optional<int> line = session.current_line();
        line && session.debugging() && *line < target_.lines->line_count()) {
        out_ << terminal_text(target_.source.name) << ": " << line_label(*line) << '\n';
        list(*line - context_lines, *line + context_lines + 1);
    }
    show_stacks();
}

void debug_console::show_main()
{
    print_stack(out_, "stack", target_.engine->main_stack, true);
}

void debug_console::show_alt()
{
    // Tessel variables live in the alternate stack's slots, counted from
    // its bottom.
    const auto& alt = target_.engine->alt_stack;
    out_ << "altstack:";
    for (std::size_t slot = 0; slot < alt.size(); ++slot) {
        out_ << ' ';
        // Script targets have no symbol table, and a slot past the named ones prints its value
        // alone.
        if (target_.symbols != nullptr && slot < target_.symbols->names.size())
            out_ << target_.symbols->names[slot] << '=';
        out_ << readable_stack_element(alt[slot], true);
    }
    out_ << '\n';
}

void debug_console::show_stacks()
{
    show_main();
    show_alt();
}

// Every forward command ends here, whether the run paused, failed or finished. The messages come
// first and the place after them, so the stacks stand below the reason for the stop.
void debug_console::finish(const debug_outcome& outcome)
{
    if (!outcome.information.empty())
        out_ << terminal_text(outcome.information) << '\n';
    if (target_.spend != nullptr)
        for (const std::string& check : target_.spend->take_signature_checks())
            out_ << terminal_text(check, 1000) << '\n';
    if (!outcome.ok) {
        const std::string place = outcome.failed_line ? line_label(*outcome.failed_line) : std::string("the run");
        out_ << place << " failed: " << terminal_text(outcome.error) << '\n';
    }
    // An OP_IF still open fails the run, as tessel run fails it.
    if (outcome.open_conditional)
        out_ << "Invalid OP_IF construction: an OP_IF is still open after the last line\n";
    show_place();
    // A run that only paused leaves the exit status as the last ended run set it.
    if (!outcome.ended)
        return;
    const bool ran = outcome.ok && !outcome.open_conditional;
    if (ran)
        out_ << "The run reached the end.\n";
    // A spend's verdict, once there is one, decides the status in place of `ran`; without one, a
    // failure or an open conditional makes it a failure.
    if (target_.spend != nullptr && target_.spend->verdict()) {
        out_ << target_.spend->verdict()->text << '\n';
        status_ = target_.spend->verdict()->succeeded ? exit_ok : exit_failed;
    } else {
        status_ = ran ? exit_ok : exit_failed;
    }
}

// A template so that each command can be passed as a lambda. Its body is in this file only, so its
// callers have to be here too.
template <class Command>
void debug_console::while_debugging(Command command)
{
    if (!target_.session->debugging()) {
        out_ << "Not running; 'restart' starts a new run"
             << (target_.session->can_step_back() ? ", 'back' returns into the last one.\n" : ".\n");
        return;
    }
    finish(command(*target_.session));
}

void debug_console::run_on(run_until until)
{
    // Ctrl+C at the prompt sets the flag as well, since the handler does not tell the two
    // situations apart. Without this reset, an old interrupt would stop the next run at once.
    interrupted = 0;
    while_debugging([this, until](debug_session& session) {
        const debug_outcome outcome = session.continue_run(until);
        // An interrupt that arrives as the run ends has stopped nothing, so it is mentioned only
        // while the session is still debugging. The message is printed before finish() shows the
        // place.
        if (interrupted && session.debugging())
            out_ << "Interrupted.\n";
        return outcome;
    });
}

void debug_console::set_breakpoint(std::string_view argument, bool add)
{
    if (argument.empty() && add) {
        out_ << "Breakpoints:";
        for (int line = 0; line < target_.lines->line_count(); ++line)
            if (target_.marks.contains(static_cast<unsigned>(line)))
                out_ << ' ' << line + 1;
        out_ << '\n';
        return;
    }
    if (argument.empty()) {
        out_ << "'delete' needs the line number of a breakpoint, as in 'delete 3'.\n";
        return;
    }
    const std::optional<std::uint64_t> number =
        parse_decimal(argument, static_cast<std::uint64_t>(target_.lines->line_count()));
    // Zero is refused here because the subtraction below is unsigned and would wrap to a huge
    // line.
    if (!number || *number == 0) {
        out_ << "'" << terminal_text(argument) << "' is not a line number from 1 to " << target_.lines->line_count()
             << '\n';
        return;
    }
    const auto line = static_cast<unsigned>(*number - 1);
    if (add) {
        // The session was built on this same set of marks, so a change made here needs no further
        // call to reach it.
        target_.marks.add(line);
        out_ << "Breakpoint at " << line_label(static_cast<int>(line)) << ".\n";
    } else if (target_.marks.contains(line)) {
        target_.marks.remove(line);
        out_ << "Removed the breakpoint at " << line_label(static_cast<int>(line)) << ".\n";
    } else {
        out_ << "No breakpoint at line " << *number << ".\n";
    }
}

void debug_console::help()
{
    out_ << help_text;
}

bool debug_console::execute(std::string_view line)
{
    std::string_view text = trimmed(line);
    // Any line that isn't blank is remembered, even an unknown command. `last_` keeps its own
    // copy, as `line` belongs to the caller; before the first command it is empty, and a blank
    // line then does nothing.
    if (text.empty())
        text = last_;
    else
        last_ = text;
    const std::size_t space = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, space);
    // "break  12" splits into "break" and "12". A line without a blank is handled apart because
    // substr throws when it starts at npos.
    const std::string_view argument = space == std::string_view::npos ? std::string_view() : trimmed(text.substr(space));

    if (word.empty())
        return true;
    if (word == "quit" || word == "q")
        return false;
    if (word == "step" || word == "s")
        while_debugging([](debug_session& session) { return session.step(); });
    else if (word == "stepi" || word == "si")
        while_debugging([](debug_session& session) { return session.step_element(); });
    else if (word == "continue" || word == "c")
        run_on(run_until::next_breakpoint);
    else if (word == "run" || word == "r")
        run_on(run_until::end);
    else if (word == "back" || word == "b") {
        // Does not go through while_debugging, because a run that has ended may still be stepped
        // back into.
        if (!target_.session->can_step_back()) {
            out_ << "Nothing to step back to.\n";
        } else {
            target_.session->step_back();
            if (const std::string place = target_.session->place_in_line(); !place.empty())
                out_ << place << '\n';
            show_place();
        }
    } else if (word == "break")
        set_breakpoint(argument, true);
    else if (word == "delete")
        set_breakpoint(argument, false);
    else if (word == "stack")
        show_main();
    else if (word == "alt")
        show_alt();
    else if (word == "list" || word == "l")
        list(0, target_.lines->line_count());
    else if (word == "restart") {
        target_.session->stop();
        // The result is dropped on purpose of staying at the prompt: a start that fails has
        // printed its reason, and the user can still type commands.
        begin();
    } else if (word == "help" || word == "h")
        help();
    else
        out_ << "Unknown command '" << terminal_text(word) << "'; 'help' lists the commands.\n";
    return true;
}
