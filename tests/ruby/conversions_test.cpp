// Conversions of the module functions that no built routine reaches yet from Ruby:
// counts made of several arguments, byte Strings, and write-back past the buffer a
// routine was given. Each test runs a module function body through
// run_module_function, as the generated wrappers do.

#include <gtest/gtest.h>

#include <string>

#include "ruby/binding.h"

namespace kavrix::ruby {
namespace {

VALUE eval(const std::string &code)
{
    int state = 0;
    const VALUE v = rb_eval_string_protect(code.c_str(), &state);
    EXPECT_EQ(state, 0) << code;
    return v;
}

std::string inspect(VALUE v)
{
    VALUE text = rb_inspect(v);
    return std::string(RSTRING_PTR(text), static_cast<std::size_t>(RSTRING_LEN(text)));
}

struct Outcome {
    std::string result; // inspect of the result, or "Class: message" of the exception
    std::string warnings;
};

Outcome run(Body body, std::initializer_list<const char *> args)
{
    eval("$VERBOSE = false; $warnings = []\n"
         "def Warning.warn(text, **) $warnings << text.sub(/\\A.*warning: /, '').chomp end");
    VALUE argv[8];
    int argc = 0;
    for (const char *a : args) argv[argc++] = eval(a);
    struct Data {
        Body body;
        VALUE *argv;
        int argc;
    } data{body, argv, argc};
    int state = 0;
    const VALUE result = rb_protect(
        [](VALUE p) -> VALUE {
            auto *d = reinterpret_cast<Data *>(p);
            return run_module_function(d->body, d->argv, d->argc);
        },
        reinterpret_cast<VALUE>(&data), &state);
    Outcome outcome;
    if (state != 0) {
        const VALUE error = rb_errinfo();
        rb_set_errinfo(Qnil);
        VALUE message = rb_funcall(error, rb_intern("message"), 0);
        outcome.result = std::string(rb_obj_classname(error)) + ": " + StringValueCStr(message);
    } else {
        outcome.result = inspect(result);
    }
    outcome.warnings = inspect(eval("$warnings"));
    return outcome;
}

// A matrix argument: argument 1 holds #2 * #3 doubles; the result is their sum.
VALUE matrix_sum(Call &c)
{
    const int n = c.int_arg(2);
    const int m = c.int_arg(3);
    const double *values = c.array_arg<double>(1, count_mul(count_of(n), count_of(m)));
    if (c.failed()) return Qnil;
    double sum = 0.0;
    for (long i = 0; i < static_cast<long>(n) * m; ++i) sum += values[i];
    return rb_float_new(sum);
}

TEST(ConversionTest, MatrixCountIsTheExactProductOfItsArguments)
{
    // 65536 * 65537 wraps to 65536 in 32-bit arithmetic; an Array of that length must
    // not pass for a matrix of more than four billion elements.
    struct Case {
        const char *array, *n, *m, *result, *warnings;
    } cases[] = {
        {"[1.0, 2.0, 3.0, 4.0, 5.0, 6.0]", "2", "3", "21.0", "[]"},
        {"[1.0] * 65536", "65536", "65537", "nil", "[\"not enough elements in array!\"]"},
        {"[1.0] * 4", "-2", "-2", "nil", "[\"not enough memory!\"]"},
        {"[1.0, 2.0]", "0", "5", "0.0", "[]"},
        {"[[1.0, 2.0], [3.0, 4.0]]", "1", "2", "TypeError", "[]"},
        {"[1.0, nil, 3.0]", "1", "3", "TypeError", "[]"},
        {"nil", "1", "1", "TypeError", "[]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.array) + " " + c.n + "x" + c.m);
        const Outcome o = run(matrix_sum, {c.array, c.n, c.m});
        EXPECT_EQ(o.result.substr(0, o.result.find(':')), c.result) << o.result;
        EXPECT_EQ(o.warnings, c.warnings);
    }
}

// A routine that claims to deliver more values than its buffer holds.
VALUE overstated_count(Call &c)
{
    const int n = c.int_arg(2);
    double *values = c.array_arg<double>(1, count_of(n));
    if (c.failed()) return Qnil;
    for (int i = 0; i < n; ++i) values[i] = -values[i];
    c.write_back<double>(1, values, Count{1000}, count_of(n));
    return c.arg(1);
}

TEST(ConversionTest, WriteBackNeverReadsPastTheBuffer)
{
    const Outcome o = run(overstated_count, {"(1..2000).map(&:to_f)", "3"});
    EXPECT_EQ(o.result.substr(0, 30), "[-1.0, -2.0, -3.0, 4.0, 5.0, 6");
    EXPECT_EQ(o.warnings, "[]");
}

// A byte argument of #2 bytes; the result is their sum.
VALUE byte_sum(Call &c)
{
    const int n = c.int_arg(2);
    const unsigned char *bytes = c.bytes_arg(1, count_of(n));
    if (c.failed()) return Qnil;
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += bytes[i];
    return INT2NUM(sum);
}

TEST(ConversionTest, ByteStringMustHoldTheBytesTheRoutineReads)
{
    struct Case {
        const char *bytes, *n, *result, *warnings;
    } cases[] = {
        {"\"\\x01\\x02\\x00\\xff\"", "4", "258", "[]"},
        {"\"\\x01\\x02\"", "4", "nil", "[\"not enough elements in array!\"]"},
        {"\"abc\"", "-1", "nil", "[\"not enough memory!\"]"},
        {"\"\"", "0", "0", "[]"},
        {"[1, 2, 3]", "3", "TypeError", "[]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        const Outcome o = run(byte_sum, {c.bytes, c.n});
        EXPECT_EQ(o.result.substr(0, o.result.find(':')), c.result) << o.result;
        EXPECT_EQ(o.warnings, c.warnings);
    }
}

VALUE string_length(Call &c)
{
    const char *s = c.string_arg(1);
    return s == nullptr ? Qnil : LONG2NUM(static_cast<long>(c.string_length(1)));
}

TEST(ConversionTest, StringsAreRefusedWithNulBytesOrBeyondTheLengthLimit)
{
    struct Case {
        const char *text, *result;
    } cases[] = {
        {"'abc'", "3"},
        {"\"a\\0b\"", "ArgumentError"},
        {"'x' * (1 << 24)", "16777216"},
        {"'x' * ((1 << 24) + 1)", "ArgumentError"},
        {":abc", "TypeError"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome o = run(string_length, {c.text});
        EXPECT_EQ(o.result.substr(0, o.result.find(':')), c.result) << o.result;
    }
}

} // namespace
} // namespace kavrix::ruby
