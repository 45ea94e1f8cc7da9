// test_labels.cpp -- widget labels: the three parts, the "}" guard, and where long labels break
#include "ui_fixture.h"

using namespace uitest;

TEST(Labels, SplitsLabelSecondLabelAndHelp)
{
    struct row {
        const char* in;
        const char* l1;
        const char* l2;
        const char* help;
    } rows[] = {
        {"empty mass|(kg)", "empty mass", "(kg)", ""},
        {"ISP { This is the Specific Impulse", "ISP", "", "This is the Specific Impulse"},
        {"thrust |(N) { Full-throttle force", "thrust", "(N)", "Full-throttle force"},
        {"|is enemy", "", "is enemy", ""},
        {"two spaces  |x", "two spaces ", "x", ""}, // only one trailing space goes
        {"plain", "plain", "", ""},
        {"", "", "", ""},
    };
    for (const row& r : rows) {
        char l1[500], l2[500], h[500];
        label0to12h(r.in, l1, l2, h);
        EXPECT_STREQ(l1, r.l1) << r.in;
        EXPECT_STREQ(l2, r.l2) << r.in;
        EXPECT_STREQ(h, r.help) << r.in;
    }
}

TEST(Labels, ClosingBraceIsRefused)
{
    capture_alerts();
    char l1[500], l2[500], h[500];
    EXPECT_THROW(label0to12h("speed } wrong", l1, l2, h), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Using } in text file!");
    EXPECT_EQ(last_alert()[1], "Must use { only!");
}

TEST(Labels, OverlongLabelIsCutNotOverrun)
{
    std::string big(2000, 'a');
    big[1500] = '|';
    char l1[500], l2[500], h[500];
    label0to12h(big.c_str(), l1, l2, h);
    EXPECT_EQ(std::strlen(l1), 499u); // the "|" lies beyond the cut
    EXPECT_STREQ(l2, "");
}

TEST(Labels, LongLabelsBreakNearTheMiddle)
{
    struct row {
        const char* in;
        int pos;
    } rows[] = {
        {"short label", -1},               // 11 characters: one line
        {"exactly 12ch", -1},              // 12: one line
        {"landing gear position", 12},     // middle 11: spaces at 8 and 13 (1-based), 13 is nearer
        {"total number of ships", 12},     // spaces at 6, 13 and 16: 13
        {"thrust/weight ratio", 6},        // middle 10: "/" at 7 beats the space at 14
        {"-never split this long label", -1},
        {"abcdefghijklmnop", -1},          // nothing to break at
        {" abcdefghijklmnop", -1},         // a break only at the first character
        {"abcdefghijklmnop-", -1},         // or only at the last
        {"ab-cdefgh ijklmn", 9},           // middle 8.5: the space at 10 beats the "-" at 3
    };
    for (const row& r : rows) EXPECT_EQ(BTN_label_split_pos(r.in), r.pos) << r.in;
}

TEST(Labels, TieGoesToTheEarlierBreak)
{
    // 13 characters, middle at 7 (1-based): spaces at 5 and 9 are equally near.
    EXPECT_EQ(BTN_label_split_pos("abcd efg ijkl"), 4);
}
