#include "command.h"
#include "debug_adapter.h"
#include "environment_options.h"
#include "message_framing.h"
#include "options.h"

#include <univalue.h>

#include <condition_variable>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The messages a reader thread takes from the client, for the adapter to
// carry out in order. The reader looks into each for a pause request, so
// that a continue under way hears it at once.
class message_queue {
public:
    // Nothing marks the end of the client's stream.
    void push(std::optional<framed_message> message)
    {
        {
            const std::lock_guard lock(mutex_);
            ended_ = !message;
            messages_.push_back(std::move(message));
        }
        ready_.notify_all();
    }
    // The next message; nothing once the client's stream ended.
    std::optional<framed_message> pop()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !messages_.empty(); });
        std::optional<framed_message> message = std::move(messages_.front());
        messages_.pop_front();
        return message;
    }

    // Waits a moment for the end of the client's stream; false when it has
    // not come.
    bool wait_for_end()
    {
        std::unique_lock lock(mutex_);
        return ready_.wait_for(lock, std::chrono::milliseconds(200), [this] { return ended_; });
    }

private:
    bool ended_ = false;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::optional<framed_message>> messages_;
};

bool is_pause_request(const std::string& body)
{
    UniValue request;
    return request.read(body) && request.isObject() && find_value(request, "command").isStr() &&
           find_value(request, "command").get_str() == "pause";
}

}  // namespace

int dap_command(const command_context& context)
{
    std::vector<std::string> args = context.args;
    environment_consent consent;
    if (const auto problem = take_environment_consent(args, consent)) {
        context.err << "tessel dap: " << *problem << '\n';
        return exit_usage;
    }
    parsed_options parsed;
    if (const auto problem = parse_options(args, command_named("dap").options, parsed)) {
        context.err << "tessel dap: " << *problem << '\n';
        return exit_usage;
    }
    if (const auto problem = operand_count_problem("dap", parsed.operands, 0, "no operands")) {
        context.err << *problem << '\n';
        return exit_usage;
    }

    // The reader may outlive this function (a client that keeps its end of
    // the stream open after disconnecting): it shares what it uses.
    const auto adapter = std::make_shared<debug_adapter>(
        [&out = context.out](const UniValue& message) { write_message(out, message.write()); }, consent);
    const auto queue = std::make_shared<message_queue>();
    std::thread reader([adapter, queue, &in = context.in] {
        while (true) {
            std::optional<framed_message> message = read_message(in);
            if (message && message->ok && is_pause_request(message->body))
                adapter->request_pause();
            const bool end = !message;
            queue->push(std::move(message));
            if (end)
                return;
        }
    });
    while (std::optional<framed_message> message = queue->pop()) {
        if (!message->ok) {
            adapter->refuse(message->message);
            continue;
        }
        if (!adapter->handle(message->body))
            break;
    }
    const int status = adapter->exit_status();
    if (queue->wait_for_end())
        reader.join();
    else
        reader.detach();
    return status;
}
