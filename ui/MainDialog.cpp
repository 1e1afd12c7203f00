#include "ui/MainDialog.h"

#include "ui/CarListModel.h"
#include "ui/CarListView.h"
#include "ui/FindBar.h"
#include "ui/ProgramIcon.h"
#include "ui/ProgramName.h"
#include "ui/ServerNoticeBar.h"
#include "ui/platform/ButtonImage.h"
#include "ui/platform/CellWidth.h"
#include "ui/platform/DialogUnits.h"

#include "data/Database.h"

#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace {
// The template of the window, in dialog units.
constexpr int kTemplateWidth = 321;
constexpr int kTemplateHeight = 199;

// `place` is in dialog units, not pixels; units.Place converts it. The parent owns the button.
QPushButton* MakeButton(QWidget* parent, const DialogUnits& units, const QString& text, QRect place)
{
    auto* button = new QPushButton(text, parent);
    // No button is the default one: Enter on the list opens its car.
    button->setAutoDefault(false);
    units.Place(button, place.x(), place.y(), place.width(), place.height());
    return button;
}
}  // namespace

MainDialog::MainDialog(QWidget* parent) : QDialog(parent)
{
    windowIcon = ProgramIcon();
    setWindowIcon(windowIcon);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    CreateControls();
    SetUpCarList();
    SetUpFileButtons();
    SetUpEditCommands();
    SetUpFindBar();
    SetUpListCommands();
    SetUpProgramCommands();
    SetUpPrintCommands();
    SetUpUndo();
    SetUpServerCommands();
    OnGetMinMaxInfo();
    resize(templateSize_.expandedTo(minimumSize()));
    UpdateTitle();
    carList->setFocus();
}

void MainDialog::CreateControls()
{
    const DialogUnits units(this);
    templateSize_ = units.ToPixels(kTemplateWidth, kTemplateHeight);
    listTemplate_ = units.ToPixels(4, 20, 313, 175);

    // Created in the template's order, which is also the tab order.
    carList = new CarListView(this);
    carList->setAccessibleName(tr("Cars"));
    carList->setGeometry(listTemplate_);
    addCarButton_ = MakeButton(this, units, tr("&Add car"), {78, 3, 50, 14});
    addModelButton_ = MakeButton(this, units, tr("Add &model"), {132, 3, 50, 14});
    newButton_ = MakeButton(this, units, {}, {4, 2, 16, 16});
    openButton_ = MakeButton(this, units, {}, {22, 2, 16, 16});
    saveButton_ = MakeButton(this, units, {}, {40, 2, 16, 16});
    saveAsButton_ = MakeButton(this, units, {}, {58, 2, 16, 16});
}

void MainDialog::SetUpCarList()
{
    carListModel_ = new CarListModel(theDatabase.cars, this);
    carList->setModel(carListModel_);
    carList->setSelectionBehavior(QAbstractItemView::SelectRows);
    carList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    carList->setSortingEnabled(false);
    carList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    carList->setShowGrid(false);
    carList->setWordWrap(false);
    carList->setTabKeyNavigation(false);
    // Rows of one fixed height keep a million of them cheap to lay out.
    carList->verticalHeader()->hide();
    carList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    carList->verticalHeader()->setDefaultSectionSize(carList->fontMetrics().height() + 4);

    QHeaderView* header = carList->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    // The plate column reaches the list's right edge, and so does the
    // highlight of a row: no empty header section is left beside it.
    header->setStretchLastSection(true);
    // A click on a heading sorts by its column, a second one the other way
    // round, a third one goes back to the file's order.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicatorClearable(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &MainDialog::SortBy);
    // The Windows edition's widths, scaled with the font like the window, so
    // a larger font does not cut the names.
    const DialogUnits units(this);
    const int widths[CarListModel::ColumnCount] = {30, 100, 100, 100, 100};
    for (int column = 0; column < CarListModel::ColumnCount; ++column)
        header->resizeSection(column, units.FromDialogFontPixelsX(widths[column]));
    idColumnUsualWidth_ = idColumnWidth_ = header->sectionSize(CarListModel::IdColumn);
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column == CarListModel::IdColumn && size != idColumnWidth_) idColumnSizedByUser_ = true;
    });
    FitIdColumn();
}

