// libFuzzer entry for the JSON import: any bytes either are refused with a
// FormatError or give an inventory whose export imports back to the same
// export. A sanitizer report, another exception or a difference is a finding.
#include "exchange/FormatError.h"
#include "exchange/JsonExport.h"
#include "exchange/JsonImport.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>

namespace {
QByteArray Exported(const Database& db)
{
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    OutputBuffer out(sink, QStringLiteral("memory"));
    WriteJson(db, out);
    return sink.data();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QByteArray exported = Exported(ReadJson(json));
        QByteArray again = exported;
        if (Exported(ReadJson(again)) != exported) {
            std::fprintf(stderr, "finding: the export of an import does not import back to itself\n");
            std::abort();
        }
    } catch (const FormatError&) {
    }
    return 0;
}
