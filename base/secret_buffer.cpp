/*
 * Holds a secret in one fixed array and clears the places it passed through. Both readers wipe the
 * buffer first, then carry the input through a 64-byte chunk on the stack into append, whose false
 * return tells them that the input is too long. The chunk is wiped after the loop whether the read
 * worked or not, and a failed read wipes the buffer too.
 */
#include "base/secret_buffer.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void wipe_memory(void* data, std::size_t size)
{
    if (size != 0)  // an empty vector's data() may be null
        explicit_bzero(data, size);
}

bool secret_buffer::assign(std::string_view text)
{
    wipe();
    return append(text);
}

bool secret_buffer::append(std::string_view text)
{
    // size_ stays within capacity, so this cannot wrap. With 250 bytes held, room is 6: a text of
    // 10 bytes has 6 copied and the result is false.
    const std::size_t room = capacity - size_;
    const std::size_t taken = text.size() < room ? text.size() : room;
    std::memcpy(bytes_.data() + size_, text.data(), taken);
    size_ += taken;
    return taken == text.size();
}

void secret_buffer::wipe()
{
    // Clears the whole array rather than the first size_ bytes, since data() lets a caller write
    // beyond them.
    wipe_memory(bytes_.data(), bytes_.size());
    size_ = 0;
}

// The result points into the buffer, so it must not be used once the buffer is wiped, refilled or
// gone.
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

namespace {

const char* too_large = "it holds more than a key";

}  // namespace

bool read_secret_file(const std::string& path, secret_buffer& secret, std::string& error)
{
    secret.wipe();
    // Opened without blocking, so that a FIFO in its place cannot hang the
    // reader; then held to what the descriptor is.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat about {};
    bool ok = ::fstat(fd, &about) == 0;
    if (!ok)
        error = std::strerror(errno);
    else if (S_ISDIR(about.st_mode))
        error = "it is a folder, not a file";
    else if (!S_ISREG(about.st_mode))
        error = "it is not a regular file";
    else if (static_cast<std::size_t>(about.st_size) > secret_buffer::capacity)
        error = too_large;
    ok = ok && error.empty();
    if (ok) {
        char chunk[64];
        // The file may have grown since fstat, so append's limit still matters here. EINTR leaves
        // `ok` set, and the loop condition reads again.
        for (ssize_t got; ok && (got = ::read(fd, chunk, sizeof chunk)) != 0;) {
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                error = std::strerror(errno);
                ok = false;
            } else if (!secret.append({chunk, static_cast<std::size_t>(got)})) {
                error = too_large;
                ok = false;
            }
        }
        wipe_memory(chunk, sizeof chunk);
    }
    ::close(fd);
    if (!ok)
        secret.wipe();
    return ok;
}

bool read_secret_stream(std::istream& in, secret_buffer& secret, std::string& error)
{
    secret.wipe();
    char chunk[64];
    bool ok = true;
    // A short last read sets failbit though it delivered bytes, so the count decides: 100 bytes
    // arrive as 64, then 36, then 0.
    while (ok && in.read(chunk, sizeof chunk).gcount() > 0) {
        if (!secret.append({chunk, static_cast<std::size_t>(in.gcount())})) {
            error = too_large;
            ok = false;
        }
    }
    if (ok && in.bad()) {
        error = "it cannot be read";
        ok = false;
    }
    wipe_memory(chunk, sizeof chunk);
    if (!ok)
        secret.wipe();
    return ok;
}
