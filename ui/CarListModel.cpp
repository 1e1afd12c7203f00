#include "ui/CarListModel.h"

#include "ui/SharedTexts.h"
#include "ui/platform/QtText.h"

#include "data/CarColumns.h"

#include <algorithm>
#include <array>
#include <string_view>

static_assert(CarListModel::ColumnCount == kCarColumnCount);
static_assert(CarListModel::IdColumn == int(CarColumn::Id) && CarListModel::BrandColumn == int(CarColumn::Brand) &&
              CarListModel::ModelColumn == int(CarColumn::Model) && CarListModel::YearColumn == int(CarColumn::Year) &&
              CarListModel::PlateColumn == int(CarColumn::Plate));

namespace {
// What `column` shows of `car`: a number, or a text straight from the
// records, so a million rows copy without a text made per cell.
struct Cell {
    bool isNumber;
    int32_t number;
    std::u16string_view text;
};

Cell CellOf(const Car& car, int column)
{
    switch (column) {
        case CarListModel::IdColumn:
            return {true, car.id, {}};
        case CarListModel::BrandColumn:
            return {false, 0, car.model->brand->name};
        case CarListModel::ModelColumn:
            return {false, 0, car.model->name};
        case CarListModel::YearColumn:
            return {true, car.year, {}};
        case CarListModel::PlateColumn:
            return {false, 0, car.plate};
        default:
            return {false, 0, {}};
    }
}

// The magnitude of `number`, which for the most negative one does not fit
// its own type.
uint32_t Magnitude(int32_t number)
{
    return number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
}

// How many characters `number` takes in decimal, a minus sign included.
qsizetype DecimalLength(int32_t number)
{
    qsizetype length = number < 0 ? 2 : 1;
    for (uint32_t rest = Magnitude(number); rest >= 10; rest /= 10) ++length;
    return length;
}

qsizetype LengthOf(const Cell& cell)
{
    return cell.isNumber ? DecimalLength(cell.number) : qsizetype(cell.text.size());
}

// Writes `number` as QString::number does; returns the end.
char16_t* WriteDecimal(char16_t* out, int32_t number)
{
    char16_t* end = out + DecimalLength(number);
    char16_t* digit = end;
    uint32_t rest = Magnitude(number);
    do {
        *--digit = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (number < 0) *out = u'-';
    return end;
}

// Writes `text`; a tab or a line break inside a cell would split it when
// pasted, so each becomes a space.
char16_t* WriteText(char16_t* out, std::u16string_view text)
{
    for (char16_t unit : text) *out++ = unit == u'\t' || unit == u'\n' || unit == u'\r' ? u' ' : unit;
    return out;
}

char16_t* WriteCell(char16_t* out, const Cell& cell)
{
    return cell.isNumber ? WriteDecimal(out, cell.number) : WriteText(out, cell.text);
}
}  // namespace

CarListModel::CarListModel(const std::vector<Owned<Car>>& cars, QObject* parent)
    : QAbstractTableModel(parent), cars_(cars), rows_(static_cast<int>(cars.size()))
{
}

void CarListModel::Reload()
{
    beginResetModel();
    filtered_ = false;
    shown_ = {};
    rows_ = static_cast<int>(cars_.size());
    endResetModel();
}

void CarListModel::ShowOnly(std::vector<int32_t>&& indices)
{
    ShowOnlyFilled([&] { shown_ = std::move(indices); });
}

void CarListModel::ShowOnly(const std::vector<int32_t>& indices)
{
    ShowOnlyFilled([&] { shown_.assign(indices.begin(), indices.end()); });
}

void CarListModel::ShowOnlyFilled(const std::function<void()>& fill)
{
    beginResetModel();
    filtered_ = true;
    fill();
    rows_ = static_cast<int>(shown_.size());
    endResetModel();
}

void CarListModel::ShowWithout(size_t index)
{
    // Passes that the compiler makes wide: a search, a move, a shift.
    beginResetModel();
    const auto car = static_cast<int32_t>(index);
    const auto found = std::find(shown_.begin(), shown_.end(), car);
    if (found != shown_.end()) shown_.erase(found);
    for (int32_t& shown : shown_) shown -= static_cast<int32_t>(shown > car);
    rows_ = static_cast<int>(shown_.size());
    endResetModel();
}

void CarListModel::ShowWith(size_t index, const std::function<size_t(const std::vector<int32_t>&)>& rowAmong)
{
    beginResetModel();
    const auto car = static_cast<int32_t>(index);
    for (int32_t& shown : shown_) shown += static_cast<int32_t>(shown >= car);
    const size_t row = rowAmong(shown_);
    shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(row), car);
    rows_ = static_cast<int>(shown_.size());
    endResetModel();
}

