// Outside text quoted inside one-line messages.
#include <gtest/gtest.h>

#include <string>

#include "core/message_text.h"

namespace zx::test {
namespace {

TEST(QuotedForMessage, EscapesEveryControlCharacterAndKeepsText) {
    struct Row { std::string text, quoted; };
    const Row rows[] = {
        {"12kcal", "'12kcal'"},
        {"", "''"},
        {"two\nlines", "'two\\nlines'"},
        {"tab\there\r", "'tab\\there\\r'"},
        {"\x1b[2J\x1b]0;title\x07", "'\\x1b[2J\\x1b]0;title\\x07'"},
        {std::string("nul\0byte", 8), "'nul\\x00byte'"},
        {"del\x7f", "'del\\x7f'"},
        {"it's a \\", "'it\\'s a \\\\'"},
        {"Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80", "'Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80'"},
        {"c1 \xc2\x9b" "31m", "'c1 \\xc2\\x9b31m'"},       // CSI as a UTF-8 C1 character
        {"raw \x9b" "31m", "'raw \\x9b31m'"},              // CSI as an 8-bit byte
        {"cut \xe2\x82", "'cut \\xe2\\x82'"},              // a sequence cut short
        {"long \xc0\xaf", "'long \\xc0\\xaf'"},             // an over-long encoding
        {"surrogate \xed\xa0\x80", "'surrogate \\xed\\xa0\\x80'"},
    };
    for (const Row& row : rows) EXPECT_EQ(quoted_for_message(row.text), row.quoted) << row.quoted;
}

}  // namespace
}  // namespace zx::test
