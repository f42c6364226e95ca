/*
 * Holds a live input window against tables of places, texts and limits, then against the focus,
 * keys and pixels it produces. A test starts only once the window is active, since the focus
 * checks ask the application which widget has the focus. Controls are fetched by name and driven
 * with Qt events, while some results are read back through gui's by-name calls to show that both
 * views agree. The window is held by a guarded pointer that turns null on destruction; TearDown
 * and the Esc test depend on this to tell a destroyed window from a hidden one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>

#include "gui/Services.h"
#include "gui/Skin.h"
#include "gui/qt/LiveWindow.h"
#include "input/InputWindowDef.h"
#include "tests/gui/EditLimitCases.h"

using gui::LiveWindow;

namespace {

// The first matching cast wins, and a subclass counts as its Qt base. Null or any other object
// gives "?", which equals no kind in the table and so fails the comparison.
const char* kindOf(QObject* o) {
    if (qobject_cast<QLineEdit*>(o)) return "EditBox";
    if (qobject_cast<QPushButton*>(o)) return "Button";
    if (qobject_cast<QCheckBox*>(o)) return "CheckBox";
    if (qobject_cast<QGroupBox*>(o)) return "GroupBox";
    if (qobject_cast<QLabel*>(o)) return "Label";
    return "?";
}

class InputWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gui::loadWindow(input::inputWindowDef(), gui::Modality::Modeless));
        window = gui::liveWindow("InputWindow");
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        // Activation is asynchronous; without this wait the focus widget could still be null when
        // a test sends it keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override {
        // A test may have closed the window already, in which case the guarded pointer is null.
        if (window) window->close();
        // Closing only posts the deletion. It has to be delivered before the pointer can be
        // expected to be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "closing destroys the window";
    }
    template <class T>
    T* get(const char* name) const { return window->controlAs<T>(name); }
    QString focused() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString("(none)");
    }

    QPointer<LiveWindow> window;
};

// Types text key by key, as a keyboard or an input method delivers it.
void typeInto(QWidget* w, const QString& text) {
    // The character travels only in the event's text, with no key code, so Chinese characters can
    // be typed the same way as Latin ones and a length limit meets them one at a time.
    for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

}  // namespace

TEST_F(InputWindowTest, EveryControlStandsWhereTheTableSays) {
    struct Row {
        const char* name;
        const char* kind;
        int x, y, w, h;  // in the window's client coordinates
        const char* text;
        int limit;  // edit boxes: 0 for no limit of ours
    };
    // Places are given in the window's coordinates even for nested controls: 按钮2 at 8,144 stands
    // at 2,141 inside the group box.
    const Row rows[] = {
        {"编辑框2", "EditBox", 55, 77, 73, 22, "", 0},
        {"编辑框1", "EditBox", 56, 44, 375, 22, "", 0},
        {"编辑框5", "EditBox", 376, 81, 56, 22, "", 0},
        {"编辑框4", "EditBox", 280, 80, 48, 22, "", 5},
        {"编辑框3", "EditBox", 176, 79, 56, 22, "", 0},
        {"标签4", "Label", 138, 78, 32, 24, "销量：", 0},
        {"标签3", "Label", 242, 80, 32, 24, "交易：", 0},
        {"标签2", "Label", 20, 78, 32, 24, "价格：", 0},
        {"分组框1", "GroupBox", 6, 3, 456, 189, "", 0},
        // Children of the group box, moved by its place 6,3.
        {"按钮2", "Button", 8, 144, 448, 32, "马上生成！", 0},
        {"按钮1", "Button", 182, 114, 120, 24, "加载图片", 0},
        {"标签8", "Label", 144, 118, 32, 16, "图片：", 0},
        {"编辑框6", "EditBox", 56, 111, 72, 24, "", 5},
        {"标签7", "Label", 21, 113, 32, 24, "库存：", 0},
        {"标签6", "Label", 337, 85, 34, 16, "评价：", 0},
        {"选择框2", "CheckBox", 80, 17, 56, 24, "Velora", 0},
        {"选择框1", "CheckBox", 24, 16, 56, 24, "Sundok", 0},
        {"标签1", "Label", 21, 47, 32, 16, "标题：", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* w = get<QWidget>(r.name);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(kindOf(w), r.kind);
        // mapTo() adds up the offsets of the parents in between, so controls inside and outside
        // the group box compare alike.
        EXPECT_EQ(QRect(w->mapTo(window, QPoint(0, 0)), w->size()), QRect(r.x, r.y, r.w, r.h));
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(edit->text(), "");
            // A limit of 0 in the table means the box must still accept at least 30000 characters,
            // not that its maxLength is 0.
            if (r.limit) EXPECT_EQ(edit->maxLength(), r.limit);
            else EXPECT_GE(edit->maxLength(), 30000);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(label->text(), QString::fromUtf8(r.text));
            EXPECT_FALSE(label->wordWrap());
            EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(r.text));
        }
    }
    EXPECT_NE(window->control("通用对话框1"), nullptr);
    EXPECT_EQ(window->size(), QSize(469, 196));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Sundok/Velora - Velora/Sundok Quorrel截图生成工具 - Dovrek"));
    EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(InputWindowTest, FooterSitsInAGapOfTheGroupsBottomLine) {
    auto* footer = get<QLabel>("标签5");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->text(), QString::fromUtf8("Dovrek 出品"));
    const QRect r(footer->mapTo(window, QPoint(0, 0)), footer->size());
    // The group box starts at row 3 and is 189 high, so its last row is 3 + 189 - 1 = 191, where
    // its bottom line is drawn.
    const int line = 3 + 189 - 1;
    EXPECT_TRUE(QRect(QPoint(0, 0), window->size()).contains(r)) << "wholly inside the client area";
    EXPECT_LE(r.top(), line);
    EXPECT_GE(r.bottom(), line);
    // The group's centre is 6 + 228 = 234. One pixel of slack absorbs the integer halving and
    // QRect's right edge, which is the last column inside.
    EXPECT_LE(std::abs((r.left() + r.right()) / 2 - (6 + 456 / 2)), 1) << "centred on the group box";
    EXPECT_TRUE(footer->autoFillBackground());
    // It lies over the group box, so its face hides the line behind the text.
    EXPECT_EQ(window->childAt(r.center()), footer);
    const QImage shot = window->grab().toImage();
    // Both samples lie on row 191: just inside the footer the window's face must show, and at
    // column 20, clear of the footer, the frame's line.
    EXPECT_EQ(shot.pixelColor(r.left() + 1, line), window->palette().color(QPalette::Window));
    EXPECT_EQ(shot.pixelColor(20, line), QColor(123, 158, 189));
}

TEST_F(InputWindowTest, OpensCentredWithSundokTickedAndTheFocusOnMonthlySales) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // pos() is the corner of the window's frame, so the size used is larger than the client's 469
    // by 196. On a 1920 by 1080 screen this gives 722, 429, both halves rounded down.
    EXPECT_EQ(window->pos(), QPoint((screen.width() - 475) / 2, (screen.height() - 221) / 2));
    EXPECT_TRUE(get<QCheckBox>("选择框1")->isChecked());
    EXPECT_FALSE(get<QCheckBox>("选择框2")->isChecked());
    EXPECT_EQ(focused(), "编辑框3");
}

TEST_F(InputWindowTest, TabWalksTheFocusOrderBothWaysAndWraps) {
    const QStringList order{"编辑框3", "编辑框4", "编辑框5", "选择框1", "选择框2",
                            "编辑框1", "编辑框2", "编辑框6", "按钮1", "按钮2", "选择框3"};
    // Starts with the control focused on opening; eleven Tabs then make twelve entries, the last
    // being the first control again.
    QStringList forward{focused()};
    for (int i = 0; i < order.size(); ++i) {
        // Asks for the focus widget anew on each pass, so a Tab leaves from wherever the previous
        // one arrived.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << focused();
    }
    EXPECT_EQ(forward, order + QStringList{"编辑框3"});

    // The forward walk has wrapped, so this one starts at 编辑框3 too.
    QStringList backward{focused()};
    for (int i = 0; i < order.size(); ++i) {
        // Qt reports Shift+Tab as its own key, Key_Backtab, with the shift modifier still set.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << focused();
    }
    // The start comes first, then the order from its end: 编辑框3, 选择框3, 按钮2 and so on, back to 编辑框3.
    QStringList reversed{"编辑框3"};
    for (auto it = order.rbegin(); it != order.rend(); ++it) reversed << *it;
    EXPECT_EQ(backward, reversed);
}

TEST_F(InputWindowTest, StockAndTransactionsTakeFiveCharactersTheOthersAnyLength) {
    // 19 characters repeated 20 times make 380, far over the limit of five; the limited boxes keep
    // 很长的商品.
    const QString longText = QString::fromUtf8("很长的商品标题 Long title ").repeated(20);
    for (const char* name : {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5", "编辑框6"}) {
        SCOPED_TRACE(name);
        auto* edit = get<QLineEdit>(name);
        edit->setFocus();
        typeInto(edit, longText);
        const bool limited = QString(name) == "编辑框4" || QString(name) == "编辑框6";
        EXPECT_EQ(edit->text(), limited ? longText.left(5) : longText);
        EXPECT_EQ(gui::readText("InputWindow", name), edit->text().toStdString());
    }
    auto* stock = get<QLineEdit>("编辑框6");
    stock->clear();
    QTest::keyClicks(stock, "123456");
    EXPECT_EQ(stock->text(), "12345") << "the sixth character is refused";
    auto* transactions = get<QLineEdit>("编辑框4");
    transactions->clear();
    // The limit counts characters, not bytes: five of these take 15 bytes in UTF-8 and are still
    // kept.
    typeInto(transactions, QString::fromUtf8("一二三四五六"));
    EXPECT_EQ(transactions->text(), QString::fromUtf8("一二三四五"));
}

TEST_F(InputWindowTest, EnterPressesNothingAndKeepsTheFocus) {
    int clicks = 0;
    for (const char* b : {"按钮1", "按钮2"})
        QObject::connect(get<QPushButton>(b), &QPushButton::clicked, [&] { ++clicks; });
    for (const char* name : {"编辑框3", "选择框1", "选择框2", "按钮1", "按钮2", "编辑框1"}) {
        get<QWidget>(name)->setFocus();
        // Key_Return is the main key and Key_Enter the one on the keypad; they are distinct in Qt,
        // so both are tried.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(focused(), name);
    }
    // Checked once after the whole loop, so it covers Enter sent from the edit and check boxes as
    // well as from the buttons themselves.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(get<QCheckBox>("选择框1")->isChecked());
    EXPECT_FALSE(get<QCheckBox>("选择框2")->isChecked());
}

TEST_F(InputWindowTest, EscClosesTheWindowFromAnyControl) {
    for (const char* name : {"编辑框1", "选择框2", "按钮2"}) {
        // The round before destroyed the window, so a later round loads a new one through the
        // fixture. The first round uses the window SetUp already made.
        if (!window) SetUp();
        SCOPED_TRACE(name);
        get<QWidget>(name)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

TEST_F(InputWindowTest, TheBlueSkinDrawsTheStandardControlsOnly) {
    // The same colour as the pixels below: 7b, 9e, bd are 123, 158, 189.
    EXPECT_TRUE(qApp->styleSheet().contains("#7b9ebd"));
    const QImage button = get<QPushButton>("按钮2")->grab().toImage();
    // The middle of the top row lies on the frame, away from the corners.
    EXPECT_EQ(button.pixelColor(button.width() / 2, 0), QColor(123, 158, 189));
    const QImage edit = get<QLineEdit>("编辑框1")->grab().toImage();
    EXPECT_EQ(edit.pixelColor(edit.width() / 2, 0), QColor(123, 158, 189));
    EXPECT_EQ(edit.pixelColor(edit.width() / 2, edit.height() / 2), QColor(Qt::white));
    // A label keeps the window's face: no frame, no fill of the skin's.
    const QImage label = get<QLabel>("标签2")->grab().toImage();
    EXPECT_EQ(label.pixelColor(0, 0), window->palette().color(QPalette::Window));
}

// The tick is the skin's 9 x 9 mark, centred inside the box's frame: ink where
// the pattern has it, the box's face elsewhere; an unticked box has no ink.
TEST_F(InputWindowTest, ATickedBoxShowsTheSkinsTick) {
    const QColor ink(30, 63, 102);
    // Returns the mark area as lines of '#' for ink and '.' for anything else, the form in which
    // the expected tick is built below, so a failure prints both shapes.
    auto inkIn = [&](QCheckBox* box) {
        const QImage image = box->grab().toImage();
        QStyleOptionButton option;
        option.initFrom(box);
        // The style is asked where it puts the box, since that depends on the control's size and
        // the skin; the offsets of 1 below step over the frame.
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        std::string rows;
        for (int y = 0; y < gui::kTickSize; ++y) {
            for (int x = 0; x < gui::kTickSize; ++x)
                rows += image.pixelColor(indicator.left() + 1 + x, indicator.top() + 1 + y) == ink ? '#' : '.';
            rows += '\n';
        }
        return rows;
    };
    std::string tick;
    for (const char* row : gui::kTick) tick += std::string(row) + '\n';
    ASSERT_TRUE(get<QCheckBox>("选择框1")->isChecked());
    EXPECT_EQ(inkIn(get<QCheckBox>("选择框1")), tick);
    std::string blank;
    for (int y = 0; y < gui::kTickSize; ++y) blank += std::string(gui::kTickSize, '.') + '\n';
    EXPECT_EQ(inkIn(get<QCheckBox>("选择框2")), blank);
    // Ticking the second box must also wipe the ink from the first, as the two exclude each other.
    QTest::mouseClick(get<QCheckBox>("选择框2"), Qt::LeftButton);
    EXPECT_EQ(inkIn(get<QCheckBox>("选择框2")), tick);
    EXPECT_EQ(inkIn(get<QCheckBox>("选择框1")), blank);
}

TEST_F(InputWindowTest, TheMarketplaceNamesAreDrawnWholeWithinTheirBoxes) {
    // Whatever the face: ink well into the room after the box, and none in the
    // last column, where a cut would leave it. A face twice as wide shows the narrowing.
    for (const bool wide : {false, true}) {
        for (const char* name : {"选择框1", "选择框2"}) {
            SCOPED_TRACE(std::string(name) + (wide ? ", in a wide face" : ""));
            auto* box = get<QCheckBox>(name);
            if (wide) {
                QFont font = box->font();
                // The stretch is a percentage of the normal width, so 200 doubles it.
                font.setStretch(200);
                box->setFont(font);
            }
            const QImage image = box->grab().toImage();
            // Stays -1 if no ink is found, which fails the first check below. A pixel counts as
            // ink when it is more than half opaque and darker than mid grey.
            int rightmost = -1;
            // Starts past the box and its spacing, so the frame and the tick are not taken for
            // text.
            for (int x = gui::kCheckBoxSize + gui::kCheckBoxSpacing; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128) rightmost = std::max(rightmost, x);
            // In an image 56 wide the last ink must fall in columns 29 to 54: past the middle, so
            // the name is really there, and short of column 55.
            EXPECT_GT(rightmost, image.width() / 2);
            EXPECT_LT(rightmost, image.width() - 1) << "cut at the control's edge";
        }
    }
}

// The commands fill a page with no input window, cutting each figure by the
// rule the edit boxes keep; here the real box keeps what that rule says.
TEST_F(InputWindowTest, AnEditBoxKeepsWhatTheSharedCutSays) {
    auto* stock = get<QLineEdit>("编辑框6");
    // The shared cases are worked out for this limit, so comparing them means nothing unless the
    // real box has the same one.
    ASSERT_EQ(stock->maxLength(), edit_limit::kLimit);
    for (const edit_limit::Case& c : edit_limit::kCases) {
        // Written by the program, not typed, so this shows the cut on a whole text set at once;
        // the new text replaces that of the case before.
        gui::writeText("InputWindow", "编辑框6", c.written);
        EXPECT_EQ(gui::readText("InputWindow", "编辑框6"), c.kept) << c.written;
    }
}
