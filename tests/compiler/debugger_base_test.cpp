/*
 * Checks what the debugger base class does for the classes derived from it: options, the symbol,
 * statement and code data, the attached engine, resetting and copying. probe_debugger fills in the
 * required overrides with trivial results and can put one entry in each of its data members, while
 * busy_engine supplies an engine with something to clear. The last two tests use Tessel_compiler
 * for its inherited commands and its environment lookup.
 */
#include <tessel/script_engine.h>
#include <tessel/script_engine_debugger.h>
#include <tessel/tessel_compiler.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The smallest debugger: the base's own behaviour is what is under test.
class probe_debugger : public script_engine_debugger {
public:
    command_result compile(std::istream&, std::ostream&) override { return {true, ""}; }
    command_result step_over() override { return {false, "step"}; }
    command_result run(const std::string& text) override { return {true, text}; }
    command_result activate() override { return {true, ""}; }
    command_result reserved_command() override { return {false, ""}; }
    void deactivate() override {}

    void fill()
    {
        symbols.insert("a");
        // Declared before the opcode is added, so that OP_DUP belongs to statement 0.
        code.declare_stmt_start(stmt{});
        code << OP_DUP;
    }
};

script_engine busy_engine()
{
    script_engine engine;
    engine.main_stack.push_back({1});
    engine.alt_stack.push_back({2});
    engine.exec_flags.push_back(true);
    engine.flags = 0;
    return engine;
}

}  // namespace

TEST(DebuggerBase, StartsDetachedWithItsOwnData)
{
    probe_debugger d;
    EXPECT_EQ(d.active, 1);
    EXPECT_EQ(d.engine, nullptr);
    EXPECT_EQ(d.options(), 0u);
    EXPECT_EQ(d.set_options(5), 5u);
    EXPECT_EQ(d.options(), 5u);
    d.fill();
    // The code stream refers to the debugger's own statement list and holds no list itself, which
    // is why copying needs care.
    EXPECT_EQ(&d.code.statements, &d.statements);
    EXPECT_EQ(d.statements.size(), 1u);
}

TEST(DebuggerBase, ResetClearsItsDataAndOnlyAnAttachedEngine)
{
    probe_debugger d;
    d.fill();
    // No engine is attached yet, so reset has to work on the debugger's data alone.
    d.reset();
    EXPECT_TRUE(d.symbols.index.empty());
    EXPECT_TRUE(d.symbols.names.empty());
    EXPECT_TRUE(d.statements.empty());
    EXPECT_TRUE(d.code.elements.empty());

    script_engine engine = busy_engine();
    d.attach(engine);
    EXPECT_EQ(engine.main_stack.size(), 1u);  // attach alone changes nothing
    d.reset();
    EXPECT_TRUE(engine.main_stack.empty());
    EXPECT_TRUE(engine.alt_stack.empty());
    EXPECT_TRUE(engine.exec_flags.empty());
    EXPECT_EQ(engine.flags, 0u);
}

TEST(DebuggerBase, CopySharesTheEngineButNotTheData)
{
    script_engine engine = busy_engine();
    auto original = std::make_unique<probe_debugger>();
    original->set_options(3);
    original->fill();
    original->attach(engine);

    probe_debugger copy(*original);
    // With the original destroyed first, the checks below use only what the copy itself holds.
    original.reset();
    EXPECT_EQ(copy.options(), 3u);
    EXPECT_EQ(copy.symbols.names, std::vector<std::string>{"a"});
    ASSERT_EQ(copy.code.elements.size(), 1u);
    copy.code.declare_stmt_start(stmt{});  // must land in the copy's own map
    // One statement came over from fill, the other was just declared through the copy's code.
    EXPECT_EQ(copy.statements.size(), 2u);

    copy.reset();
    // The copy still points to the same engine, so its reset empties that engine's stack.
    EXPECT_TRUE(engine.main_stack.empty());
}

TEST(DebuggerBase, TesselCompilerCommands)
{
    std::unique_ptr<script_engine_debugger> d(create_assembler_compiler());
    // The factory hands out a Tessel_compiler behind the base pointer.
    ASSERT_NE(dynamic_cast<Tessel_compiler*>(d.get()), nullptr);
    EXPECT_EQ(d->options(), 4u);
    EXPECT_EQ(d->step_over(), command_result(false, "Not implemented"));
    EXPECT_EQ(d->activate(), command_result(false, "Not implemented"));
    EXPECT_EQ(d->reserved_command(), command_result(false, "Not implemented"));
    d->deactivate();
    EXPECT_EQ(d->active, 1);
}

TEST(DebuggerBase, EnvironmentLookupFallsBackToTheDefault)
{
    struct defaulting : Tessel_compiler {
        std::vector<unsigned char> default_environment_value() override { return {0x2a}; }
    } compiler;
    ::setenv("TESSEL_TEST_ENV", "", 1);
    // A variable that is set wins over the default.
    EXPECT_EQ(compiler.environment_value("TESSEL_TEST_ENV"), std::vector<unsigned char>{0});
    ::unsetenv("TESSEL_TEST_ENV");
    EXPECT_EQ(compiler.environment_value("TESSEL_TEST_ENV"), std::vector<unsigned char>{0x2a});
    // Without the override the default value is empty.
    EXPECT_TRUE(Tessel_compiler().environment_value("TESSEL_TEST_ENV").empty());
}
