#include "ui/MainDialog.h"
#include "ui/ProgramIcon.h"

#include <QIcon>
#include <QTest>

#include <algorithm>

class WindowIconTest : public QObject {
    Q_OBJECT
private slots:
    // The window manager gets the icon at every size the icon offers; each
    // drawn size must be there, not one large drawing left to be scaled.
    void offersEveryDrawnSize()
    {
        const QList<QSize> drawn = {{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
        MainDialog dialog;
        const QWidget& window = dialog;  // what it shows, not its member of the same name
        for (const QIcon& icon : {ProgramIcon(), window.windowIcon()}) {
            QList<QSize> offered = icon.availableSizes();
            std::sort(offered.begin(), offered.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
            QCOMPARE(offered, drawn);
            for (const QSize& size : drawn) QCOMPARE(icon.pixmap(size).size(), size);
        }
    }
};

QTEST_MAIN(WindowIconTest)
#include "WindowIconTest.moc"
