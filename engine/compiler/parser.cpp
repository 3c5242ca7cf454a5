/*
 * Builds one syntax tree per statement by recursive descent, choosing each path from a single
 * token of lookahead. parse_statement() dispatches on the first token; conditions go down through
 * condition(), cfactor() and comparison(), arithmetic through additive(), term() and primary(),
 * and precedence follows from which method calls which. Ranges and lines come from the lexer's
 * position(), so the moment it is called decides what a node records. The recursive rules share
 * one nesting count, and a syntax error leaves as an exception.
 */
#include "compiler/parser.h"

#include <algorithm>
#include <array>
#include <utility>

// Counts one level of nesting for as long as it lives; bounds the recursion
// of parsing, code generation and tree destruction alike.
class parser::nesting_guard {
public:
    explicit nesting_guard(parser& p) : p_(p)
    {
        // The count is raised before the test, so 100 levels pass and the 101st throws.
        if (++p_.nesting_ > max_nesting)
            p_.lex_.syntax_error("Nesting deeper than " + std::to_string(max_nesting) + " levels.");
    }
    ~nesting_guard() { --p_.nesting_; }
    nesting_guard(const nesting_guard&) = delete;
    nesting_guard& operator=(const nesting_guard&) = delete;

private:
    parser& p_;
};

bool parser::peek_is(std::string_view text)
{
    const token& t = lex_.peek();
    return t.kind == token_kind::standard && t.text == text;
}

// statement -> assertion | procedure_call | if_statement | for_statement | assignment
node_ptr parser::parse_statement()
{
    node_ptr result;
    // Peeking leaves the token in place for the chosen rule to take. A name known to
    // find_procedure() is parsed as a call even when "=" follows it.
    const token& t = lex_.peek();
    if (peek_is("Assert"))
        result = assertion_statement();
    else if (t.kind == token_kind::ident && find_procedure(t.text))
        result = procedure_statement();
    else if (peek_is("if"))
        result = if_statement();
    else if (peek_is("for"))
        result = for_statement();
    else
        result = assignment();
    // Lets the driver's at_end() test see the end of the source after trailing blanks, instead of
    // asking for another statement.
    lex_.skip_blanks();
    return result;
}

// procedure_call -> call (no ";")
node_ptr parser::procedure_statement()
{
    stmt where;
    where.begin = lex_.position();
    node_ptr c = call(find_procedure);
    where.end = lex_.position();
    return std::make_shared<procedure_call>(std::move(c), where);
}

// assertion -> "Assert" "(" condition ")" ";"
node_ptr parser::assertion_statement()
{
    stmt where;
    where.begin = lex_.position();
    lex_.expect("Assert");
    lex_.expect("(");
    node_ptr cond = condition();
    lex_.expect(")");
    lex_.expect(";");
    where.end = lex_.position();
    return std::make_shared<assertion>(std::move(cond), where);
}

// if_statement -> "if" "(" condition ")" block [ "else" block ]
node_ptr parser::if_statement()
{
    auto node = std::make_shared<if_then_else>();
    node->where.begin = lex_.position();
    lex_.expect("if");
    lex_.expect("(");
    node->condition = condition();
    lex_.expect(")");
    // The range covers the header only; simple statements inside the branches carry ranges of
    // their own.
    node->where.end = lex_.position();
    node->then_branch = block();
    // peek() throws "Unexpected EOF." at the end of the source, so blanks are skipped and at_end()
    // is asked first; otherwise a script could not end with an if that has no else.
    lex_.skip_blanks();
    if (!lex_.at_end() && peek_is("else")) {
        lex_.expect("else");
        node->else_branch = block();
    }
    return node;
}

// for_statement -> "for" IDENT "in" "[" INTEGER ".." INTEGER "]" block
node_ptr parser::for_statement()
{
    auto node = std::make_shared<for_loop>();
    node->where.begin = lex_.position();
    lex_.expect("for");
    node->variable = lex_.next(token_kind::ident).text;
    lex_.expect("in");
    lex_.expect("[");
    // Only integer tokens are accepted, so a bound of -1 is a syntax error: its "-" is a token of
    // its own.
    node->first = lex_.next(token_kind::integer).text;
    lex_.expect("..");
    node->last = lex_.next(token_kind::integer).text;
    lex_.expect("]");
    node->where.end = lex_.position();
    node->body = block();
    return node;
}

// assignment -> IDENT "=" additive ";"
node_ptr parser::assignment()
{
    stmt where;
    where.begin = lex_.position();
    std::string variable = lex_.next(token_kind::ident).text;
    // Read once the name is taken and nothing is held ahead, so this is the line the name stands
    // on. Asked before that, position() could give the line where the blanks ahead of the name
    // began.
    const std::uint64_t line = lex_.position().line;
    lex_.expect("=");
    node_ptr value = additive();
    lex_.expect(";");
    where.end = lex_.position();
    return std::make_shared<assign_op>(std::move(variable), line, std::move(value), where);
}

// block -> "{" { statement } "}"
// An empty block is no node; a block of one statement is that statement.
node_ptr parser::block()
{
    const nesting_guard guard(*this);
    lex_.expect("{");
    std::vector<node_ptr> items;
    // An unclosed block ends here too, because peek_is() throws at the end of the source.
    while (!peek_is("}"))
        items.push_back(parse_statement());
    lex_.expect("}");
    if (items.size() <= 1)
        return items.empty() ? nullptr : std::move(items.front());
    auto seq = std::make_shared<sequence>();
    seq->items = std::move(items);
    return seq;
}

