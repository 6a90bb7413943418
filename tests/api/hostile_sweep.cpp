// The hostile values of each kind of parameter, the argument lists of a
// routine, and the Call that hands them out.

#include "hostile_sweep.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace kavrix::sweep {

namespace {

// Hostile values of a plain int, picked by the variant's value as an index; hostile_value_count
// gives their number, so each entry becomes one argument list.
const int kHostileIntegers[] = {0, -1, INT_MIN, INT_MAX, 1000000000};
// INT_MAX comes with null arrays: a caller cannot have that many elements.
const int kHostileCounts[] = {-1, 0, INT_MIN, kLargeCount, INT_MAX};
// Short parameters take these four, with 0 and -1 as well as both ends of the range.
const short kHostileShorts[] = {0, -1, SHRT_MIN, SHRT_MAX};
// 1e300 passes every check of finiteness and still overflows an integer, or
// a product with it the doubles.
const double kHostileReals[] = {std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                -1e308,
                                1e300,
                                0.0};

// Built once, on first use, and static, so the pointer hostile_text returns from it stays valid
// for every later call.
const std::string &long_text()
{
    static const std::string text(5000, 'A');
    return text;
}

// Null, empty, longer than every text field, and conversions a formatted
// print would act on.
const char *hostile_text(int value)
{
    // Values 0 to 3 cover the four that hostile_value_count reports for text kinds, so the default
    // case is value 3.
    switch (value) {
    case 0:
        return nullptr;
    case 1:
        return "";
    case 2:
        return long_text().c_str();
    default:
        return "%s%n";
    }
}

// Counts a table's elements at compile time, so the value counts follow the tables when an entry
// is added.
template <class T, std::size_t N> constexpr int size_of(const T (&)[N])
{
    return static_cast<int>(N);
}

// Every hostile value index of a kind must stay below this count, because Call indexes the tables
// with it directly.
int hostile_value_count(Kind kind)
{
    switch (kind) {
    case Kind::integer:
        return size_of(kHostileIntegers);
    case Kind::count:
        return size_of(kHostileCounts);
    case Kind::derived_count:
        // Values 0, 1 and 2 give -1, 0 and INT_MIN, the same mapping as Call::derived_count.
        return 3; // the counts below the honest one
    case Kind::short_integer:
        return size_of(kHostileShorts);
    case Kind::real:
        return size_of(kHostileReals);
    case Kind::text:
    case Kind::writable_text:
        return 4;
    case Kind::array:
        // Value 0 is a null array, and values 1 to 3 are the three fills of hostile_element.
        return 1 + kHostileFills;
    case Kind::output:
    case Kind::legend:
    case Kind::callback:
    case Kind::file:
        return 1; // null
    }
    return 0;
}

// Names the limits so failure messages stay readable; for example -32768 prints as "SHRT_MIN".
std::string integer_text(long long v)
{
    if (v == INT_MIN) return "INT_MIN";
    if (v == INT_MAX) return "INT_MAX";
    if (v == SHRT_MIN) return "SHRT_MIN";
    if (v == SHRT_MAX) return "SHRT_MAX";
    return std::to_string(v);
}

// Spells out NaN and the infinities; other reals print with %g, so 1e300 becomes "1e+300".
std::string real_text(double v)
{
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The 5000-character text prints as "A..." followed by (5000 chars) rather than in full.
std::string quoted(const char *text)
{
    if (text == nullptr) return "NULL";
    if (std::strlen(text) > 40) return "\"A...\" (" + std::to_string(std::strlen(text)) + " chars)";
    return std::string("\"") + text + "\"";
}

// Takes the fill index (0 to 2), not the variant value; each entry names the real, integer and
// byte fill of that index.
const char *fill_text(int value)
{
    static const char *const fills[kHostileFills] = {"NaN/INT_MIN/0xff", "+Inf/INT_MAX/0x80",
                                                     "-1e308/-1/0"};
    return fills[value];
}

// Mirrors the Call accessors case by case, so a message shows the value the routine actually
// received.
std::string describe_param(const Param &p, bool hostile, int value)
{
    switch (p.kind) {
    case Kind::integer:
        return integer_text(hostile ? kHostileIntegers[value] : static_cast<long long>(p.base));
    case Kind::count:
        if (!hostile) return std::to_string(static_cast<int>(p.base));
        return integer_text(kHostileCounts[value]) +
               (kHostileCounts[value] == INT_MAX ? " (arrays NULL)" : "");
    case Kind::derived_count:
        return hostile ? integer_text(value == 0 ? -1 : value == 1 ? 0 : INT_MIN) : "(honest)";
    case Kind::short_integer:
        return integer_text(hostile ? kHostileShorts[value] : static_cast<long long>(p.base));
    case Kind::real:
        return real_text(hostile ? kHostileReals[value] : p.base);
    case Kind::text:
    case Kind::writable_text:
        return quoted(hostile ? hostile_text(value) : p.text);
    case Kind::array:
        if (!hostile) return "array";
        return value == 0 ? "NULL" : std::string("array of ") + fill_text(value - 1);
    case Kind::output:
        return hostile ? "NULL" : "output";
    case Kind::legend:
        return hostile ? "NULL" : "legend buffer";
    case Kind::callback:
        return hostile ? "NULL" : "no-op routine";
    case Kind::file:
        return hostile ? "NULL" : "/dev/null stream";
    }
    return "?";
}

} // namespace

// The base list comes first, then each parameter's hostile values in order; an integer and a text
// parameter give 1 + 5 + 4 = 10 lists.
std::vector<Variant> variants_of(const Routine &routine)
{
    std::vector<Variant> list{Variant{}};
    for (std::size_t i = 0; i < routine.params.size(); ++i)
        for (int v = 0; v < hostile_value_count(routine.params[i].kind); ++v)
            list.push_back(Variant{static_cast<int>(i), v});
    return list;
}

std::string describe(const Routine &routine, const Variant &variant)
{
    // Parameters are joined with ", ", and only the parameter the variant names shows a hostile
    // value.
    std::string text = std::string(routine.name) + "(";
    for (std::size_t i = 0; i < routine.params.size(); ++i) {
        const Param &p = routine.params[i];
        if (i > 0) text += ", ";
        text += std::string(p.name) + "=" +
                describe_param(p, variant.param == static_cast<int>(i), variant.value);
    }
    return text + ")";
}

long long product(std::initializer_list<long long> factors)
{
    // An empty list gives 1, and sum gives 0.
    long long p = 1;
    for (long long f : factors) p *= f;
    return p;
}

long long sum(std::initializer_list<long long> terms)
{
    long long s = 0;
    for (long long t : terms) s += t;
    return s;
}

// null_arrays_ is set only when the hostile parameter is a count and takes INT_MAX; array and
// output then return null for every parameter.
Call::Call(const Routine &routine, Variant variant)
    : routine_(routine), variant_(variant),
      null_arrays_(variant.param >= 0 &&
                   routine.params[static_cast<std::size_t>(variant.param)].kind == Kind::count &&
                   kHostileCounts[variant.value] == INT_MAX)
{
}

double Call::number(int i) const
{
    return routine_.params[static_cast<std::size_t>(i)].base;
}

// The base is stored as a double and truncated here.
int Call::integer(int i) const
{
    return hostile(i) ? kHostileIntegers[variant_.value] : static_cast<int>(number(i));
}

int Call::count(int i) const
{
    return hostile(i) ? kHostileCounts[variant_.value] : static_cast<int>(number(i));
}

// A count of -1 or 0 gives 16 elements, and so does INT_MAX, whose arrays are null anyway; 70000
// gives 70000.
long long Call::counted(int i) const
{
    const int n = count(i);
    return n > 0 && !null_arrays_ ? n : kBaseCount;
}

// When not hostile, the caller's honest size passes through unchanged.
int Call::derived_count(int i, long long honest) const
{
    if (!hostile(i)) return static_cast<int>(honest);
    return variant_.value == 0 ? -1 : variant_.value == 1 ? 0 : INT_MIN;
}

short Call::short_integer(int i) const
{
    return hostile(i) ? kHostileShorts[variant_.value] : static_cast<short>(number(i));
}

double Call::real(int i) const
{
    return hostile(i) ? kHostileReals[variant_.value] : number(i);
}

const char *Call::text(int i) const
{
    return hostile(i) ? hostile_text(variant_.value)
                      : routine_.params[static_cast<std::size_t>(i)].text;
}

// The copy lives in a buffer that the Call owns, so the routine may change it in place; a null
// text stays null.
char *Call::writable_text(int i)
{
    const char *source = text(i);
    if (source == nullptr) return nullptr;
    const std::size_t n = std::strlen(source) + 1;
    char *copy = allocate<char>(static_cast<long long>(n));
    std::memcpy(copy, source, n);
    return copy;
}

// Space-filled and terminated, kLegendBuffer - 1 characters long; it is freed together with the
// Call.
char *Call::legend(int i)
{
    if (hostile(i)) return nullptr;
    char *buffer = allocate<char>(kLegendBuffer);
    std::memset(buffer, ' ', kLegendBuffer - 1);
    buffer[kLegendBuffer - 1] = '\0';
    return buffer;
}

std::FILE *Call::file(int i) const
{
    if (hostile(i)) return nullptr;
    // Opened on the first non-hostile call and shared by every later Call.
    static std::FILE *const null_stream = std::fopen("/dev/null", "w");
    return null_stream;
}

} // namespace kavrix::sweep