int CarListModel::RowOf(size_t index) const
{
    if (!filtered_) return index < static_cast<size_t>(rows_) ? static_cast<int>(index) : -1;
    const auto found = std::find(shown_.begin(), shown_.end(), static_cast<int32_t>(index));
    return found != shown_.end() ? static_cast<int>(found - shown_.begin()) : -1;
}

int CarListModel::LongestIdLength() const
{
    if (cars_.empty()) return 0;
    // The longest text is that of the largest id or of the most negative.
    const auto [least, most] =
        std::minmax_element(cars_.begin(), cars_.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    return int(std::max(QString::number((*least)->id).size(), QString::number((*most)->id).size()));
}

Car* CarListModel::CarAt(int row) const
{
    if (row < 0 || row >= rows_) return nullptr;
    const size_t car = filtered_ ? static_cast<size_t>(shown_[static_cast<size_t>(row)]) : static_cast<size_t>(row);
    // The cars may change before the next Reload; never reach past them.
    return car < cars_.size() ? cars_[car].get() : nullptr;
}

QString CarListModel::RowsAsText(const std::vector<int>& rows) const
{
    // Each line is measured before it is written in place, its cells read
    // once; the text grows by doubling from a guess of a usual row's length.
    constexpr qsizetype kUsualRowLength = 48;
    QString text;
    text.reserve(qsizetype(rows.size() + 1) * kUsualRowLength);
    std::array<Cell, ColumnCount> cells;
    const auto writeLine = [&text, &cells] {
        qsizetype length = ColumnCount;  // the tabs and the line break
        for (const Cell& cell : cells) length += LengthOf(cell);
        const qsizetype at = text.size();
        if (at + length > text.capacity()) text.reserve(2 * (at + length));
        text.resize(at + length);
        char16_t* out = reinterpret_cast<char16_t*>(text.data()) + at;
        for (const Cell& cell : cells) {
            out = WriteCell(out, cell);
            *out++ = u'\t';
        }
        out[-1] = u'\n';
    };
    std::array<QString, ColumnCount> headings;
    for (int column = 0; column < ColumnCount; ++column) {
        headings[size_t(column)] = headerData(column, Qt::Horizontal).toString();
        const QStringView heading = headings[size_t(column)];
        cells[size_t(column)] = {false, 0, std::u16string_view(heading.utf16(), size_t(heading.size()))};
    }
    writeLine();
    for (int row : rows)
        if (const Car* car = CarAt(row)) {
            for (int column = 0; column < ColumnCount; ++column) cells[size_t(column)] = CellOf(*car, column);
            writeLine();
        }
    return text;
}

int CarListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int CarListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CarListModel::data(const QModelIndex& index, int role) const
{
    Car* car = CarAt(index.row());
    if (!car) return {};
    if (role == CarRole) return QVariant::fromValue(car);
    if (role != Qt::DisplayRole) return {};
    const Cell cell = CellOf(*car, index.column());
    return cell.isNumber ? QString::number(cell.number) : ToQString(cell.text);
}

QVariant CarListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole) return {};
    if (section < 0 || section >= ColumnCount) return {};
    return SharedText(kCarColumnHeadings[static_cast<size_t>(section)]);
}
