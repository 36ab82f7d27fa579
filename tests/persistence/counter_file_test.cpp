/*
 * Checks the text of the export counter: readCount() picks the number out of URL-encoded pairs and
 * falls back to 0, counterText() writes it, and nextCount() steps it on.
 */
#include "persistence/CounterFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace orv::persistence;

TEST(CounterFile, ReadsTheCountOfUrlEncodedPairs)
{
    struct Case {
        std::string_view text;
        std::int32_t count;
    };
    // Fractions are cut towards zero, so 7.9 gives 7 and -3.5 gives -3. The first count wins over
    // a second one. A broken escape in another pair does no harm, while one in the count's own
    // value gives 0.
    const Case kCases[] = {
        { "count=3", 3 },
        { "count=0", 0 },
        { "count=7.9", 7 },
        { "count=-3.5", -3 },
        { "count=-7", -7 },
        { "count=1e3", 1000 },
        { "count=2147483647", 2147483647 },
        { "count=2147483647.99", 2147483647 },
        { "count=-2147483648", -2147483648 },
        // Encoded spaces around the number, an encoded name, and the pair among others.
        { "count=+7+", 7 },
        { "count=%207%0A", 7 },
        { "co%75nt=12", 12 },
        { "a=1&count=5&b=2", 5 },
        { "x=%zz&count=4", 4 },
        { "count=8&count=9", 8 },
        { "&&count=6&", 6 },
        // Missing, non-numeric, out of range or unparsable: 0.
        { "", 0 },
        { "count", 0 },
        { "count=", 0 },
        { "Count=5", 0 },
        { "count =5", 0 },
        { "counts=5", 0 },
        { "count=abc", 0 },
        { "count=7abc", 0 },
        { "count=0x10", 0 },
        { "count=1,5", 0 },
        { "count=nan", 0 },
        { "count=inf", 0 },
        { "count=1e999", 0 },
        { "count=2147483648", 0 },
        { "count=-2147483649", 0 },
        { "count=99999999999999999999", 0 },
        { "count=%3", 0 },
        { "count=%G1", 0 },
        { "count=7%", 0 },
        { "\xEF\xBB\xBF" "count=5", 0 },
        { "garbage without pairs", 0 },
    };
    for (auto& c : kCases)
        EXPECT_EQ(readCount(c.text), c.count) << '"' << c.text << '"';
}

TEST(CounterFile, WritesWhatItReads)
{
    // The smallest value is written as a subtraction because 2147483648 does not fit an int, and
    // the list needs elements of one type.
    for (std::int32_t n : { 0, 1, 8, -3, 2147483647, -2147483647 - 1 }) {
        std::string text = counterText(n);
        EXPECT_EQ(text, "count=" + std::to_string(n));
        EXPECT_EQ(readCount(text), n);
    }
    EXPECT_EQ(nextCount(7), 8);
    EXPECT_EQ(nextCount(-1), 0);
    // Starts again at 0, since adding 1 would overflow.
    EXPECT_EQ(nextCount(2147483647), 0);
}
