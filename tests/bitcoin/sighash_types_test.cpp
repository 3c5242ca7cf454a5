/*
 * Checks the lookup tables for signature hash types and script errors. Hash type names are rebuilt
 * from their bits and compared over the whole byte range, and the list offered for signing must
 * agree with those names in a fixed order. Error codes are spot-checked for wording and then
 * walked up to err_count to show that no two share a message.
 */
#include "bitcoin/script_error_text.h"
#include "bitcoin/sighash_types.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <string>

TEST(sighash_types, names_are_built_from_base_and_modifiers)
{
    const char* bases[] = {"ALL", "NONE", "SINGLE"};
    int named = 0;
    for (unsigned value = 0; value < 256; ++value) {
        // Clears the two modifier bits, 0x40 and 0x80: 0xc3 gives 3, or SINGLE. The bit 0x20 stays
        // in, so 0x21 gives base 33 and has no name.
        const unsigned base = value & 0x3f;
        const char* name = sighash_name(value);
        if (base < 1 || base > 3) {
            EXPECT_EQ(name, nullptr) << value;
            continue;
        }
        std::string expected = bases[base - 1];
        if (value & SIGHASH_FORKID)
            expected += "|FORKID";
        if (value & SIGHASH_ANYONECANPAY)
            expected += "|ANYONECANPAY";
        ASSERT_NE(name, nullptr) << value;
        EXPECT_EQ(name, expected);
        ++named;
    }
    // Three bases times four combinations of the two modifiers.
    EXPECT_EQ(named, 12);
}

TEST(sighash_types, signing_choices_offer_the_six_types_then_their_forkid_variants)
{
    const auto choices = signing_choices();
    ASSERT_EQ(choices.size(), 12u);
    // The order is part of what is checked, since choices are compared by position.
    const unsigned values[] = {0x01, 0x02, 0x03, 0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0xc1, 0xc2, 0xc3};
    for (std::size_t i = 0; i < choices.size(); ++i) {
        EXPECT_EQ(choices[i].value, values[i]);
        EXPECT_STREQ(choices[i].name, sighash_name(values[i]));
    }
    EXPECT_STREQ(choices[3].description, "Signature applies to one inputs and all outputs");
}

TEST(script_error_text, codes_map_to_the_studio_messages)
{
    EXPECT_STREQ(script_error_text(err_ok), "No error");
    EXPECT_STREQ(script_error_text(err_bad_if_structure), "Invalid OP_IF construction");
    EXPECT_STREQ(script_error_text(err_forkid_required), "Signature must use SIGHASH_FORKID");
    EXPECT_STREQ(script_error_text(err_upgradable_nop), "NOPx reserved for soft-fork upgrades");
    // Codes outside the known range must still return text and not a null pointer.
    EXPECT_STREQ(script_error_text(static_cast<ScriptError_t>(42)), "unknown error");
    EXPECT_STREQ(script_error_text(static_cast<ScriptError_t>(0xffffffff)), "unknown error");
    // Every code has a message of its own.
    std::set<std::string> seen;
    for (std::uint32_t code = 0; code < err_count; ++code) {
        const std::string text = script_error_text(static_cast<ScriptError_t>(code));
        EXPECT_FALSE(text.empty()) << code;
        // insert reports false for a text already seen, which catches two codes sharing a message.
        EXPECT_TRUE(seen.insert(text).second) << code << " repeats " << text;
    }
}
