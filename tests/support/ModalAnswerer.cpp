#include "tests/support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

namespace {
// A failing QVERIFY2 returns from this function only, so the callers have to deal with a null
// `dialog` themselves. `seen` may be null when the test does not want the details.
void Record(QFileDialog* dialog, SeenFileDialog* seen)
{
    QVERIFY2(dialog, "the modal window is not a file dialog");
    if (!seen) return;
    seen->saving = dialog->acceptMode() == QFileDialog::AcceptSave;
    // This is the object name of the name field inside Qt's own dialog; if it is not found, the
    // name stays empty.
    const auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    seen->initialName = nameEdit ? nameEdit->text() : QString();
    seen->folder = dialog->directory().absolutePath();
    seen->defaultSuffix = dialog->defaultSuffix();
    seen->nameFilters = dialog->nameFilters();
}
}  // namespace

ModalAnswerer::ModalAnswerer(std::vector<Step> steps, const char* file, int line)
    : steps_(std::move(steps)), file_(file), line_(line)
{
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer_.start(5);
}

ModalAnswerer::~ModalAnswerer()
{
    if (Unanswered() != 0)
        QTest::qFail(
            qPrintable(
                QStringLiteral("planned modal windows that never came: %1 of %2").arg(Unanswered()).arg(steps_.size())),
            file_, line_);
    if (unexpected_ != 0)
        QTest::qFail(
            qPrintable(
                QStringLiteral("modal windows no step was planned for came and were closed: %1").arg(unexpected_)),
            file_, line_);
}

void ModalAnswerer::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // The timer keeps firing while a window is open, and lastAnswered_ keeps it from being
    // answered twice. As a QPointer it turns null when the window is destroyed, so a later window
    // at the same address still counts as new.
    if (!modal || !modal->isVisible() || modal == lastAnswered_) return;
    lastAnswered_ = modal;
    if (next_ < steps_.size()) {
        // The step may close and delete the window; the QPointer tells afterwards whether it still
        // exists.
        const QPointer<QWidget> window(modal);
        // next_ moves on before the step runs, so a step that fails still counts as used.
        steps_[next_++](modal);
        // A step that failed may leave its window open; its modal loop
        // would never end.
        if (QTest::currentTestFailed() && window && window->isVisible()) window->close();
    } else {
        ++unexpected_;
        modal->close();
    }
}

ModalAnswerer::Step ModalAnswerer::ChooseFile(const QString& path, SeenFileDialog* seen)
{
    return [path, seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        Record(dialog, seen);
        if (!dialog) return;
        dialog->selectFile(path);
        // selectFile leaves the name box alone while it has the focus, which
        // the dialog may have given it by now: type the name as a user would.
        if (auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nameEdit->setText(QFileInfo(path).fileName());
        static_cast<QDialog*>(dialog)->accept();  // the file dialog's own checks run
    };
}

// Closes a window of another kind too, after Record has failed the test, so that its modal loop
// ends.
ModalAnswerer::Step ModalAnswerer::CancelFileDialog(SeenFileDialog* seen)
{
    return [seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        Record(dialog, seen);
        modal->close();
    };
}

ModalAnswerer::Step ModalAnswerer::Press(QMessageBox::StandardButton button, SeenMessageBox* seen)
{
    return [button, seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, "the modal window is not a message box");
        // Noted before the button is looked up, so `seen` is filled even when the box lacks that
        // button.
        if (seen) *seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        QAbstractButton* pressed = box->button(button);
        QVERIFY2(pressed, "the message box has no such button");
        pressed->click();
    };
}

namespace {
// The program asks for the platform's file dialog; the answerer can only
// drive Qt's own.
void UseQtFileDialogs() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
}  // namespace
// Qt calls the function while the application object is being constructed, so the attribute is set
// before a test can open a dialog.
Q_COREAPP_STARTUP_FUNCTION(UseQtFileDialogs)