// With a usual width of 40, ids that need 55 widen the column to 55, and it returns to 40 once
// they need less. After the user has dragged it to 90 it stays at 90 until ids need more, and from
// then on it does not shrink by itself.
void MainDialog::FitIdColumn()
{
    const int needed = CellWidthForDigits(*carList, carListModel_->LongestIdLength());
    QHeaderView* header = carList->horizontalHeader();
    const int from = idColumnSizedByUser_ ? header->sectionSize(CarListModel::IdColumn) : idColumnUsualWidth_;
    // Must be stored before resizeSection, whose signal is compared with it.
    idColumnWidth_ = std::max(from, needed);
    header->resizeSection(CarListModel::IdColumn, idColumnWidth_);
}

void MainDialog::WidenIdColumnFor(const Car& car)
{
    const int needed = CellWidthForDigits(*carList, int(QString::number(car.id).size()));
    if (needed <= idColumnWidth_) return;
    idColumnWidth_ = needed;
    carList->horizontalHeader()->resizeSection(CarListModel::IdColumn, idColumnWidth_);
}

void MainDialog::SetUpFileButtons()
{
    const struct {
        QPushButton* button;
        const char* picture;
        const char* name;
        QKeySequence shortcut;
    } commands[] = {
        {newButton_, ":/icons/new.png", QT_TR_NOOP("New"), QKeySequence(Qt::CTRL | Qt::Key_N)},
        {openButton_, ":/icons/open.png", QT_TR_NOOP("Open"), QKeySequence(Qt::CTRL | Qt::Key_O)},
        {saveButton_, ":/icons/save.png", QT_TR_NOOP("Save"), QKeySequence(Qt::CTRL | Qt::Key_S)},
        {saveAsButton_, ":/icons/save-as.png", QT_TR_NOOP("Save As"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
    };
    for (const auto& command : commands) {
        SetButtonImage(command.button, QString::fromLatin1(command.picture));
        const QString name = tr(command.name);
        command.button->setToolTip(name);
        command.button->setAccessibleName(name);
        command.button->setShortcut(command.shortcut);
    }
    connect(newButton_, &QPushButton::clicked, this, &MainDialog::OnNewDatabase);
    connect(openButton_, &QPushButton::clicked, this, &MainDialog::OnOpenDatabase);
    connect(saveButton_, &QPushButton::clicked, this, &MainDialog::OnSaveDatabase);
    connect(saveAsButton_, &QPushButton::clicked, this, &MainDialog::OnSaveDatabaseAs);
}

void MainDialog::OnGetMinMaxInfo()
{
    // Fixed pixels, as the Windows edition has them.
    setMinimumSize(496, 364);
}

Car* MainDialog::CarOfRow(int row) const { return carListModel_->CarAt(row); }

void MainDialog::RefreshCarList()
{
    ShowCars(true);
    // The fit asks the model for its longest id, so it follows ShowCars, which is told here that
    // the cars changed.
    FitIdColumn();
    carList->clearSelection();
    carList->scrollToTop();
}

void MainDialog::UpdateTitle()
{
    setWindowTitle(CaptionAbout(document_->PlaceName(), document_->IsModified() ? QStringLiteral("*") : QString()));
}

void MainDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    // While the find bar shows, the first Esc ends finding; the next one
    // closes the window.
    if (event->key() == Qt::Key_Escape && plain && !findBar_->isHidden()) {
        CloseFindBar();
        return;
    }
    if (!enter || !plain) {
        QDialog::keyPressEvent(event);  // Esc ends the dialog here
        return;
    }
    // Enter presses the button that has the focus (on the list it opens the
    // current row's car); it never ends the program, which would lose
    // unsaved work to one key press.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
}

void MainDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOutList();
}

void MainDialog::LayOutList()
{
    // The list takes the whole change of the window's size; the buttons stay.
    const QSize growth = size() - templateSize_;
    QRect list = listTemplate_.adjusted(0, 0, growth.width(), growth.height());
    if (!serverBar_->isHidden()) {
        const int height = serverBar_->sizeHint().height();
        serverBar_->setGeometry(list.left(), list.top(), list.width(), height);
        list.setTop(list.top() + height + DialogUnits(this).ToPixelsY(2));
    }
    if (!findBar_->isHidden()) {
        const int height = findBar_->sizeHint().height();
        const int gap = DialogUnits(this).ToPixelsY(3);
        findBar_->setGeometry(list.left(), list.bottom() + 1 - height, list.width(), height);
        list.setBottom(list.bottom() - height - gap);
    }
    carList->setGeometry(list);
}
