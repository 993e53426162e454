#include <QtTest>

#include <QLabel>
#include <QScreen>
#include <QTreeView>

#include "controls/fileselector.h"
#include "controls/iconbutton.h"
#include "controls/raisedbutton.h"
#include "controls/singlecolumnfilesystemmodel.h"
#include "controls/xatomhelper.h"
#include "support/zetimerwait.h"

class TestFileSelector : public QObject
{
    Q_OBJECT

private slots:
    void newSelectorShowsTreeBelowRootWithNameColumnOnly();
    void treeListsRealDirectoriesOnly();
    void acceptAppearsOnlyAfterAClick();
    void result_data();
    void result();
    void newFolderDoesNothingAndRemoveStaysHidden();
    void iconLabelFollowsTheIcon();
    void maximisedSelectorIsNotDragged();
    void repaintsWhenTheCompositorToggles();
    void outlineCoversTheBorderPixelsWhole();
};

namespace {

RaisedButton *button_of(FileSelector &selector, const QString &text)
{
    for (auto *button : selector.findChildren<QAbstractButton *>())
        if (button->text() == text)
            return qobject_cast<RaisedButton *>(button);
    return nullptr;
}

QTreeView *tree_of(FileSelector &selector)
{
    return selector.findChild<QTreeView *>();
}

QLabel *icon_label_of(FileSelector &selector)
{
    return selector.findChildren<QLabel *>().value(0);
}

// Waits until the tree shows the directories under "/" and returns the row of /usr.
QModelIndex usr_row(FileSelector &selector)
{
    QTreeView *tree = tree_of(selector);
    auto *model = qobject_cast<SingleColumnFileSystemModel *>(tree->model());
    QModelIndex usr;
    (void)QTest::qWaitFor([&]() {
        usr = model->index(QStringLiteral("/usr"));
        return usr.isValid() && usr.parent() == tree->rootIndex() && tree->visualRect(usr).isValid();
    }, 5000);
    return usr;
}

struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

}

void TestFileSelector::newSelectorShowsTreeBelowRootWithNameColumnOnly()
{
    FileSelector selector(QStringLiteral("Backup location"), QStringLiteral("Choose where the backup goes."));
    QCOMPARE(selector.windowTitle(), QStringLiteral("Backup location"));
    QCOMPARE(selector.size(), QSize(540, 460));
    QCOMPARE(selector.property("useStyleWindowManager"), QVariant(false));
    QTreeView *tree = tree_of(selector);
    auto *model = qobject_cast<SingleColumnFileSystemModel *>(tree->model());
    QVERIFY(model);
    QCOMPARE(model->parent(), &selector);
    QVERIFY(tree->isHeaderHidden());
    QCOMPARE(model->filePath(tree->rootIndex()), QStringLiteral("/"));
    QCOMPARE(model->columnCount(tree->rootIndex()), 1);
    QCOMPARE(model->columnCount(), 1);
    QVERIFY(usr_row(selector).isValid());
}

void TestFileSelector::treeListsRealDirectoriesOnly()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("plain/inner")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral(".hidden")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("plain")), dir.filePath(QStringLiteral("link"))));
    QFile file(dir.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    FileSelector selector(QStringLiteral("t"), QStringLiteral("m"));
    auto *model = qobject_cast<SingleColumnFileSystemModel *>(tree_of(selector)->model());
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    const QModelIndex parent = model->index(dir.path());
    model->fetchMore(parent);
    // The model's thread has read the whole directory, and what it found has been entered.
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(loaded.cbegin(), loaded.cend(),
                                         [&dir](const QList<QVariant> &signal) { return signal.value(0).toString() == dir.path(); }),
                             20000);
    QVERIFY(timers_due_have_fired(50));
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->index(row, 0, parent).data().toString();
    QCOMPARE(names, QStringList{QStringLiteral("plain")});
}

void TestFileSelector::acceptAppearsOnlyAfterAClick()
{
    FileSelector selector(QStringLiteral("t"), QStringLiteral("m"));
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    RaisedButton *accept = button_of(selector, QStringLiteral("Accept"));
    QVERIFY(accept);
    QVERIFY(accept->isHidden());
    QTreeView *tree = tree_of(selector);
    const QModelIndex usr = usr_row(selector);
    QVERIFY(usr.isValid());

    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    QVERIFY(tree->currentIndex().isValid());
    QVERIFY(accept->isHidden());

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(usr).center());
    QVERIFY(!accept->isHidden());
    QCOMPARE(selector.selected_path(), QStringLiteral("/usr"));
    // A click beside every item does not hide it again.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, tree->viewport()->height() - 2));
    QVERIFY(!accept->isHidden());
}

void TestFileSelector::result_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Accept") << QStringLiteral("Accept") << int(QDialog::Accepted);
    QTest::newRow("Cancel") << QStringLiteral("Cancel") << int(QDialog::Rejected);
    QTest::newRow("Escape") << QStringLiteral("Escape") << int(QDialog::Rejected);
    QTest::newRow("close") << QStringLiteral("close") << int(QDialog::Rejected);
}

