// The hint texts, read as code points: lengths, the spaces that belong to a text, and
// the script of each letter, where a look-alike would pass a glance.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <algorithm>
#include <string_view>

#include "expected_popups.h"
#include "popup_fixture.h"

using popup_test::hintOf;

namespace {

struct Length {
    // The lookup key passed to hintOf, spelled as in popup_expect::kPopups.
    std::string_view hotspot;
    int codePoints;
};

// Hotspots that share a text must have equal lengths here: Label17 and Label22 are both 61,
// Label19 and Label20 both 97, Label29 and Label30 both 29. Spaces at the ends count too, so
// Label18 with its leading space is 62 against 61 for Label21.
constexpr Length kLengths[] = {
    {"Label1", 57},   {"Label4", 33},  {"Label5", 56},  {"Label6", 55},   {"Label7", 47},
    {"Label8", 45},   {"Label9", 54},  {"Label10", 53}, {"Label11", 29},  {"Label12", 31},
    {"Label13", 94},  {"Label14", 64}, {"Label15", 48}, {"Label16", 81},  {"Label17", 61},
    {"Label18", 62},  {"Label19", 97}, {"Label20", 97}, {"Label21", 61},  {"Label22", 61},
    {"Label23", 122}, {"Label24", 73}, {"Label25", 60}, {"Label26", 119}, {"Label27", 51},
    {"Label28", 6},   {"Label29", 29}, {"Label30", 29}, {"Label31", 66},  {"Label32", 110},
};

// А to я: Ё and ё, outside this range, do not occur.
bool isCyrillic(QChar c) {
    // The 64 code points in this range are the capitals followed directly by the small letters, so
    // one comparison covers both cases.
    return c.unicode() >= 0x0410 && c.unicode() <= 0x044F;
}
bool isLatin(QChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

TEST(HintTexts, EveryHotspotHasATextOfItsLength) {
    for (const Length& row : kLengths) {
        const QString text = hintOf(row.hotspot);
        // No surrogates occur, so UTF-16 units are code points.
        EXPECT_EQ(text.toUcs4().size(), row.codePoints) << row.hotspot;
        // A surrogate pair would make this size one larger than the code point count, so both
        // checks can hold together only when the text has none.
        EXPECT_EQ(text.size(), row.codePoints) << row.hotspot;
    }
    // These two labels are not in kPopups; hintOf must give an empty string for them.
    EXPECT_TRUE(hintOf("Label2").isEmpty());
    EXPECT_TRUE(hintOf("Label3").isEmpty());
}

TEST(HintTexts, TwentySevenDistinctTextsWithThreeSharedPairs) {
    QSet<QString> distinct;
    // The set drops repeats: 30 hotspots less one for each of the three shared pairs leaves 27.
    for (const auto& row : popup_expect::kPopups) distinct.insert(hintOf(row.hotspot));
    EXPECT_EQ(distinct.size(), 27);
    EXPECT_EQ(hintOf("Label17"), hintOf("Label22"));  // Alt
    EXPECT_EQ(hintOf("Label19"), hintOf("Label20"));  // Shift
    EXPECT_EQ(hintOf("Label29"), hintOf("Label30"));  // Windows
    EXPECT_EQ(hintOf("Label28"), QStringLiteral("Пробел"));
}

TEST(HintTexts, SpacesThatBelongToTheTexts) {
    const QString leftCtrl = hintOf("Label18"), rightCtrl = hintOf("Label21");
    EXPECT_EQ(leftCtrl[0], QChar(0x20));
    EXPECT_EQ(rightCtrl[0], QChar(0x43));
    // Apart from the leading space the two Ctrl texts are identical, so the position checked next
    // holds for the left one too, shifted by one to 14.
    EXPECT_EQ(leftCtrl.mid(1), rightCtrl);
    EXPECT_EQ(rightCtrl.indexOf(QStringLiteral(")  -")), 13);

    const QString shift = hintOf("Label19");
    EXPECT_TRUE(shift.startsWith(QStringLiteral("SHIFT  - ")));
    // Exactly two double spaces: one is after SHIFT, the other is located by the next check, which
    // leaves no room for a third.
    EXPECT_EQ(shift.count(QStringLiteral("  ")), 2);
    EXPECT_NE(shift.indexOf(QStringLiteral("и  знаков")), -1);

    const QString insert = hintOf("Label23");
    EXPECT_EQ(insert.back(), QChar(0x20));
    EXPECT_TRUE(insert.endsWith(QStringLiteral("записи ")));

    // Nowhere else a space at either end or two in a row, and no other kind of space.
    for (const auto& row : popup_expect::kPopups) {
        const QString text = hintOf(row.hotspot);
        const std::string_view id = row.hotspot;
        const bool doubled =
            id == "Label18" || id == "Label21" || id == "Label19" || id == "Label20";
        // Comparing two booleans tests both directions: a missing space in Label18 fails just as
        // an extra one elsewhere does.
        EXPECT_EQ(text.startsWith(' '), id == "Label18") << id;
        EXPECT_EQ(text.endsWith(' '), id == "Label23") << id;
        EXPECT_EQ(text.contains(QStringLiteral("  ")), doubled) << id;
        // A tab or line break would raise the first count but not the second.
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\s"))), text.count(' ')) << id;
    }
}

TEST(HintTexts, EachWordIsWrittenInOneScript) {
    for (const auto& row : popup_expect::kPopups) {
        const QString text = hintOf(row.hotspot);
        const std::string_view id = row.hotspot;
        for (QChar c : text) {
            const bool allowed =
                isCyrillic(c) || isLatin(c) || c == ' ' || QStringLiteral("-(),./1").contains(c);
            EXPECT_TRUE(allowed) << id << ": U+" << std::hex << int(c.unicode());
        }
        // The digit 1 separates words as well, so a key name such as F1 is judged by its F alone.
        static const QRegularExpression separators(QStringLiteral("[ \\-(),./1]+"));
        for (const QString& word : text.split(separators, Qt::SkipEmptyParts)) {
            // One look-alike letter makes both this and the Cyrillic test false, which fails the
            // word.
            const bool latin = std::all_of(word.begin(), word.end(), isLatin);
            const bool cyrillic = std::all_of(word.begin(), word.end(), isCyrillic);
            EXPECT_TRUE(latin || cyrillic) << id << ": " << word.toStdString();
        }
        // Hyphens stand between spaces.
        for (qsizetype at = text.indexOf('-'); at >= 0; at = text.indexOf('-', at + 1))
            EXPECT_TRUE(at > 0 && text[at - 1] == ' ' && at + 1 < text.size() &&
                        text[at + 1] == ' ')
                << id << " at " << at;
    }
}

TEST(HintTexts, LettersThatLookAlikeAcrossScripts) {
    // Latin C in ESC and CTRL.
    EXPECT_TRUE(hintOf("Label1").startsWith(QStringLiteral("ESC - ")));
    // Compared by number, since a literal holding the wrong letter would look the same in the
    // source.
    EXPECT_EQ(hintOf("Label1")[2], QChar(0x43));
    EXPECT_EQ(hintOf("Label21").left(4), QStringLiteral("CTRL"));
    // Cyrillic с in "с другими", both Cyrillic letters of "Во".
    for (std::string_view id : {"Label17", "Label18", "Label19", "Label21"}) {
        const QString text = hintOf(id);
        // The search finds the space, and one step back is the single letter before it. If nothing
        // is found, -1 becomes -2 and the assertion stops the test before the text is indexed.
        const qsizetype at = text.indexOf(QStringLiteral(" другими")) - 1;
        ASSERT_GT(at, 0) << id;
        EXPECT_EQ(text[at], QChar(0x0441)) << id;
    }
    const QString insert = hintOf("Label23");
    // Skips the full stop and the space to reach the first letter of the next sentence.
    const qsizetype vo = insert.indexOf(QStringLiteral(". ")) + 2;
    EXPECT_EQ(insert[vo], QChar(0x0412));
    EXPECT_EQ(insert[vo + 1], QChar(0x043E));
    // The context-menu text starts in lower case.
    EXPECT_EQ(hintOf("Label31")[0], QChar(0x0432));
}
