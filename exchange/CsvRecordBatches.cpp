#include "exchange/CsvRecordBatches.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// Large enough that handing a part over costs little beside reading it.
constexpr size_t kPartUnits = size_t{1} << 17;
// How far past its part a worker may read to finish the part's last
// record; a record longer than that is left to the calling thread, so that
// no part reads on to the end of a long text.
constexpr size_t kOverrun = kPartUnits;
constexpr size_t kMostWorkers = 4;
constexpr size_t kPartsPerWorker = 4;  // read ahead of the calling thread
constexpr size_t kUnsure = std::u16string_view::npos;

// Reads the records that begin from `begin` up to before `limit`, the first
// on line `line`, into `batch`.
void ReadPart(std::u16string_view text, char16_t delimiter, size_t begin, size_t limit, int line, CsvRecordBatch& batch)
{
    batch.records.clear();
    batch.fields.clear();
    batch.unescaped.clear();
    batch.error.reset();
    batch.begin = begin;
    CsvReader reader(text, delimiter, begin, line);
    std::vector<std::u16string_view> fields;
    try {
        while (reader.position() < limit && reader.Next(fields, batch.unescaped)) {
            batch.records.push_back({reader.recordLine(), batch.fields.size(), fields.size()});
            batch.fields.insert(batch.fields.end(), fields.begin(), fields.end());
        }
    } catch (const CsvError& error) {
        batch.error = error;
    }
    batch.end = reader.position();
    batch.endLine = reader.line();
}

// Where parts begin: after a line feed and the empty lines after it, where
// a record begins unless the line feed is inside a quoted field. The last
// is the end of the text.
std::vector<size_t> PartBorders(std::u16string_view text, size_t position)
{
    std::vector<size_t> borders{position};
    while (text.size() - borders.back() > kPartUnits) {
        const size_t lineFeed = text.find(u'\n', borders.back() + kPartUnits);
        if (lineFeed == std::u16string_view::npos) break;
        const size_t next = text.find_first_not_of(u"\r\n", lineFeed);
        if (next == std::u16string_view::npos) break;
        borders.push_back(next);
    }
    borders.push_back(text.size());
    return borders;
}

size_t WorkersFor(size_t parts)
{
    const size_t cores = std::thread::hardware_concurrency();
    if (parts < 2 * kPartsPerWorker || cores < 2) return 0;
    return std::min(cores - 1, kMostWorkers);
}

// Worker threads that read the parts ahead of the calling thread, each
// read counted from line 0, into as many slots as may be read ahead.
class PartReaders {
public:
    PartReaders(std::u16string_view text, char16_t delimiter, const std::vector<size_t>& borders, size_t workers)
        : text_(text), delimiter_(delimiter), borders_(borders), slots_(workers * kPartsPerWorker)
    {
        try {
            for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
        } catch (...) {
            Stop();
            throw;
        }
    }
    ~PartReaders() { Stop(); }
    PartReaders(const PartReaders&) = delete;
    PartReaders& operator=(const PartReaders&) = delete;

    // The batch of `part` once read; it stays until Release(part).
    CsvRecordBatch& Wait(size_t part)
    {
        Slot& slot = slots_[part % slots_.size()];
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return slot.ready; });
        if (slot.failure) std::rethrow_exception(slot.failure);
        return slot.batch;
    }
    void Release(size_t part)
    {
        {
            const std::lock_guard lock(mutex_);
            slots_[part % slots_.size()].ready = false;
            released_ = part + 1;
        }
        changed_.notify_all();
    }

private:
    struct Slot {
        CsvRecordBatch batch;
        std::exception_ptr failure;
        bool ready = false;
    };

    void Work()
    {
        const size_t parts = borders_.size() - 1;
        for (;;) {
            size_t part = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || next_ == parts || next_ < released_ + slots_.size(); });
                if (stop_ || next_ == parts) return;
                part = next_++;
            }
            // The slot is this worker's until it is marked ready: the part
            // that had it was released.
            Slot& slot = slots_[part % slots_.size()];
            try {
                const size_t limit = borders_[part + 1];
                const std::u16string_view seen = text_.substr(0, std::min(text_.size(), limit + kOverrun));
                ReadPart(seen, delimiter_, borders_[part], limit, 0, slot.batch);
                if (seen.size() < text_.size() && (slot.batch.error || slot.batch.end >= seen.size()))
                    slot.batch.begin = kUnsure;  // what comes after `seen` might have changed it
            } catch (...) {
                slot.failure = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex_);
                slot.ready = true;
            }
            changed_.notify_all();
        }
    }

    void Stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    const std::u16string_view text_;
    const char16_t delimiter_;
    const std::vector<size_t>& borders_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0;      // the next part to read
    size_t released_ = 0;  // the parts the calling thread is done with
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// A batch read from line 0, moved to start on `line`.
void StartOnLine(CsvRecordBatch& batch, int line)
{
    for (CsvRecordBatch::Record& record : batch.records) record.line += line;
    batch.endLine += line;
    if (batch.error) batch.error = CsvError(batch.error->line() + line, batch.error->reason());
}

void Hand(const CsvRecordBatch& batch, const std::function<void(const CsvRecordBatch&)>& take)
{
    take(batch);
    if (batch.error) throw *batch.error;
}

}  // namespace

void ReadCsvRecords(std::u16string_view text, char16_t delimiter, size_t position, int line,
                    const std::function<void(const CsvRecordBatch&)>& take)
{
    const std::vector<size_t> borders = PartBorders(text, position);
    const size_t parts = borders.size() - 1;
    CsvRecordBatch here;  // a part read on this thread
    const size_t workers = WorkersFor(parts);
    if (workers == 0) {
        ReadPart(text, delimiter, position, text.size(), line, here);
        Hand(here, take);
        return;
    }
    PartReaders readers(text, delimiter, borders, workers);
    for (size_t part = 0; part < parts; ++part) {
        CsvRecordBatch* batch = &readers.Wait(part);
        if (batch->begin == position) {
            StartOnLine(*batch, line);
        } else {
            // The part before ended elsewhere: its last record went on
            // past the border, which lay inside a quoted field.
            ReadPart(text, delimiter, position, borders[part + 1], line, here);
            batch = &here;
        }
        Hand(*batch, take);
        position = batch->end;
        line = batch->endLine;
        readers.Release(part);
    }
}
