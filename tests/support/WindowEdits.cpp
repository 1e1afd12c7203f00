/*
 * Drives the main window's edits with simulated clicks and keys. Each edit plans one step per
 * modal window it expects and hands them to Answered together with the action that opens the
 * first. The answerer's timer then runs the steps inside the modal loops, where they fill in
 * fields and queue the closing click. A window too many or too few fails the test when the
 * answerer is destroyed, so a plan must match exactly what the program opens.
 */
#include "tests/support/WindowEdits.h"

#include "tests/support/DialogDriver.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "ui/AddCarDialog.h"
#include "ui/AddCarModelDialog.h"
#include "ui/CarInfoDialog.h"
#include "ui/MainDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
// Clicks `button` once the step that found it has returned, so that the
// answerer sees the box the click opens.
void ClickLater(QPushButton* button)
{
    // A zero delay leaves the click to the event loop. With the button as context, the click is
    // dropped should the button be destroyed first.
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}

void TypeOver(QLineEdit* field, const QString& text)
{
    // Deletes the present text by key, so that the new text replaces it instead of being added to
    // it.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    Type(field, text);
}

// Runs `open`, which opens a dialog that `steps` answer, and waits until
// they are all answered and the window is active again.
void Answered(MainDialog& window, std::vector<ModalAnswerer::Step> steps, const std::function<void()>& open)
{
    // Must exist before open runs: a dialog with its own modal loop returns from open only after a
    // step has closed it.
    ModalAnswerer answerer(std::move(steps));
    open();
    // Windows may also come after open has returned. This keeps events, and with them the
    // answerer's timer, running until the last step has been taken or the time is up.
    QTRY_VERIFY(answerer.AllAnswered());
    // As the system does once the dialog has gone; offscreen needs help.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    CarList(window)->setFocus();
}

void OpenRow(MainDialog& window, int row)
{
    // The row is counted in the list's model, as shown, and need not be the car's position in the
    // database. Return acts on the current row, so that is set first.
    CarList(window)->setCurrentIndex(CarList(window)->model()->index(row, 0));
    QTest::keyClick(CarList(window), Qt::Key_Return);
}
}  // namespace

void AddModelThroughWindow(MainDialog& window, const QString& brand, const QString& name, const QString& doors)
{
    // Foretells the dialog's refusal and has to stay in line with its rule. Doors of " " trim to
    // nothing, so three steps are planned instead of one; a wrong forecast leaves a planned window
    // missing or an unplanned one to be closed, and the test fails.
    const bool refused = brand.trimmed().isEmpty() || name.trimmed().isEmpty() || doors.trimmed().isEmpty();
    std::vector<ModalAnswerer::Step> steps{ModalAnswerer::Drive<AddCarModelDialog>([=](AddCarModelDialog& dialog) {
        Type(Child<QComboBox>(dialog, "brandCombo")->lineEdit(), brand);
        Type(Child<QLineEdit>(dialog, "nameEdit"), name);
        Type(Child<QLineEdit>(dialog, "doorCountEdit"), doors);
        ClickLater(Child<QPushButton>(dialog, "okButton"));
    })};
    if (refused) {
        // The refusal's box, then the dialog again, active once more.
        steps.push_back(ModalAnswerer::Press(QMessageBox::Ok));
        // The answerer passes over the window it answered last. The message box has taken that
        // place meanwhile, so the same dialog counts as a new window and gets this step.
        steps.push_back(ModalAnswerer::Drive<AddCarModelDialog>(
            [](AddCarModelDialog& dialog) { ClickLater(Child<QPushButton>(dialog, "cancelButton")); }));
    }
    Answered(window, std::move(steps), [&] { QTest::mouseClick(AddModelButton(window), Qt::LeftButton); });
}

void AddCarThroughWindow(MainDialog& window, const QString& brand, const QString& model, const QString& year,
                         const QString& plate)
{
    // Only the dialog itself is planned for, so a refused car, whose message box would be
    // unexpected, fails the test.
    Answered(window, {ModalAnswerer::Drive<AddCarDialog>([=](AddCarDialog& dialog) {
                 PickItem(Child<QComboBox>(dialog, "brandCombo"), brand);
                 PickItem(Child<QComboBox>(dialog, "modelCombo"), model);
                 Type(Child<QLineEdit>(dialog, "yearEdit"), year);
                 Type(Child<QLineEdit>(dialog, "plateEdit"), plate);
                 ClickLater(Child<QPushButton>(dialog, "okButton"));
             })},
             [&] { QTest::mouseClick(AddCarButton(window), Qt::LeftButton); });
}

void ChangeCarThroughWindow(MainDialog& window, int row, const QString& year, const QString& plate)
{
    Answered(window, {ModalAnswerer::Drive<CarInfoDialog>([=](CarInfoDialog& dialog) {
                 TypeOver(Child<QLineEdit>(dialog, "yearEdit"), year);
                 TypeOver(Child<QLineEdit>(dialog, "plateEdit"), plate);
                 ClickLater(Child<QPushButton>(dialog, "okButton"));
             })},
             [&] { OpenRow(window, row); });
}

void DeleteCarThroughWindow(MainDialog& window, int row, DeleteFrom from)
{
    // From the list, Del leads straight to the question, so one step is enough. From the details
    // there are two windows: the dialog, then the question its Delete button brings up.
    if (from == DeleteFrom::List) {
        Answered(window, {ModalAnswerer::Press(QMessageBox::Yes)}, [&] {
            CarList(window)->setCurrentIndex(CarList(window)->model()->index(row, 0));
            QTest::keyClick(CarList(window), Qt::Key_Delete);
        });
        return;
    }
    Answered(window,
             {ModalAnswerer::Drive<CarInfoDialog>(
                  [](CarInfoDialog& dialog) { ClickLater(Child<QPushButton>(dialog, "deleteButton")); }),
              ModalAnswerer::Press(QMessageBox::Yes)},
             [&] { OpenRow(window, row); });
}
