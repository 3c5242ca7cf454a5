/*
 * Checks SHA-256, SHA-1 and RIPEMD-160 against published digests and against libcrypto, once for
 * each transform a hash can run on. Each hash_path row pairs a digest function with its reference,
 * its vectors and a callback that installs a transform. The transform in use is state shared by
 * the whole process, so the fixture saves it on construction, installs the row's own in SetUp and
 * puts the saved one back in TearDown. The reset tests at the end take no parameter and run on
 * whichever transform is then active.
 */
#include "crypto/cpu_features.h"
#include "crypto/sha1.h"
#include "crypto/sha1_impl.h"
#include "crypto/sha256_impl.h"

#include <tessel/hex.h>
#include <tessel/ripemd160.h>
#include <tessel/sha256.h>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::string hex(const unsigned char* bytes, std::size_t size)
{
    return encode_hex(bytes, size);
}

// Digest of the concatenation of `pieces`, each given to its own write call.
template <class Hash>
std::string digest_of(const std::vector<std::string_view>& pieces)
{
    Hash hash;
    for (std::string_view piece : pieces)
        hash.write(reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
    unsigned char out[Hash::output_size];
    hash.finalize(out);
    return hex(out, sizeof out);
}

std::string libcrypto_digest(const EVP_MD* md, std::string_view message)
{
    // The buffer has room for the largest digest libcrypto produces; EVP_Digest returns 1 on
    // success and sets size to the bytes really written, and only those are turned into hex.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EXPECT_EQ(EVP_Digest(message.data(), message.size(), out, &size, md, nullptr), 1);
    return hex(out, size);
}

std::string repeated(std::string_view piece, int times)
{
    std::string text;
    while (times-- > 0)
        text += piece;
    return text;
}

using vector_table = std::vector<std::pair<std::string, std::string>>;

// These 56 bytes need two blocks: the 0x80 marker and the 8-byte length bring them to 65, one more
// than a block holds. The tables below copy this string and million_a while they are initialised,
// so both must stay defined above them.
const std::string two_block_message = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// A million bytes are exactly 15625 blocks of 64, so the padding takes a block of its own.
const std::string million_a(1'000'000, 'a');

// FIPS 180-4 examples, plus the empty message.
const vector_table sha256_vectors = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {two_block_message, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {million_a, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

const vector_table sha1_vectors = {
    {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {two_block_message, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {million_a, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
};

// The examples published with RIPEMD-160.
const vector_table ripemd160_vectors = {
    {"", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
    {"a", "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe"},
    {"abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
    {"message digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
    {"abcdefghijklmnopqrstuvwxyz", "f71c27109c692c1b56bbdceb5b9d2865b3708dbc"},
    {two_block_message, "12a053384a9c0c88e405a06c27dcf49ada62eb2b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "b0e20b6e3116640286ed3a87a5713079b21f5189"},
    {repeated("1234567890", 8), "9b752e45573d4b39f4dbd3323cab82bf63326bfb"},
    {million_a, "52783243c1697bdbe16d37f97f68f08325dc1528"},
};

// One hash function with one of its transforms.
struct hash_path {
    // Becomes the last part of the test name, so it must be unique and hold only letters, digits
    // and underscores.
    std::string name;
    std::string (*digest)(const std::vector<std::string_view>& pieces);
    const EVP_MD* (*reference)();
    const vector_table* vectors;
    bool available;
    std::function<void()> select;  // empty when the hash has a single path
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter; it has
// to stay in the namespace of hash_path.
void PrintTo(const hash_path& path, std::ostream* out)
{
    *out << path.name;
}

// Rows of one hash share the digest function, reference and vectors and differ in the transform
// that select installs, so a failure in just one of them points at that transform.
std::vector<hash_path> all_paths()
{
    const bool shani = cpu_has_sha_extensions();
    return {
        {"sha256_portable", digest_of<sha256>, EVP_sha256, &sha256_vectors, true,
         [] { sha256_impl::active_transform() = sha256_impl::transform_portable; }},
        {"sha256_shani", digest_of<sha256>, EVP_sha256, &sha256_vectors, shani,
         [] { sha256_impl::active_transform() = sha256_impl::transform_shani; }},
        {"sha1_portable", digest_of<sha1>, EVP_sha1, &sha1_vectors, true,
         [] { sha1_impl::active_transform() = sha1_impl::transform_portable; }},
        {"sha1_shani", digest_of<sha1>, EVP_sha1, &sha1_vectors, shani,
         [] { sha1_impl::active_transform() = sha1_impl::transform_shani; }},
        {"ripemd160", digest_of<ripemd160>, EVP_ripemd160, &ripemd160_vectors, true, {}},
    };
}

class hash_test : public testing::TestWithParam<hash_path> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so a transform the CPU cannot execute is never installed,
        // and the test body does not run.
        if (!GetParam().available)
            GTEST_SKIP() << "the CPU has no SHA extensions";
        if (GetParam().select)
            GetParam().select();
    }
    void TearDown() override
    {
        // Runs after a skipped SetUp too. Both hashes are restored whichever one the row changed,
        // which is harmless because the other still has its saved value.
        sha256_impl::active_transform() = saved_sha256_;
        sha1_impl::active_transform() = saved_sha1_;
    }

    std::string digest(const std::vector<std::string_view>& pieces) const
    {
        return GetParam().digest(pieces);
    }

private:
    // Initialised while the fixture is constructed, before SetUp installs anything, so these hold
    // what was active before the test.
    sha256_impl::transform_fn saved_sha256_ = sha256_impl::active_transform();
    sha1_impl::transform_fn saved_sha1_ = sha1_impl::active_transform();
};

// A message whose bytes all differ within a block, so a misplaced byte shows.
std::string patterned(std::size_t size)
{
    std::string message(size, '\0');
    // 131 is odd, so i * 131 takes 256 different values modulo 256 before it repeats. Adding the
    // size makes neighbouring lengths start differently: size 3 gives 3, 134, 9.
    for (std::size_t i = 0; i < size; ++i)
        message[i] = static_cast<char>(i * 131 + size);
    return message;
}

TEST_P(hash_test, published_vectors)
{
    for (const auto& [message, expected] : *GetParam().vectors)
        EXPECT_EQ(digest({message}), expected) << "message of " << message.size() << " bytes";
}

// Every length up to several blocks crosses each padding case: the length
// fitting in the last block (up to 55 bytes in it), spilling into a new one
// (56..63), and a message ending exactly on a block.
TEST_P(hash_test, matches_libcrypto_at_every_length)
{
    for (std::size_t size = 0; size <= 260; ++size) {
        const std::string message = patterned(size);
        EXPECT_EQ(digest({message}), libcrypto_digest(GetParam().reference(), message))
            << "message of " << size << " bytes";
    }
}

TEST_P(hash_test, split_writes_give_the_whole_digest)
{
    const std::string message = patterned(200);
    const std::string_view all = message;
    const std::string whole = digest({all});
    // The first and last cuts, 0 and 200, also pass an empty piece to write.
    for (std::size_t cut = 0; cut <= all.size(); ++cut)
        EXPECT_EQ(digest({all.substr(0, cut), all.substr(cut)}), whole) << "cut at " << cut;
    // 70 bytes are more than a block, so one write can finish a partly filled block, take a whole
    // one and leave a rest: at cut 60 that is 4 + 64 + 2.
    for (std::size_t cut = 0; cut + 70 <= all.size(); ++cut)
        EXPECT_EQ(digest({all.substr(0, cut), all.substr(cut, 70), all.substr(cut + 70)}), whole)
            << "70-byte middle piece at " << cut;

    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < all.size(); ++i)
        bytes.push_back(all.substr(i, 1));
    EXPECT_EQ(digest(bytes), whole);
}

INSTANTIATE_TEST_SUITE_P(paths, hash_test, testing::ValuesIn(all_paths()),
                         [](const auto& path) { return path.param.name; });

template <class Hash>
void expect_reset_starts_over()
{
    // sizeof counts the terminating zero as well, which does no harm since both runs hash the same
    // 22 bytes.
    const unsigned char message[] = "reused after finalize";
    unsigned char first[Hash::output_size], second[Hash::output_size];
    Hash hash;
    hash.write(message, sizeof message).finalize(first);
    hash.reset().write(message, sizeof message).finalize(second);
    EXPECT_EQ(hex(first, sizeof first), hex(second, sizeof second));
}

TEST(hash_reset, starts_over_after_finalize)
{
    expect_reset_starts_over<sha256>();
    expect_reset_starts_over<sha1>();
    expect_reset_starts_over<ripemd160>();
}

}  // namespace
