/*
 * Gathers characters in a fixed array and passes them to write when the array fills, on a flush
 * and on destruction, all through one routine.
 */
#include "fd_output.h"

#include <cerrno>

#include <unistd.h>

fd_output_buffer::fd_output_buffer(int fd) : fd_(fd)
{
    setp(buffer_, buffer_ + sizeof buffer_);
}

fd_output_buffer::~fd_output_buffer()
{
    write_out();
}

bool fd_output_buffer::write_out()
{
    const char* next = pbase();
    while (error_ == 0 && next < pptr()) {
        const ssize_t n = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing and reports no error counts as EIO; otherwise the loop would
        // try the same bytes for ever.
        if (n <= 0)
            error_ = n < 0 ? errno : EIO;
        else
            next += n;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
}

fd_output_buffer::int_type fd_output_buffer::overflow(int_type c)
{
    if (!write_out())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int fd_output_buffer::sync()
{
    return write_out() ? 0 : -1;
}
