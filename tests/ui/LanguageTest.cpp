// The window in the language of the environment it starts in: ctest runs
// this once under C, German and Ukrainian (tests/ui/CMakeLists.txt), and the
// translations are installed as the program installs them.
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "ui/MainDialog.h"
#include "ui/Translations.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
// Expected() fills these fields by position, so a field added or moved here has to be added or
// moved in its three brace lists too.
struct ShownTexts {
    QString addCar, addModel, newTooltip, caption, brandHeading, question, yesButton;
};

ShownTexts Expected(QLocale::Language language)
{
    // The translated texts are written out here instead of asked of the translator, so a
    // translation that was not loaded shows up as a difference.
    switch (language) {
        case QLocale::German:
            return {"&Neues Auto", "Neues &Modell",
                    "Neu",         "Unbenannt - Ostrivan",
                    "Marke",       "Möchten Sie die Änderungen an Unbenannt speichern?",
                    "&Ja"};
        case QLocale::Ukrainian:
            return {"&Новий автомобіль",
                    "Нова &модель",
                    "Створити",
                    "Без назви - Ostrivan",
                    "Марка",
                    "Зберегти зміни до «Без назви»?",
                    "Т&ак"};
        default:  // today's English, as under C
            return {"&Add car", "Add &model",
                    "New",      "Untitled - Ostrivan",
                    "Brand",    "Do you want to save the changes to Untitled?",
                    "&Yes"};
    }
}
}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the test functions, so the translations are in place before
    // ShowMainWindow() builds the window whose texts are read.
    void initTestCase() { InstallTranslations(*QCoreApplication::instance()); }

    void theWindowSpeaksTheLanguageOfItsEnvironment()
    {
        const QLocale::Language language = QLocale().language();
        const QByteArray lang = qgetenv("LANG");
        // Without this check another locale, say French, would fall to the default case and be
        // measured against the English texts. LANG is checked for "C" because that run is
        // recognised by its environment, not by a language.
        QVERIFY2(language == QLocale::German || language == QLocale::Ukrainian || lang == "C",
                 "run under C, de_DE.UTF-8 or uk_UA.UTF-8: " + lang);
        const ShownTexts expected = Expected(language);
        auto window = ShowMainWindow();
        QCOMPARE(AddCarButton(*window)->text(), expected.addCar);
        QCOMPARE(AddModelButton(*window)->text(), expected.addModel);
        QCOMPARE(NewButton(*window)->toolTip(), expected.newTooltip);
        QCOMPARE(NewButton(*window)->accessibleName(), expected.newTooltip);
        QCOMPARE(window->windowTitle(), expected.caption);
        QCOMPARE(CarList(*window)->model()->headerData(1, Qt::Horizontal).toString(), expected.brandHeading);

        // A message of the program's and a button of Qt's.
        SetModified(*window, true);
        // Filled while the question is open and compared after close() has returned, since a
        // failed check inside the lambda leaves the lambda alone, not the test.
        QString question, yes;
        {
            // Set up before close(), which does not return until the question about the unsaved
            // changes has been answered.
            ModalAnswerer answerer({[&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY2(box, "the modal window is not a message box");
                question = box->text();
                yes = box->button(QMessageBox::Yes)->text();
                // Cancel ends the question without saving or discarding anything.
                box->button(QMessageBox::Cancel)->click();
            }});
            window->close();
        }
        QCOMPARE(question, expected.question);
        QCOMPARE(yes, expected.yesButton);
    }
};

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
