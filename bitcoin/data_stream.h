#pragma once

#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>
#include <utility>
#include <vector>

// Transactions are written and read with these; neither changes the format.
inline constexpr int serialize_type_network = 1;
inline constexpr int protocol_version = 70015;

// The failure of a stream read: "CDataStream::read(): end of data",
// "non-canonical ReadCompactSize()" or "ReadCompactSize(): size too large".
// what() is exactly that text.
class stream_failure : public std::ios_base::failure {
public:
    explicit stream_failure(std::string message)
        : std::ios_base::failure(message), message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A byte buffer read from a position. Reading the last byte empties the
// stream (buffer cleared, position 0).
class CDataStream {
public:
    CDataStream(int type, int version) : type_(type), version_(version) {}
    CDataStream(std::vector<unsigned char> bytes, int type, int version)
        : bytes_(std::move(bytes)), type_(type), version_(version) {}

    int type() const { return type_; }
    int version() const { return version_; }
    bool empty() const { return pos_ == bytes_.size(); }
    // Bytes left to read.
    std::size_t size() const { return bytes_.size() - pos_; }

    // Copies the next `size` bytes to `out`; throws stream_failure when fewer remain.
    void read(unsigned char* out, std::size_t size);

    // Hands the next `size` bytes to take(pointer, size) and then consumes
    // them, so a caller can append them where they belong without a copy in
    // between. Throws stream_failure, before calling `take`, when fewer remain.
    template <class Take>
    void read_with(std::size_t size, Take&& take)
    {
        if (size > bytes_.size() - pos_)
            throw stream_failure("CDataStream::read(): end of data");
        take(bytes_.data() + pos_, size);
        consume(size);
    }

private:
    void consume(std::size_t size);

    std::vector<unsigned char> bytes_;
    std::size_t pos_ = 0;
    int type_;
    int version_;
};

// The variable-length count of the wire form: one byte below 253, else a
// marker byte 0xfd, 0xfe or 0xff and 2, 4 or 8 little-endian bytes.
void WriteCompactSize(std::vector<unsigned char>& out, std::uint64_t n);

// Rejects an encoding longer than needed ("non-canonical ReadCompactSize()")
// and any value above max_compact_size ("ReadCompactSize(): size too large"),
// so no count read from untrusted bytes can promise an absurd allocation.
std::uint64_t ReadCompactSize(CDataStream& stream);

inline constexpr std::uint64_t max_compact_size = 0x02000000;

// The length of WriteCompactSize's encoding of n: 1, 3, 5 or 9.
unsigned compact_size_length(std::uint64_t n);
