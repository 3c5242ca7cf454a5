/*
 * Tests how files are replaced and how input is read. write_file_atomically must replace the whole
 * content, or refuse with a reason and leave everything as it was; the two readers must refuse
 * input beyond the size limit. The tests work in a scratch folder, and several count its entries
 * to find leftover temporary files.
 */
#include "base/file_io.h"
#include "ordinary_user.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class file_io : public ::testing::Test {
protected:
    static std::string contents(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // Only the target itself: no temporary file left beside it.
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    // Must stay before dir_, which is initialised from it in declaration order.
    scratch_folder scratch_;
    const fs::path dir_ = scratch_.path();
};

TEST_F(file_io, creates_and_replaces_keeping_permissions)
{
    const fs::path target = dir_ / "out.script";
    std::string error;
    // The length is given because the text holds a zero byte, where a plain literal would end.
    ASSERT_TRUE(write_file_atomically(target.string(), std::string("a\0b", 3), error)) << error;
    EXPECT_EQ(contents(target), std::string("a\0b", 3));

    // A new file would not get this mode under a usual umask, so finding it again shows that it
    // was carried over.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(write_file_atomically(target.string(), "second"));
    EXPECT_EQ(contents(target), "second");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(file_io, a_new_file_gets_the_usual_permissions_of_the_umask)
{
    // Mask 027 takes writing from the group and everything from others: 0666 becomes 0640. The
    // mask belongs to the whole process, and a failed ASSERT leaves the test at once, so it is put
    // back before the result is checked.
    const mode_t old_mask = ::umask(027);
    const bool written = write_file_atomically((dir_ / "new.script").string(), "x");
    ::umask(old_mask);
    ASSERT_TRUE(written);
    EXPECT_EQ(fs::status(dir_ / "new.script").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(file_io, follows_a_link_and_replaces_the_file_it_names)
{
    const fs::path real = dir_ / "real";
    const fs::path link = dir_ / "link";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    ASSERT_TRUE(write_file_atomically(link.string(), "new"));
    // A rename onto the link's own name would have turned the link into a plain file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(real), "new");
}

// Each failure reports why and leaves what was there untouched.
TEST_F(file_io, refuses_what_it_cannot_replace)
{
    std::string error;
    EXPECT_FALSE(write_file_atomically((dir_ / "missing" / "x").string(), "data", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(dir_ / "missing"));

    const fs::path folder = dir_ / "folder";
    fs::create_directory(folder);
    std::ofstream(folder / "inside") << "kept";
    error.clear();
    EXPECT_FALSE(write_file_atomically(folder.string(), "data", error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_EQ(contents(folder / "inside"), "kept");

    const fs::path pipe = dir_ / "pipe";
    // Opening a pipe only for writing normally waits for a reader, and this test has none.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    error.clear();
    EXPECT_FALSE(write_file_atomically(pipe.string(), "data", error));
    EXPECT_EQ(error, "not a regular file");
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);

    EXPECT_FALSE(write_file_atomically((dir_ / "dangling").string() + "/", "data"));
    // The folder and the pipe, and nothing left by the refused writes.
    EXPECT_EQ(entries(), 2u);
}

// As a shell's ">" would: the rename that replaces a file must not get round
// a mode that forbids writing it, directly or through a link.
TEST_F(file_io, a_file_the_user_may_not_write_is_refused)
{
    const fs::path target = dir_ / "ro.script";
    std::ofstream(target) << "kept";
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(target, dir_ / "link");
    fs::permissions(dir_, fs::perms::all);  // the folder itself is open to all
    for (const fs::path& name : {target, dir_ / "link"}) {
        // The superuser is not bound by file modes, so the write has to be tried as an ordinary
        // user. The lambda gives 0 only for a refusal with the expected message.
        const int refused = as_ordinary_user([&name] {
            std::string error;
            return !write_file_atomically(name.string(), "new", error) && error == "Permission denied" ? 0 : 1;
        });
        EXPECT_EQ(refused, 0) << name;
        EXPECT_EQ(contents(target), "kept");
        EXPECT_EQ(entries(), 2u);
    }
}

// A stream that never ends, counting what it hands out.
class endless_text : public std::streambuf {
public:
    // An empty buffer makes the first read call underflow.
    endless_text() { setg(chunk_, chunk_, chunk_); }
    std::size_t handed_out = 0;

protected:
    int_type underflow() override
    {
        std::fill(std::begin(chunk_), std::end(chunk_), 'x');
        setg(chunk_, chunk_, std::end(chunk_));
        // Counts whole blocks of 65536, however few of their characters are then read.
        handed_out += sizeof chunk_;
        return 'x';
    }

private:
    char chunk_[1 << 16];
};

// An input larger than the limit is refused: a regular file by its size,
// before anything is read; a stream once it passes the limit, holding no
// more than the limit meanwhile.
TEST_F(file_io, inputs_larger_than_the_limit_cost_no_more_than_the_limit)
{
    const fs::path large = dir_ / "large.script";
    std::ofstream(large).close();
    // One byte over the limit is the smallest size that must be refused.
    fs::resize_file(large, max_document_size + 1);  // sparse: takes no room
    std::string text, error;
    EXPECT_FALSE(read_text_file(large.string(), text, error));
    EXPECT_EQ(error, "larger than the limit of 256 MiB");
    // The capacity of an empty string shows that no room was even reserved for the text.
    EXPECT_EQ(text.capacity(), std::string().capacity()) << "nothing was read";

    endless_text source;
    std::istream in(&source);
    error.clear();
    EXPECT_FALSE(read_text_stream(in, text, error));
    EXPECT_EQ(error, "larger than the limit of 256 MiB");
    EXPECT_LE(text.capacity(), max_document_size);
    // The count grows in blocks of 65536, so noticing that the limit is passed may cost one block
    // more.
    EXPECT_LE(source.handed_out, max_document_size + (1 << 16));

    // The same string is used again after the refusals and must hold only the new text.
    std::istringstream small("OP_1\n");
    EXPECT_TRUE(read_text_stream(small, text, error));
    EXPECT_EQ(text, "OP_1\n");
}

}  // namespace
