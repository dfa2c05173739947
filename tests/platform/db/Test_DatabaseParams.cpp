// The connection parameter list: look-ups by name, replacing the list from a text, and
// the secret values that must never reach a message.
#include "db/ParamList.h"

#include "LayerFixture.h"

#include <gtest/gtest.h>

using db::ParamList;

namespace {

struct LookupCase {
    const char* name;
    QStringList lines;
    QString key;
    QString expected;
};

class ParamListLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(ParamListLookup, FindsFirstLineWhoseNameMatchesWithoutCase) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(ParamList(c.lines).value(c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParamListLookup, testing::Values(
    LookupCase{"ExactName", {"LANGUAGE=2"}, "LANGUAGE", "2"},
    LookupCase{"OtherCase", {"Default Company=12"}, "DEFAULT COMPANY", "12"},
    LookupCase{"FirstMatchWins", {"LANGUAGE=3", "language=1"}, "Language", "3"},
    LookupCase{"MissingGivesEmpty", {"LANGUAGE=2"}, "DEFAULT COMPANY", ""},
    LookupCase{"EmptyValue", {"ROLE NAME="}, "ROLE NAME", ""},
    LookupCase{"ValueKeepsLaterEquals", {"X=a=b"}, "X", "a=b"},
    LookupCase{"NameIsNotTrimmed", {"LANGUAGE =2"}, "LANGUAGE", ""},
    LookupCase{"LineWithoutEqualsHasNoName", {"LANGUAGE", "LANGUAGE=1"}, "LANGUAGE", "1"},
    LookupCase{"EmptyNameLine", {"=orphan"}, "", "orphan"}),
    [](const auto& row) { return std::string(row.param.name); });

struct TextCase {
    const char* name;
    QString text;
    QStringList lines;
};

class ParamListText : public testing::TestWithParam<TextCase> {};

TEST_P(ParamListText, SplitsAtCarriageReturnsAndLineFeeds) {
    const TextCase& c = GetParam();
    EXPECT_EQ(ParamList::fromText(c.text).lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParamListText, testing::Values(
    TextCase{"Empty", "", {}},
    TextCase{"HandOverText", "LANGUAGE=2\r\nDEFAULT COMPANY=12\r\n", {"LANGUAGE=2", "DEFAULT COMPANY=12"}},
    TextCase{"NoFinalBreak", "A=1\r\nB=2", {"A=1", "B=2"}},
    TextCase{"LoneLineFeedsAndReturns", "A=1\nB=2\rC=3", {"A=1", "B=2", "C=3"}},
    TextCase{"ValueWithLineBreakBecomesTwoLines", "X=first\r\nsecond\r\n", {"X=first", "second"}},
    TextCase{"EmptyLineInsideKept", "A=1\r\n\r\nB=2\r\n", {"A=1", "", "B=2"}},
    TextCase{"LineFeedThenReturnAreTwoBreaks", "A=1\n\rB=2", {"A=1", "", "B=2"}},
    TextCase{"ValueWithEquals", "URL=a=b;c=d\r\n", {"URL=a=b;c=d"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ParamList, ReplacingFromTextDropsEveryEarlierLine) {
    ParamList list({"SERVER NAME=/old", "USER NAME=u"});
    list.setText("LANGUAGE=3\r\n");
    EXPECT_EQ(list.lines(), QStringList{"LANGUAGE=3"});
    EXPECT_EQ(list.value("SERVER NAME"), "");
    list.setText("");
    EXPECT_TRUE(list.isEmpty());
}

TEST(ParamList, TextEndsEveryLineWithCarriageReturnLineFeed) {
    EXPECT_EQ(ParamList({"A=1", "B="}).text(), "A=1\r\nB=\r\n");
    EXPECT_EQ(ParamList().text(), "");
}

TEST(ParamList, SetValueChangesFirstMatchOrAppends) {
    ParamList list({"a=1", "A=2"});
    list.setValue("A", "9");
    list.setValue("NEW", "x");
    EXPECT_EQ(list.lines(), (QStringList{"A=9", "A=2", "NEW=x"}));
}

TEST(ParamList, SecretValuesAreThoseOfPasswordParameters) {
    const ParamList list({"USER NAME=scott", "PASSWORD=tiger", "ROLE PASSWORD=r0le", "role password=", "X=tiger"});
    EXPECT_EQ(list.secretValues(), (QStringList{"tiger", "r0le"}));
}

} // namespace
