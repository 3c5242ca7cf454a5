/*
 * Runs short hex scripts through a script engine and checks what one execute call leaves for the
 * next. Stacks and open conditionals carry over between calls until reset clears them. Results
 * come back as a pair of success and message, and stacks are compared as comma-separated hex with
 * the bottom item first.
 */
#include "test_util.h"

#include <tessel/script_engine.h>
#include <tessel/script_flags.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::shared_ptr<script_engine> new_engine()
{
    return std::shared_ptr<script_engine>(create_script_engine(), [](script_engine* e) { delete e; });
}

}  // namespace

TEST(ScriptEngine, StartsEmptyWithTheDefaultFlags)
{
    const auto engine = new_engine();
    EXPECT_EQ(engine->flags, 0x1408Bu);
    EXPECT_TRUE(engine->main_stack.empty());
    EXPECT_TRUE(engine->alt_stack.empty());
    EXPECT_TRUE(engine->exec_flags.empty());
}

TEST(ScriptEngine, FragmentsContinueFromTheLastState)
{
    const auto engine = new_engine();
    EXPECT_EQ(engine->execute(script_from_hex("51")), std::make_pair(true, std::string()));
    // 52 pushes 2 and 93 adds, so reaching 3 needs the 1 left on the stack by the previous call.
    EXPECT_EQ(engine->execute(script_from_hex("5293")), std::make_pair(true, std::string()));
    EXPECT_EQ(stack_text(engine->main_stack), "03");

    // 51 63 opens an IF on a true value and never closes it. The fragment still succeeds, leaving
    // one entry in exec_flags for later fragments.
    EXPECT_TRUE(engine->execute(script_from_hex("5163")).first);
    EXPECT_EQ(engine->exec_flags.size(), 1u);
    engine->reset();
    EXPECT_TRUE(engine->main_stack.empty());
    EXPECT_TRUE(engine->exec_flags.empty());
    EXPECT_EQ(engine->flags, engine_default_flags);
}

TEST(ScriptEngine, FailureKeepsTheStacksAndGivesTheFixedMessage)
{
    const auto engine = new_engine();
    // 51 6b moves 1 to the alt stack and 52 pushes 2, so the two stacks hold different values when
    // 6a fails.
    engine->execute(script_from_hex("516b52"));
    EXPECT_EQ(engine->execute(script_from_hex("6a")), std::make_pair(false, std::string("Script evaluation failed.")));
    EXPECT_EQ(stack_text(engine->main_stack), "02");
    EXPECT_EQ(stack_text(engine->alt_stack), "01");
}

TEST(ScriptEngine, CopiesAreIndependent)
{
    const auto engine = new_engine();
    engine->execute(script_from_hex("51"));
    script_engine copy = *engine;
    copy.execute(script_from_hex("52"));
    EXPECT_EQ(stack_text(engine->main_stack), "01");
    EXPECT_EQ(stack_text(copy.main_stack), "01,02");
}
