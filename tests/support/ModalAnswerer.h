#pragma once

#include <functional>
#include <vector>

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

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
// test that expects none fails instead of hanging. File dialogs are Qt's own
// in every program that links it: a platform's dialog is out of its reach.
class ModalAnswerer : public QObject {
public:
    using Step = std::function<void(QWidget* modal)>;

    explicit ModalAnswerer(std::vector<Step> steps = {});

    int unanswered() const { return static_cast<int>(steps_.size() - next_); }
    int unexpected() const { return unexpected_; }

    // Steps.
    static Step ChooseFile(const QString& path, SeenFileDialog* seen = nullptr);
    static Step CancelFileDialog(SeenFileDialog* seen = nullptr);
    static Step Press(QMessageBox::StandardButton button, SeenMessageBox* seen = nullptr);

private:
    void Poll();

    std::vector<Step> steps_;
    size_t next_ = 0;
    int unexpected_ = 0;
    QPointer<QWidget> lastAnswered_;
    QTimer timer_;
};
