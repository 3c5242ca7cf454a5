/*
 * Moves raw bytes, little-endian integers and variable-length counts in and out of byte buffers.
 * Reads go through read_with, which checks the length first, so one that is too long throws with
 * nothing consumed by it.
 */
#include "bitcoin/data_stream.h"

#include <cstring>

void CDataStream::read(unsigned char* out, std::size_t size)
{
    read_with(size, [out](const unsigned char* data, std::size_t n) {
        // An empty buffer may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (n != 0)
            std::memcpy(out, data, n);
    });
}

// Runs after `take`, because clearing the buffer ends the use of the pointer that was handed out.
void CDataStream::consume(std::size_t size)
{
    pos_ += size;
    if (pos_ == bytes_.size()) {
        bytes_.clear();
        pos_ = 0;
    }
}

namespace {

void write_le(std::vector<unsigned char>& out, std::uint64_t value, unsigned width)
{
    for (unsigned i = 0; i < width; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// `width` is at most 8, the size of the buffer. Bytes 34 12 give 0x1234, as the last byte is
// shifted in first.
std::uint64_t read_le(CDataStream& stream, unsigned width)
{
    unsigned char bytes[8];
    stream.read(bytes, width);
    std::uint64_t value = 0;
    for (unsigned i = width; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

void WriteCompactSize(std::vector<unsigned char>& out, std::uint64_t n)
{
    if (n < 253) {
        out.push_back(static_cast<unsigned char>(n));
    } else if (n <= 0xffff) {
        out.push_back(0xfd);
        write_le(out, n, 2);
    } else if (n <= 0xffffffff) {
        out.push_back(0xfe);
        write_le(out, n, 4);
    } else {
        out.push_back(0xff);
        write_le(out, n, 8);
    }
}

std::uint64_t ReadCompactSize(CDataStream& stream)
{
    const std::uint64_t first = read_le(stream, 1);
    std::uint64_t n = first;
    // The least value that needs the marker's width: fd fc 00 reads as 252, below 253, and is
    // refused.
    std::uint64_t smallest = 0;
    if (first == 0xfd) {
        n = read_le(stream, 2);
        smallest = 253;
    } else if (first == 0xfe) {
        n = read_le(stream, 4);
        smallest = 0x10000;
    } else if (first == 0xff) {
        n = read_le(stream, 8);
        smallest = 0x100000000;
    }
    if (n < smallest)
        throw stream_failure("non-canonical ReadCompactSize()");
    if (n > max_compact_size)
        throw stream_failure("ReadCompactSize(): size too large");
    return n;
}

unsigned compact_size_length(std::uint64_t n)
{
    return n < 253 ? 1 : n <= 0xffff ? 3 : n <= 0xffffffff ? 5 : 9;
}