// condition -> cfactor [ ("or" | "and") cfactor ]
node_ptr parser::condition()
{
    node_ptr left = cfactor();
    // One operator at most: in `a < 1 and b < 2 and c < 3` the second `and` is left to the caller,
    // whose expect(")") rejects it, so longer conditions need inner parentheses.
    if (!peek_is("or") && !peek_is("and"))
        return left;
    auto node = std::make_shared<binary_op>(std::move(left));
    std::string op = lex_.next(token_kind::standard).text;
    node->rest.push_back({std::move(op), cfactor()});
    return node;
}

// cfactor -> "(" condition ")" | "!" cfactor | comparison
node_ptr parser::cfactor()
{
    const nesting_guard guard(*this);
    // A parenthesis here opens a nested condition, not arithmetic: `c > (a + b)` parses, while `(a
    // + b) < c` stops at the ")" for want of a comparison operator.
    if (peek_is("(")) {
        lex_.expect("(");
        node_ptr inner = condition();
        lex_.expect(")");
        return inner;
    }
    // The operand is a whole cfactor, so `!a == b` negates the comparison and not `a`.
    if (peek_is("!")) {
        lex_.expect("!");
        return std::make_shared<unary_op>('!', cfactor());
    }
    return comparison();
}

// comparison -> additive ("<" | "<=" | "==" | "!=" | ">=" | ">") additive
node_ptr parser::comparison()
{
    static constexpr std::array<std::string_view, 6> relops{"<", "<=", "==", "!=", ">=", ">"};
    auto node = std::make_shared<binary_op>(additive());
    const token& t = lex_.peek();
    if (t.kind != token_kind::standard || std::find(relops.begin(), relops.end(), t.text) == relops.end())
        lex_.syntax_error("Unexpected token: " + t.text);
    std::string op = lex_.next(token_kind::standard).text;
    node->rest.push_back({std::move(op), additive()});
    return node;
}

// additive -> term { ("+" | "-") term }
node_ptr parser::additive()
{
    node_ptr first = term();
    if (!peek_is("+") && !peek_is("-"))
        return first;
    auto node = std::make_shared<binary_op>(std::move(first));
    // `a - b * c - d` becomes first `a` with the rest (-, b * c) and (-, d); the loop lengthens
    // the chain without using up nesting levels.
    while (peek_is("+") || peek_is("-")) {
        std::string op = lex_.next(token_kind::standard).text;
        node->rest.push_back({std::move(op), term()});
    }
    return node;
}

// term -> primary { ("*" | "/" | "%" | "||") primary }
node_ptr parser::term()
{
    // "||" shares the level of "*" and "/", so `a || b + c` groups as `(a || b) + c`.
    const auto at_operator = [this] { return peek_is("*") || peek_is("/") || peek_is("%") || peek_is("||"); };
    node_ptr first = primary();
    if (!at_operator())
        return first;
    auto node = std::make_shared<binary_op>(std::move(first));
    while (at_operator()) {
        std::string op = lex_.next(token_kind::standard).text;
        node->rest.push_back({std::move(op), primary()});
    }
    return node;
}

// primary -> "(" additive ")" | "-" primary | call | NAME | IDENT | INTEGER | HEX | BOOL
node_ptr parser::primary()
{
    const nesting_guard guard(*this);
    if (peek_is("(")) {
        lex_.expect("(");
        node_ptr inner = additive();
        lex_.expect(")");
        return inner;
    }
    if (peek_is("-")) {
        lex_.expect("-");
        return std::make_shared<unary_op>('-', primary());
    }
    const token& t = lex_.peek();
    if (t.kind == token_kind::ident && find_function(t.text))
        return call(find_function);
    switch (t.kind) {
    case token_kind::name:
    case token_kind::ident: {
        // Copied out first, because next() empties the lookahead slot that `t` refers to.
        const bool external = t.kind == token_kind::name;
        std::string name = lex_.next(t.kind).text;
        return std::make_shared<rvalue_node>(external, std::move(name), lex_.position().line);
    }
    case token_kind::integer:
    case token_kind::hex:
    case token_kind::boolean: {
        token value = lex_.next(t.kind);
        return std::make_shared<const_node>(std::move(value), lex_.position().line);
    }
    default:
        // A missing operand: without this, "x = ;" would compile to a bare
        // OP_TOALTSTACK.
        lex_.reject_next();
    }
}

// call -> IDENT "(" [ additive { "," additive } ] ")"
// with exactly the built-in's number of arguments, or any number for a
// variadic one.
node_ptr parser::call(const builtin* (*lookup)(std::string_view))
{
    const nesting_guard guard(*this);
    std::string name = lex_.next(token_kind::ident).text;
    // Not tested for null: every path here has already found this name with the same lookup
    // function.
    const builtin* entry = lookup(name);
    auto node = std::make_shared<native_function>(std::move(name), entry->opcode);
    lex_.expect("(");
    // With an arity of 2 the passes read `a` and then `, b`, leaving ")" to the expect below; a
    // lone argument fails at the missing comma. A variadic call has no count to reach and ends
    // when a pass starts at ")".
    for (std::int32_t j = 0; entry->arity == builtin::any_arity || j < entry->arity; ++j) {
        if (entry->arity == builtin::any_arity && peek_is(")"))
            break;
        if (j > 0)
            lex_.expect(",");
        node->arguments.push_back(additive());
    }
    lex_.expect(")");
    return node;
}
