#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// What a test saw of a message box before answering it.
struct SeenMessageBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// What a test saw of a file dialog before answering it.
struct SeenFileDialog {
    bool saving = false;
    QString initialName;  // the file name the dialog offered
    QString folder;       // the folder it opened in
    QString defaultSuffix;
    QStringList nameFilters;
};

// Answers the modal windows a command opens, one step per window in the
// order they appear, from a timer that runs inside their modal loops.
// A modal window no step was planned for is recorded and closed, so a
// test that expects none fails instead of hanging; so is one left open by
// a step that failed. When the answerer goes, the test fails unless every
// planned window came and no other did. File dialogs are Qt's own in every
// program that links it: a platform's dialog is out of its reach.
class ModalAnswerer : public QObject {
public:
    using Step = std::function<void(QWidget* modal)>;

    // `file` and `line` name the place that made the answerer, where its
    // failures are reported.
    explicit ModalAnswerer(std::vector<Step> steps = {}, const char* file = __builtin_FILE(),
                           int line = __builtin_LINE());
    ~ModalAnswerer() override;

    // Whether every planned window has come: what a test waits for when the
    // windows come after the command has returned (queued).
    bool AllAnswered() const { return Unanswered() == 0; }

    // Steps.
    static Step ChooseFile(const QString& path, SeenFileDialog* seen = nullptr);
    static Step CancelFileDialog(SeenFileDialog* seen = nullptr);
    static Step Press(QMessageBox::StandardButton button, SeenMessageBox* seen = nullptr);
    // Runs `drive` on the modal window, which must be a `Dialog`.
    template <class Dialog>
    static Step Drive(std::function<void(Dialog&)> drive)
    {
        return [drive](QWidget* modal) {
            auto* dialog = qobject_cast<Dialog*>(modal);
            QVERIFY2(dialog,
                     qPrintable(QStringLiteral("the modal window is of class ") + modal->metaObject()->className()));
            drive(*dialog);
        };
    }

private:
    void Poll();
    int Unanswered() const { return static_cast<int>(steps_.size() - next_); }

    std::vector<Step> steps_;
    size_t next_ = 0;
    int unexpected_ = 0;
    QPointer<QWidget> lastAnswered_;
    QTimer timer_;
    const char* file_;
    int line_;
};
