#include <QLineEdit>
#include <QShortcut>
#include <QTableView>

#include "ui/CarListModel.h"
#include "data/Database.h"
#include "ui/FindBar.h"
#include "ui/MainDialog.h"

void MainDialog::SetUpFindBar()
{
    findBar = new FindBar(this);
    findBar->hide();
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &MainDialog::ShowFindBar);
    connect(findBar->findEdit, &QLineEdit::textChanged, this, [this] { ShowCars(false); });
    connect(findBar, &FindBar::closeRequested, this, &MainDialog::CloseFindBar);
    connect(findBar, &FindBar::resultsRequested, this, [this] {
        // The first car found becomes the current row, so Enter opens it.
        carList->setFocus(Qt::OtherFocusReason);
        if (carListModel_->rowCount() > 0) carList->selectRow(0);
    });
}

void MainDialog::ShowFindBar()
{
    if (findBar->isHidden()) {
        // Indexing a large inventory takes a moment; better now than at the
        // first keystroke.
        carFinder_.Prepare(theDatabase.cars);
        findBar->show();
        LayOutList();
        ShowCars(false);
    }
    findBar->findEdit->setFocus(Qt::ShortcutFocusReason);
    findBar->findEdit->selectAll();
}

void MainDialog::CloseFindBar()
{
    if (findBar->isHidden()) return;
    const QSignalBlocker quiet(findBar->findEdit);
    findBar->findEdit->clear();
    findBar->hide();
    LayOutList();
    ShowCars(false);
    // The index of a large inventory is worth its memory only while finding.
    carFinder_.Invalidate();
    carList->setFocus(Qt::OtherFocusReason);
}

void MainDialog::ShowCars(bool carsChanged)
{
    if (carsChanged) carFinder_.Invalidate();
    const std::vector<std::u16string> words =
        findBar->isHidden() ? std::vector<std::u16string>{} : CarFinder::WordsOf(findBar->findEdit->text());
    if (!words.empty())
        carListModel_->ShowOnly(carFinder_.Find(theDatabase.cars, words));
    else if (carsChanged || carListModel_->IsFiltered())
        carListModel_->Reload();
    findBar->ShowCount(carListModel_->rowCount(), static_cast<qsizetype>(theDatabase.cars.size()));
}
