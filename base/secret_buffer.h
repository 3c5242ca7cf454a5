#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

// Memory for a secret (a private key, the text it was typed or read as)
// that never grows, so no copy is left behind in memory it gave back, and
// that is wiped when it goes. Neither copied nor moved.
class secret_buffer {
public:
    // Large enough for any form of one key, with room to tell a file that
    // holds more.
    static constexpr std::size_t capacity = 256;

    secret_buffer() = default;
    secret_buffer(const secret_buffer&) = delete;
    secret_buffer& operator=(const secret_buffer&) = delete;
    ~secret_buffer() { wipe(); }

    // False, keeping nothing, when `text` does not fit.
    bool assign(std::string_view text);
    // Appends what fits; false when some did not.
    bool append(std::string_view text);
    void wipe();

    std::string_view view() const { return {bytes_.data(), size_}; }
    std::size_t size() const { return size_; }
    // The text without the white space around it (a file's line feed).
    std::string_view trimmed() const;

    unsigned char* data() { return reinterpret_cast<unsigned char*>(bytes_.data()); }

private:
    std::array<char, capacity> bytes_{};
    std::size_t size_ = 0;
};

// Overwrites `size` bytes at `data` in a way the compiler may not leave out.
void wipe_memory(void* data, std::size_t size);

// Wipes `text`, which held a secret, and empties it.
inline void wipe_text(std::string& text)
{
    wipe_memory(text.data(), text.size());
    text.clear();
}

// Reads the secret held in the regular file at `path` into `secret`, which
// holds nothing on failure. False with why (never a byte of the file) for a
// file that cannot be opened, anything but a regular file (a FIFO, which
// would block, a folder, a device), and a file larger than a secret_buffer.
bool read_secret_file(const std::string& path, secret_buffer& secret, std::string& error);

// The same for an open stream (standard input), read to its end.
bool read_secret_stream(std::istream& in, secret_buffer& secret, std::string& error);
