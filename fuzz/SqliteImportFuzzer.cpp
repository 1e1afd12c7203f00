// libFuzzer entry for the SQLite import: any bytes are read as a database
// image from standard input would be; they are refused with a FormatError
// or give an inventory. A sanitizer report or another exception is a finding.
#include "exchange/FormatError.h"
#include "exchange/SqliteImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray image(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        ReadSqlite(image);
    } catch (const FormatError&) {
    }
    return 0;
}
