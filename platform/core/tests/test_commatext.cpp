#include <gtest/gtest.h>

#include "platform/core/CommaText.h"

using V = std::vector<std::string>;

TEST(SplitCommaText, PartRules) {
    EXPECT_EQ(SplitCommaText(""), V{});
    EXPECT_EQ(SplitCommaText("   "), V{});
    EXPECT_EQ(SplitCommaText("a,b,c"), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitCommaText("  a ,  b"), (V{"a", "b"}));
    EXPECT_EQ(SplitCommaText("a,,b"), (V{"a", "", "b"}));  // two commas enclose an empty item
    EXPECT_EQ(SplitCommaText("x,"), (V{"x", ""}));         // trailing comma: one more empty item
    EXPECT_EQ(SplitCommaText(","), (V{"", ""}));
    EXPECT_EQ(SplitCommaText(",a"), (V{"", "a"}));
    EXPECT_EQ(SplitCommaText("x, "), (V{"x"}));       // the comma is not the last character
    EXPECT_EQ(SplitCommaText("a b"), (V{"a", "b"}));  // an ASCII space ends an item
    EXPECT_EQ(SplitCommaText("a\tb"), (V{"a", "b"}));
    EXPECT_EQ(SplitCommaText("東京　ＦＣ,b"), (V{"東京　ＦＣ", "b"}));  // the ideographic space does not
    EXPECT_EQ(SplitCommaText("\"a b\",c"), (V{"a b", "c"}));
    EXPECT_EQ(SplitCommaText("\"say \"\"hi\"\"\""), (V{"say \"hi\""}));
    EXPECT_EQ(SplitCommaText("\"a,b\""), (V{"a,b"}));
    EXPECT_EQ(SplitCommaText("\"\""), (V{""}));
    EXPECT_EQ(SplitCommaText("\"ab\"cd,e"), (V{"ab", "cd", "e"}));  // text after a closing quote is a new item
    EXPECT_EQ(SplitCommaText("\"open"), (V{"open"}));               // an unclosed quote runs to the end
    EXPECT_EQ(SplitCommaText("a,\r\nb"), (V{"a", "b"}));
    EXPECT_EQ(SplitCommaText(std::string("a\0,b", 4)), (V{"a"}));  // NUL ends the text
    EXPECT_EQ(SplitCommaText(",Name,Age"), (V{"", "Name", "Age"}));
}

TEST(SplitDelimitedText, SlashTakesTheCommasPlace) {
    EXPECT_EQ(SplitDelimitedText("a/b", '/'), (V{"a", "b"}));
    EXPECT_EQ(SplitDelimitedText("a,b/c", '/'), (V{"a,b", "c"}));  // a comma is ordinary text now
    EXPECT_EQ(SplitDelimitedText("a//b", '/'), (V{"a", "", "b"}));
    EXPECT_EQ(SplitDelimitedText("/a", '/'), (V{"", "a"}));
    EXPECT_EQ(SplitDelimitedText("a/", '/'), (V{"a", ""}));
    EXPECT_EQ(SplitDelimitedText("a / b", '/'), (V{"a", "b"}));
    EXPECT_EQ(SplitDelimitedText("a b/c", '/'), (V{"a", "b", "c"}));  // a blank still splits
    EXPECT_EQ(SplitDelimitedText("\"x/y\"/z", '/'), (V{"x/y", "z"}));
    EXPECT_EQ(SplitDelimitedText("季,部/1,2", '/'), (V{"季,部", "1,2"}));
    EXPECT_EQ(SplitDelimitedText("a,,b", ','), SplitCommaText("a,,b"));
    EXPECT_EQ(SplitDelimitedText(std::string("a/b\0c/d", 7), '/'), (V{"a", std::string("b\0c", 3), "d"}));
    EXPECT_EQ(SplitDelimitedText(std::string("\0/x", 3), '/'), (V{std::string(1, '\0'), "x"}));
}

TEST(JoinCommaText, Quoting) {
    EXPECT_EQ(JoinCommaText({}), "");
    EXPECT_EQ(JoinCommaText({""}), "\"\"");
    EXPECT_EQ(JoinCommaText({"", ""}), ",");
    EXPECT_EQ(JoinCommaText({"a", "b"}), "a,b");
    EXPECT_EQ(JoinCommaText({"a b"}), "\"a b\"");
    EXPECT_EQ(JoinCommaText({" "}), "\" \"");
    EXPECT_EQ(JoinCommaText({"a,b"}), "\"a,b\"");
    EXPECT_EQ(JoinCommaText({"say \"hi\""}), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(JoinCommaText({"tab\t"}), "\"tab\t\"");
    EXPECT_EQ(JoinCommaText({"東京　ＦＣ", "x"}), "東京　ＦＣ,x");
    EXPECT_EQ(QuoteCommaItem(""), "");
    EXPECT_EQ(QuoteCommaItem("\""), "\"\"\"\"");
}

TEST(CommaText, RoundTrip) {
    for (V items : {V{"a", "", "b c", "d,e", "\"q\"", "東京", " "}, V{"x"}, V{"", "a"}, V{"a", ""}}) {
        // A last empty item survives only when the join ends in a comma, which it does.
        EXPECT_EQ(SplitCommaText(JoinCommaText(items)), items);
    }
}