void TestFileSelector::result()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    FileSelector selector(QStringLiteral("t"), QStringLiteral("m"));
    QTimer::singleShot(0, &selector, [&]() {
        const QModelIndex usr = usr_row(selector);
        QTreeView *tree = tree_of(selector);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(usr).center());
        if (how == QLatin1String("Escape"))
            QTest::keyClick(&selector, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            selector.close();
        else
            QTest::mouseClick(button_of(selector, how), Qt::LeftButton);
    });
    QCOMPARE(selector.exec(), result);
    QCOMPARE(selector.selected_path(), QStringLiteral("/usr"));
}

void TestFileSelector::newFolderDoesNothingAndRemoveStaysHidden()
{
    QTemporaryDir dir;
    FileSelector selector(QStringLiteral("t"), QStringLiteral("m"));
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    RaisedButton *create = button_of(selector, QStringLiteral("New Folder"));
    QCOMPARE(create->toolTip(), QStringLiteral("New Folder"));
    QCOMPARE(create->role(), ButtonRole::Primary);
    QTest::mouseClick(create, Qt::LeftButton);
    QVERIFY(selector.isVisible());
    QCOMPARE(selector.result(), 0);
    auto *remove = selector.findChild<IconButton *>();
    QCOMPARE(remove->text(), QStringLiteral("Remove Folder"));
    QVERIFY(remove->isHidden());
    selector.create();
    selector.remove();
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(QFileInfo::exists(QStringLiteral("/usr")));
}

void TestFileSelector::iconLabelFollowsTheIcon()
{
    {
        QApplication::setWindowIcon(QIcon());
        FileSelector selector(QStringLiteral("t"), QStringLiteral("m"));
        QVERIFY(icon_label_of(selector)->isHidden());
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        selector.set_icon(pixmap);
        QVERIFY(!icon_label_of(selector)->isHidden());
        QVERIFY(!selector.windowIcon().isNull());
        selector.set_icon(QPixmap());
        QVERIFY(icon_label_of(selector)->isHidden());
    }
    QPixmap app(32, 32);
    app.fill(Qt::blue);
    QApplication::setWindowIcon(QIcon(app));
    FileSelector selector(QStringLiteral("t"), QStringLiteral("m"));
    QLabel *label = icon_label_of(selector);
    QVERIFY(!label->isHidden());
    QCOMPARE(label->pixmap(Qt::ReturnByValue).toImage().pixelColor(10, 10), QColor(Qt::blue));
    QApplication::setWindowIcon(QIcon());
}

void TestFileSelector::maximisedSelectorIsNotDragged()
{
    FileSelector selector(QStringLiteral("t"), QStringLiteral("m"));
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    auto drag = [&selector](const QPoint &by) {
        const QPoint start = selector.mapToGlobal(QPoint(300, 10));
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(300, 10), start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&selector, &press);
        QMouseEvent move(QEvent::MouseMove, QPoint(300, 10) + by, start + by, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&selector, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(300, 10) + by, start + by, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&selector, &release);
    };
    const QPoint before = selector.pos();
    drag(QPoint(30, 20));
    QTRY_COMPARE(selector.pos(), before + QPoint(30, 20));

    selector.setWindowState(Qt::WindowMaximized);
    QTRY_COMPARE(selector.geometry(), selector.screen()->availableGeometry());
    const QPoint maximised = selector.pos();
    drag(QPoint(30, 20));
    QVERIFY(timers_due_have_fired(50));
    QCOMPARE(selector.pos(), maximised);
}

void TestFileSelector::repaintsWhenTheCompositorToggles()
{
    FileSelector selector(QStringLiteral("t"), QStringLiteral("m"));
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    const QImage image = selector.grab().toImage();
    // The fill is white at the top and light blue at the bottom.
    QVERIFY(image.pixelColor(270, 2).red() >= 253);
    const QColor bottom = image.pixelColor(270, 457);
    QVERIFY2(bottom.red() < 0xa8 && bottom.blue() == 255, qPrintable(bottom.name()));

    PaintCounter counter;
    selector.installEventFilter(&counter);
    // The paints the showing asked for are done.
    QVERIFY(timers_due_have_fired(50));
    counter.paints = 0;
    emit XAtomHelper::instance()->compositorToggled(true);
    QTRY_VERIFY(counter.paints > 0);
}

void TestFileSelector::outlineCoversTheBorderPixelsWhole()
{
    FileSelector selector(QStringLiteral("t"), QStringLiteral("m"));
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    const QImage image = selector.grab().toImage();
    // Without a compositor the outline runs blue at the top to white at the bottom, against a
    // fill that runs the other way: a line smeared over two rows at half strength shows as a
    // blend of the two instead.
    QCOMPARE(image.pixelColor(270, 0), QColor(QStringLiteral("#9CD3FF")));
    const QColor bottom_edge = image.pixelColor(270, image.height() - 1);
    QVERIFY2(bottom_edge.red() > 245 && bottom_edge.green() > 245, qPrintable(bottom_edge.name()));
    const QColor right_edge = image.pixelColor(image.width() - 1, 2);
    QVERIFY2(right_edge.red() < 0xa8, qPrintable(right_edge.name()));
}

QTEST_MAIN(TestFileSelector)
#include "tst_fileselector.moc"
