// libFuzzer entry for the CSV reader and import: any bytes are refused with
// a CsvError or give rows, each taken, rejected or refused with its line;
// the cars taken, exported and imported back, are the same cars. A sanitizer
// report, another exception or a difference is a finding.
#include "exchange/CsvExport.h"
#include "exchange/CsvImport.h"
#include "exchange/CsvReader.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

[[noreturn]] void Finding(const char* what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

// Every record starts on a later line than the one before.
void ReadEveryRecord(std::u16string_view text, char16_t delimiter)
{
    CsvReader reader(text, delimiter);
    std::vector<Text> fields;
    int line = 0;
    while (reader.Next(fields)) {
        if (reader.recordLine() <= line || fields.empty()) Finding("a record does not begin on a later line");
        line = reader.recordLine();
    }
}

std::u16string Exported(const Database& db)
{
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    OutputBuffer out(sink, QStringLiteral("memory"));
    WriteCsv(db, out);
    const QByteArray bytes = sink.data();
    return Text(DecodeCsvText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))).view());
}

auto CarsOf(const Database& db)
{
    std::vector<std::tuple<Text, Text, int32_t, int32_t, Text>> cars;
    for (const auto& car : db.cars)
        cars.emplace_back(Text(car->model->brand->name), Text(car->model->name), car->model->doorCount, car->year,
                          Text(car->plate));
    return cars;
}

void Import(std::u16string_view text, char16_t delimiter, CsvNumbers numbers)
{
    Database db;
    ImportResult result;
    try {
        result = ImportCsv(text, db, numbers, delimiter);
    } catch (const CsvError& error) {
        if (error.line() < 1 || error.reason().isEmpty()) Finding("a CSV error names no line or reason");
        return;
    }
    if (static_cast<size_t>(result.taken) != db.cars.size()) Finding("the rows taken are not the cars added");
    if (numbers == CsvNumbers::Strict && !result.guessed.empty()) Finding("--strict guessed a number");
    for (size_t i = 1; i < result.guessed.size(); ++i)
        if (result.guessed[i].line < result.guessed[i - 1].line) Finding("the guesses are not in line order");

    Database back;
    const ImportResult again = ImportCsv(Exported(db), back);
    if (!again.rejected.empty() || !again.guessed.empty() || CarsOf(back) != CarsOf(db))
        Finding("the export of an import does not import back to the same cars");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    try {
        text = DecodeCsvText(std::string_view(reinterpret_cast<const char*>(data), size)).view();
    } catch (const CsvError&) {
        return 0;
    }
    const char16_t delimiter = HeadingDelimiter(text);
    try {
        ReadEveryRecord(text, delimiter);
    } catch (const CsvError&) {
    }
    Import(text, delimiter, CsvNumbers::AsTheDialogs);
    Import(text, delimiter, CsvNumbers::Strict);
    return 0;
}
