#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace {
void Record(QFileDialog* dialog, SeenFileDialog* seen)
{
    QVERIFY2(dialog, "the modal window is not a file dialog");
    if (!seen) return;
    seen->saving = dialog->acceptMode() == QFileDialog::AcceptSave;
    const auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    seen->initialName = nameEdit ? nameEdit->text() : QString();
    seen->folder = dialog->directory().absolutePath();
    seen->defaultSuffix = dialog->defaultSuffix();
    seen->nameFilters = dialog->nameFilters();
}
}  // namespace

ModalAnswerer::ModalAnswerer(std::vector<Step> steps) : steps_(std::move(steps))
{
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer_.start(5);
}

void ModalAnswerer::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == lastAnswered_) return;
    lastAnswered_ = modal;
    if (next_ < steps_.size()) {
        steps_[next_++](modal);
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
        static_cast<QDialog*>(dialog)->accept();  // the file dialog's own checks run
    };
}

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
Q_COREAPP_STARTUP_FUNCTION(UseQtFileDialogs)
