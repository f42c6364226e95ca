/*
 * Exercises CommonDlg::show in two ways. With a dialog hook set, the hook receives the request and
 * its answer stands for the user's choice. Without one, a zero-delay timer is queued before show,
 * which does not return until the dialog ends, and the timer's callback works on the real
 * QFileDialog from inside its event loop. Callbacks and hooks write to the test's locals, so
 * results are mostly compared after show returns.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "gui/Services.h"
#include "gui/qt/CommonDlg.h"
#include "tests/support/IfCutShort.h"

using namespace gui;

namespace {

// The dialog's parts, found by what they are rather than by Qt's private object names.
QComboBox* filterCombo(QFileDialog* fd) {
    // Matches on the text of the first entry, since a file dialog holds other combo boxes too.
    // Both value(0) and the count check cope with empty lists.
    for (QComboBox* combo : fd->findChildren<QComboBox*>())
        if (combo->count() > 0 && combo->itemText(0) == fd->nameFilters().value(0)) return combo;
    return nullptr;
}
QLineEdit* nameEdit(QFileDialog* fd) {
    // A label's buddy is the field it captions. qobject_cast turns a missing buddy, or one of
    // another type, into null, so those labels are passed over.
    for (QLabel* label : fd->findChildren<QLabel*>())
        if (auto* edit = qobject_cast<QLineEdit*>(label->buddy())) return edit;
    return nullptr;
}
QLabel* nameLabel(QFileDialog* fd) {
    // The test for a null buddy matters: were there no name field, nameEdit would return null and
    // a label without a buddy would compare equal to it.
    for (QLabel* label : fd->findChildren<QLabel*>())
        if (label->buddy() && label->buddy() == nameEdit(fd)) return label;
    return nullptr;
}
bool hasChinese(const QString& s) {
    // The range is the basic block of CJK ideographs. One such character is enough, and full-width
    // punctuation does not count.
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

}  // namespace

TEST(CommonDlg, OkKeepsThePathAndTheNextShowStartsThere) {
    std::vector<DialogRequest> seen;
    // Captured by reference below, so changing it later changes what the hook answers: a path
    // means OK, nullopt means Cancel.
    std::optional<std::string> answer = "/tmp/x/a.jpg";
    setDialogHook([&](const DialogRequest& r) {
        seen.push_back(r);
        return answer;
    });
    CommonDlg dlg;
    dlg.kind = DialogKind::Save;
    // Pairs of description and pattern, each field closed by a bar. The four fields here become
    // two name filters, and the descriptions stay as they are because they already show their
    // pattern.
    dlg.filter = "JPG图片(*.jpg)|*.jpg|BMP图片(*.bmp)|*.bmp|";
    dlg.defaultSuffix = "jpg";
    EXPECT_TRUE(dlg.show(nullptr));
    EXPECT_EQ(dlg.fileName, "/tmp/x/a.jpg");

    answer.reset();  // Cancel
    EXPECT_FALSE(dlg.show(nullptr));
    EXPECT_EQ(dlg.fileName, "/tmp/x/a.jpg") << "Cancel leaves the name";
    // Cleared before the ASSERT below, which can leave the test early: the hook refers to locals
    // that die with the test.
    setDialogHook(nullptr);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, DialogKind::Save);
    EXPECT_EQ(seen[0].nameFilters, (QStringList{"JPG图片(*.jpg)", "BMP图片(*.bmp)"}));
    EXPECT_EQ(seen[0].defaultSuffix, "jpg");
    EXPECT_EQ(seen[0].startPath, "");
    // The same dlg served both shows, so the name kept from the first is where the second starts.
    EXPECT_EQ(seen[1].startPath, "/tmp/x/a.jpg");
}

TEST(CommonDlg, ShowsQtsOwnOpenDialogListingEveryFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("photo.any");
    // The file has to exist, as the dialog is in ExistingFile mode. The temporary QFile closes at
    // the end of the statement and leaves an empty file behind.
    QFile(file).open(QIODevice::WriteOnly);

    QStringList filters;
    QTimer::singleShot(0, [&] {
        testing_support::IfCutShort guard;
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        EXPECT_TRUE(fd->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(fd->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(fd->fileMode(), QFileDialog::ExistingFile);
        filters = fd->nameFilters();
        fd->selectFile(file);
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(fd, "accept");
    });
    CommonDlg dlg;
    EXPECT_TRUE(dlg.show(nullptr));
    EXPECT_EQ(dlg.fileName, file.toStdString());
    // No filter was set on dlg, and one entry that matches every file takes its place.
    EXPECT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters.value(0).contains("(*)")) << filters.value(0).toStdString();
}

TEST(CommonDlg, ASaveDialogNameTakesTheExtensionOfTheFilterChosen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        int filter;
        const char* typed;
        const char* expected;
    };
    // The second case tells the chosen filter from the default suffix: with filter 1, "b" becomes
    // "b.bmp" although defaultSuffix is "jpg". The third shows that a typed extension is kept.
    for (const Case c : {Case{0, "a", "a.jpg"}, Case{1, "b", "b.bmp"}, Case{1, "c.png", "c.png"}}) {
        SCOPED_TRACE(c.typed);
        QTimer::singleShot(0, [&] {
            testing_support::IfCutShort guard;
            auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(fd, nullptr);
            EXPECT_EQ(fd->acceptMode(), QFileDialog::AcceptSave);
            QComboBox* combo = filterCombo(fd);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->count(), 2);
            // A key press makes the combo box emit its activated signal, which setting the index
            // from code does not.
            for (int i = 0; i < c.filter; ++i) QTest::keyClick(combo, Qt::Key_Down);  // as a user picks it
            // The typed names are bare, so the folder has to be set for them to land in dir.
            fd->setDirectory(dir.path());
            QLineEdit* name = nameEdit(fd);
            ASSERT_NE(name, nullptr);
            name->setText(c.typed);
            QMetaObject::invokeMethod(fd, "accept");
        });
        CommonDlg dlg;
        dlg.kind = DialogKind::Save;
        dlg.filter = QString::fromUtf8("JPG图片(*.jpg)|*.jpg|BMP图片(*.bmp)|*.bmp|");
        dlg.defaultSuffix = "jpg";
        EXPECT_TRUE(dlg.show(nullptr));
        EXPECT_EQ(dlg.fileName, dir.filePath(c.expected).toStdString());
    }
}

TEST(CommonDlg, SuffixOfANameFilter) {
    // A suffix comes back only when the filter has a single pattern with an extension. Several
    // patterns, a bare star or no parentheses give an empty string.
    EXPECT_EQ(suffixOfNameFilter(QString::fromUtf8("BMP图片(*.bmp)")), "bmp");
    EXPECT_EQ(suffixOfNameFilter("Pictures (*.jpg *.bmp)"), "");
    EXPECT_EQ(suffixOfNameFilter("All (*)"), "");
    EXPECT_EQ(suffixOfNameFilter("odd"), "");
}

namespace {

// Runs `inside` on the file dialog once it is up, then shows a save dialog.
bool showSaveDialog(CommonDlg& dlg, const std::function<void(QFileDialog*)>& inside) {
    // Capturing by reference is sound here because show, below, keeps this frame alive while the
    // callback runs.
    QTimer::singleShot(0, [&] {
        testing_support::IfCutShort guard;
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        inside(fd);
    });
    dlg.kind = DialogKind::Save;
    dlg.filter = QString::fromUtf8("JPG图片(*.jpg)|*.jpg|");
    dlg.defaultSuffix = "jpg";
    return dlg.show(nullptr);
}

}  // namespace

TEST(CommonDlg, TheDialogsSpeakChineseAndKeepTheSystemsTitle) {
    QString title, save, cancel, nameCaption;
    CommonDlg dlg;
    EXPECT_FALSE(showSaveDialog(dlg, [&](QFileDialog* fd) {
        title = fd->windowTitle();
        auto* buttons = fd->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        // button() returns null for a button the box lacks. The text then stays empty and fails
        // the check for Chinese below instead of crashing here.
        save = buttons->button(QDialogButtonBox::Save) ? buttons->button(QDialogButtonBox::Save)->text() : QString();
        cancel = buttons->button(QDialogButtonBox::Cancel)->text();
        QLabel* label = nameLabel(fd);
        ASSERT_NE(label, nullptr);
        nameCaption = label->text();
        fd->reject();
    }));
    // The toolkit's own Chinese, whatever its version words it as.
    for (const QString& text : {title, save, cancel, nameCaption}) EXPECT_TRUE(hasChinese(text)) << text.toStdString();
    EXPECT_TRUE(save.contains(QString::fromUtf8("保存"))) << save.toStdString();
    EXPECT_TRUE(cancel.contains(QString::fromUtf8("取消"))) << cancel.toStdString();
}

TEST(CommonDlg, TheSaveDialogStaysOpenOnAFolderThatDoesNotExist) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<QString> messages;
    setMessageHook([&](const std::string& m) { messages.push_back(QString::fromStdString(m)); });
    bool stayedOpen = false;
    CommonDlg dlg;
    // Both attempts run in one callback: the first Return is refused, so the dialog and its name
    // field are still there for the second.
    const bool accepted = showSaveDialog(dlg, [&](QFileDialog* fd) {
        QLineEdit* name = nameEdit(fd);
        ASSERT_NE(name, nullptr);
        name->setText(dir.filePath("missing/a.jpg"));
        QTest::keyClick(name, Qt::Key_Return);  // as a user confirms it
        // keyClick delivers the key before it returns, so the refusal has already happened when
        // this is read.
        stayedOpen = fd->isVisible();
        name->setText(dir.filePath("a.jpg"));  // the user mends the path
        QTest::keyClick(name, Qt::Key_Return);  // as a user confirms it
    });
    setMessageHook(nullptr);
    EXPECT_TRUE(stayedOpen);
    // One message for two confirmations: the mended path raises none.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8("不存在"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(dir.filePath("missing"))) << messages[0].toStdString();
    EXPECT_TRUE(accepted);
    EXPECT_EQ(dlg.fileName, dir.filePath("a.jpg").toStdString());
}

TEST(CommonDlg, QtNameFilters) {
    struct Case {
        FilterEntry entry;
        std::string expected;
    };
    // Semicolons become spaces, and blanks or a trailing semicolon add no empty pattern. A
    // description that already ends in its pattern is not given it twice, and an empty pattern
    // turns into a star.
    const Case cases[] = {
        {{"JPG图片(*.jpg)", "*.jpg"}, "JPG图片(*.jpg)"},
        {{"Pictures", "*.jpg;*.bmp"}, "Pictures (*.jpg *.bmp)"},
        {{"Pictures", "*.jpg; *.bmp;"}, "Pictures (*.jpg *.bmp)"},
        {{"", "*.png"}, "(*.png)"},
        {{"Everything", ""}, "Everything (*)"},
    };
    for (const auto& c : cases) EXPECT_EQ(gui::qtNameFilter(c.entry), c.expected) << c.entry.description;
}
