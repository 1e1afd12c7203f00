/*
 * Decides which cars the list shows and in what order, from the find bar's words and from
 * sortColumn_ with sortOrder_. Typing, opening or closing the bar and sorting by a heading all
 * lead to ShowCars, which gives carListModel_ a vector of indices into theDatabase.cars or lets it
 * show the file's order. carFinder_ keeps an index of the cars, which has to be invalidated when
 * they change. ShowCarChange does that itself on its short way for one car in a sorted list, and
 * otherwise leaves it to ShowCars(true).
 */
#include "ui/CarListModel.h"
#include "ui/CarSorter.h"
#include "ui/EditSteps.h"
#include "ui/FindBar.h"
#include "ui/MainDialog.h"

#include "data/Database.h"

#include <QLineEdit>
#include <QShortcut>
#include <QTableView>

#include <numeric>

void MainDialog::SetUpFindBar()
{
    findBar_ = new FindBar(this);
    findBar_->hide();
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &MainDialog::ShowFindBar);
    connect(findBar_->findEdit, &QLineEdit::textChanged, this, [this] { ShowCars(false); });
    connect(findBar_, &FindBar::closeRequested, this, &MainDialog::CloseFindBar);
    connect(findBar_, &FindBar::resultsRequested, this, [this] {
        // The first car found becomes the current row, so Enter opens it.
        carList->setFocus(Qt::OtherFocusReason);
        if (carListModel_->rowCount() > 0) carList->selectRow(0);
    });
}

void MainDialog::ShowFindBar()
{
    // With the bar already open, Ctrl+F only returns the focus to the field and selects its text
    // for overtyping.
    if (findBar_->isHidden()) {
        // Indexing a large inventory takes a moment; better now than at the
        // first keystroke.
        carFinder_.Prepare(theDatabase.cars);
        findBar_->show();
        LayOutList();
        ShowCars(false);
    }
    findBar_->findEdit->setFocus(Qt::ShortcutFocusReason);
    findBar_->findEdit->selectAll();
}

void MainDialog::CloseFindBar()
{
    if (findBar_->isHidden()) return;
    // Without the blocker, clear() would emit textChanged and build the list once here and again
    // below.
    const QSignalBlocker quiet(findBar_->findEdit);
    findBar_->findEdit->clear();
    findBar_->hide();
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
        findBar_->isHidden() ? std::vector<std::u16string>{} : CarFinder::WordsOf(findBar_->findEdit->text());
    if (sortColumn_ >= 0) {
        std::vector<int32_t> rows;
        if (!words.empty()) {
            rows = carFinder_.Find(theDatabase.cars, words);
        } else {
            // No words, so every car takes part: three cars give the rows 0, 1, 2, which the sort
            // then reorders.
            rows.resize(theDatabase.cars.size());
            std::iota(rows.begin(), rows.end(), 0);
        }
        carListModel_->ShowOnly(
            SortCarsKeepingEventsFlowing(theDatabase.cars, std::move(rows), sortColumn_, sortOrder_));
    } else if (!words.empty()) {
        carListModel_->ShowOnly(carFinder_.Find(theDatabase.cars, words));
    } else if (carsChanged || carListModel_->IsFiltered()) {
        // Going back from a sorted list to the file's order comes here with carsChanged false; it
        // relies on IsFiltered being true after ShowOnly, even when that was given every car.
        carListModel_->Reload();
    }
    findBar_->ShowCount(carListModel_->rowCount(), static_cast<qsizetype>(theDatabase.cars.size()));
}

void MainDialog::ShowCarChange(const CarChange& change)
{
    // A car found or not, or a changed one, takes the whole list again.
    const bool finding = !findBar_->isHidden() && !CarFinder::WordsOf(findBar_->findEdit->text()).empty();
    // Only a car put in or taken out leaves the order of the others as it was.
    if (sortColumn_ < 0 || finding || change.kind == CarChange::Changed) return ShowCars(true);
    carFinder_.Invalidate();
    if (change.kind == CarChange::TakenOut) {
        carListModel_->ShowWithout(change.inCars);
    } else {
        // The car must already stand at change.inCars in theDatabase.cars. SortedPlace has to
        // order cars as SortCarsKeepingEventsFlowing does, or the car would land elsewhere than
        // after a full sort.
        carListModel_->ShowWith(change.inCars, [this, &change](const std::vector<int32_t>& shown) {
            return SortedPlace(theDatabase.cars, shown, static_cast<int32_t>(change.inCars), sortColumn_, sortOrder_);
        });
    }
    findBar_->ShowCount(carListModel_->rowCount(), static_cast<qsizetype>(theDatabase.cars.size()));
}

void MainDialog::SortBy(int column, Qt::SortOrder order)
{
    sortColumn_ = column;
    sortOrder_ = order;
    ShowCars(false);
}
