#pragma once

#include <streambuf>

// An output stream buffer over a file descriptor that remembers why its
// first write failed (a full disk, a closed descriptor), so that the
// program can say so and fail instead of exiting as if all was written.
// Output after a failure is dropped.
class fd_output_buffer : public std::streambuf {
public:
    explicit fd_output_buffer(int fd);
    ~fd_output_buffer() override;
    fd_output_buffer(const fd_output_buffer&) = delete;
    fd_output_buffer& operator=(const fd_output_buffer&) = delete;

    // The errno of the first failed write; 0 when none failed.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool write_out();

    int fd_;
    int error_ = 0;
    char buffer_[1 << 14];
};
