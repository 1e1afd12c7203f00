#pragma once

#include "Database.h"
#include "OutputBuffer.h"

// Writes one CSV row per car in list order (RFC 4180, UTF-8, CRLF) after
// the header ID,Brand,Model,Door count,Year,Plate no.
void WriteCsv(const Database& db, OutputBuffer& out);
