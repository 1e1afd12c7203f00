#include "exchange/CsvReader.h"

#include "exchange/Utf8.h"

#include <algorithm>
#include <string>
#include <thread>

namespace {

std::string LinePrefix(int line) { return "line " + std::to_string(line) + ": "; }

// Below this a thread costs more than it saves.
constexpr size_t kBytesPerDecodeWorker = size_t{1} << 21;

// The line of bytes[offset], counting CRLF, LF and a lone CR as one line end
// each, as the reader does.
int LineOf(std::string_view bytes, size_t offset)
{
    int line = 1;
    // In CRLF only the LF counts: for "a\r\nb" and offset 3 the result is 2.
    for (size_t i = 0; i < offset; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++line;
    return line;
}

}  // namespace

CsvError::CsvError(int line, const QString& reason)
    : std::runtime_error(LinePrefix(line) + reason.toStdString()), line_(line), reasonStart_(LinePrefix(line).size())
{
}

CsvText DecodeCsvText(std::string_view bytes)
{
    // Parts that begin where a character does, unless bytes that continue
    // none are there (the part before then finds the fault first).
    const size_t parts = std::clamp<size_t>(bytes.size() / kBytesPerDecodeWorker, 1,
                                            std::max<size_t>(1, std::thread::hardware_concurrency()));
    std::vector<size_t> starts(parts + 1, bytes.size());
    starts[0] = 0;
    for (size_t part = 1; part < parts; ++part) {
        size_t at = bytes.size() / parts * part;
        for (int i = 0; i < 3 && at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80; ++i) ++at;
        starts[part] = at;
    }
    // Each part's units go where its bytes begin: it writes (and so maps)
    // those pages itself.
    std::unique_ptr<char16_t[]> units(new char16_t[bytes.size()]);
    std::vector<Utf16Decoded> decoded(parts);
    const auto decode = [&](size_t part) {
        decoded[part] =
            DecodeUtf16Prefix(bytes.substr(starts[part], starts[part + 1] - starts[part]), units.get() + starts[part]);
    };
    {
        std::vector<std::jthread> workers;
        for (size_t part = 1; part < parts; ++part) workers.emplace_back(decode, part);
        decode(0);
    }
    size_t size = 0;
    for (size_t part = 0; part < parts; ++part) {
        if (decoded[part].bytes != starts[part + 1] - starts[part])
            throw CsvError{LineOf(bytes, starts[part] + decoded[part].bytes),
                           QStringLiteral("is not UTF-8 text; save it as CSV UTF-8")};
        // Where characters took more than one byte a unit, the later parts move up.
        if (size != starts[part]) std::copy_n(units.get() + starts[part], decoded[part].units, units.get() + size);
        size += decoded[part].units;
    }
    return CsvText(std::move(units), size);
}

char16_t HeadingDelimiter(std::u16string_view text)
{
    const std::u16string_view heading = text.substr(0, text.find_first_of(u"\r\n"));
    return heading.find(u';') != std::u16string_view::npos && heading.find(u',') == std::u16string_view::npos ? u';'
                                                                                                              : u',';
}

CsvReader::CsvReader(std::u16string_view text, char16_t delimiter) : text_(text), delimiter_(delimiter)
{
    if (!text_.empty() && text_.front() == u'\uFEFF') pos_ = 1;
}

CsvReader::CsvReader(std::u16string_view text, char16_t delimiter, size_t position, int line)
    : text_(text), delimiter_(delimiter), pos_(position), line_(line)
{
}

bool CsvReader::AtLineEnd() const { return pos_ < text_.size() && (text_[pos_] == u'\r' || text_[pos_] == u'\n'); }

// Call only where AtLineEnd holds, as text_[pos_] is read unchecked.
void CsvReader::SkipLineEnd()
{
    if (text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n') ++pos_;
    ++pos_;
    ++line_;
}

bool CsvReader::Next(std::vector<Text>& fields)
{
    std::forward_list<Text> unescaped;
    if (!Next(views_, unescaped)) return false;
    fields.resize(views_.size());
    for (size_t i = 0; i < views_.size(); ++i) fields[i].assign(views_[i]);
    return true;
}

bool CsvReader::Next(std::vector<std::u16string_view>& fields, std::forward_list<Text>& unescaped)
{
    while (AtLineEnd()) SkipLineEnd();
    if (pos_ >= text_.size()) return false;

    recordLine_ = line_;
    fields.clear();
    for (;;) {
        fields.push_back(pos_ < text_.size() && text_[pos_] == u'"' ? ReadQuoted(unescaped) : ReadPlain());
        if (pos_ >= text_.size()) break;
        if (AtLineEnd()) {
            // The empty lines after the record too, so that position() is
            // where the next one begins.
            while (AtLineEnd()) SkipLineEnd();
            break;
        }
        ++pos_;  // the delimiter
    }
    return true;
}

std::u16string_view CsvReader::ReadPlain()
{
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != delimiter_ && text_[pos_] != u'\r' && text_[pos_] != u'\n') ++pos_;
    return text_.substr(start, pos_ - start);
}

std::u16string_view CsvReader::ReadQuoted(std::forward_list<Text>& unescaped)
{
    const int openedOn = line_;
    const size_t start = ++pos_;  // past the opening quote
    Text* copy = nullptr;         // only a field with doubled quotes needs one
    std::u16string_view field;
    for (;;) {
        const size_t quote = text_.find(u'"', pos_);
        if (quote == std::u16string_view::npos)
            throw CsvError{openedOn, QStringLiteral("a quoted field is not closed")};
        for (size_t i = pos_; i < quote; ++i)
            if (text_[i] == u'\n' || (text_[i] == u'\r' && (i + 1 == quote || text_[i + 1] != u'\n'))) ++line_;
        if (quote + 1 < text_.size() && text_[quote + 1] == u'"') {
            if (copy == nullptr) copy = &unescaped.emplace_front();
            copy->append(text_.substr(pos_, quote + 1 - pos_));  // with one of the two quotes
            pos_ = quote + 2;
            continue;
        }
        if (copy != nullptr) {
            copy->append(text_.substr(pos_, quote - pos_));
            field = *copy;
        } else {
            field = text_.substr(start, quote - start);
        }
        pos_ = quote + 1;
        break;
    }
    if (pos_ < text_.size() && text_[pos_] != delimiter_ && !AtLineEnd())
        throw CsvError{line_, QStringLiteral("text follows the closing quote of a field")};
    return field;
}
