#include "base/secret_buffer.h"

#include <cstring>

void wipe_memory(void* data, std::size_t size)
{
    explicit_bzero(data, size);
}

bool secret_buffer::assign(std::string_view text)
{
    wipe();
    return append(text);
}

bool secret_buffer::append(std::string_view text)
{
    const std::size_t room = capacity - size_;
    const std::size_t taken = text.size() < room ? text.size() : room;
    std::memcpy(bytes_.data() + size_, text.data(), taken);
    size_ += taken;
    return taken == text.size();
}

void secret_buffer::wipe()
{
    wipe_memory(bytes_.data(), bytes_.size());
    size_ = 0;
}

std::string_view secret_buffer::trimmed() const
{
    std::string_view text = view();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}
