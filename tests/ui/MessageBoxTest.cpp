#include "tests/support/ModalAnswerer.h"
#include "ui/platform/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

// Messages name files and quote a table's lines: what the user reads is
// the text as written, whatever it holds.
class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void textIsShownAsWritten()
    {
        const QString text = QStringLiteral("<u>cars.csv: 2 of 3 rows were not taken:\nline 3: x\nline 4: y");
        Qt::TextFormat format = Qt::AutoText;
        {
            ModalAnswerer answers({ModalAnswerer::Drive<QMessageBox>([&](QMessageBox& box) {
                format = box.textFormat();
                box.button(QMessageBox::Ok)->click();
            })});
            QCOMPARE(ShowMessageBox(nullptr, text, QStringLiteral("Ostrivan"), MessageBoxType::ExclamationOk),
                     MessageBoxAnswer::Ok);
        }
        QCOMPARE(format, Qt::PlainText);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
