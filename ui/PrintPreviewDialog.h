#pragma once

#include <QDialog>
#include <QPrinter>

class CarListPrinter;
class PrintPreviewView;
class QAction;
class QLabel;
class QSpinBox;

// The car list's pages as the printer will print them, painted as they come
// into view, so that a list of any length previews in the memory of a few
// pages: first, previous, next and last page (Home, Page Up, Page Down,
// End), a page number to go to, the page fitted to the width or whole,
// Print… (Ctrl+P) and Close (Esc).
class PrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // `list` outlives the dialog; `name` names the job and the window.
    PrintPreviewDialog(const CarListPrinter& list, const QString& name, QWidget* parent = nullptr);

    QPrinter& printer() { return printer_; }

private:
    void LayOutPages();
    QImage PagePicture(int page, QSize pixels) const;
    void OnCurrentPageChanged(int page);
    void OnPrint();

    const CarListPrinter& list_;
    QPrinter printer_{QPrinter::HighResolution};
    PrintPreviewView* view_;
    QSpinBox* pageField_;
    QLabel* pageCount_;
    QAction* first_;
    QAction* previous_;
    QAction* next_;
    QAction* last_;
};
