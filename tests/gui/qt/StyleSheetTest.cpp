/*
 * Checks the text skinStyleSheet returns for each scheme by searching the string, without applying
 * it to a widget. One test ties the frame colour from colorScheme to the border written in the
 * sheet; the others go through the schemes for words that must be absent, or compare the sheets in
 * pairs.
 */
#include <gtest/gtest.h>

#include "gui/qt/StyleSheet.h"

using namespace gui;

TEST(StyleSheet, BlueSchemeFramesStandardControlsInItsFrameColour) {
    EXPECT_EQ(colorScheme(SkinScheme::Blue).frame, (Rgb{123, 158, 189}));
    const std::string css = skinStyleSheet(SkinScheme::Blue);
    for (const char* selector : {"QPushButton {", "QCheckBox::indicator", "QRadioButton::indicator", "QGroupBox {",
                                 "QLineEdit {", "QComboBox {", "QComboBox QAbstractItemView", "QAbstractSpinBox {"})
        EXPECT_NE(css.find(selector), std::string::npos) << selector;
    // The same frame colour in hexadecimal: 123 is 7b, 158 is 9e and 189 is bd.
    EXPECT_NE(css.find("border: 1px solid #7b9ebd"), std::string::npos);
}

TEST(StyleSheet, LeavesLabelsAndCanvasesAlone) {
    for (SkinScheme s : {SkinScheme::Blue, SkinScheme::OliveGreen, SkinScheme::Silver}) {
        const std::string css = skinStyleSheet(s);
        // A plain substring search, so a "*" in a style sheet comment would fail this as surely as
        // a "*" selector.
        for (const char* untouched : {"QLabel", "QWidget", "QFrame", "*"})
            EXPECT_EQ(css.find(untouched), std::string::npos) << untouched;
    }
}

TEST(StyleSheet, TheThreeSchemesDiffer) {
    EXPECT_NE(skinStyleSheet(SkinScheme::Blue), skinStyleSheet(SkinScheme::OliveGreen));
    EXPECT_NE(skinStyleSheet(SkinScheme::Blue), skinStyleSheet(SkinScheme::Silver));
    EXPECT_NE(skinStyleSheet(SkinScheme::OliveGreen), skinStyleSheet(SkinScheme::Silver));
}

// An image in the sheet is read through the toolkit's picture plugins, all of
// which it loads at the first paint that shows it; the tick is drawn instead.
TEST(StyleSheet, NamesNoImageFile) {
    for (SkinScheme s : {SkinScheme::Blue, SkinScheme::OliveGreen, SkinScheme::Silver})
        EXPECT_EQ(skinStyleSheet(s).find("url("), std::string::npos);
}
