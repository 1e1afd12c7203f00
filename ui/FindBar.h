#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The find bar under the car list: one text field, how many cars it shows
// ("N of M cars") and a close button. Esc in the field closes it too;
// Down or Enter there goes on to the cars found.
class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    QLineEdit* findEdit;
    QLabel* countLabel;
    QToolButton* closeButton;

    void ShowCount(qsizetype shown, qsizetype total);

signals:
    void closeRequested();
    void resultsRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
