// The document alone, without the window: what its Open and Save tell the
// window, and its unsaved mark against the undo stack.
#include "data/Database.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "ui/InventoryDocument.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <optional>

namespace {
using Outcome = InventoryDocument::SaveOutcome;
}  // namespace

class InventoryDocumentTest : public QObject {
    Q_OBJECT
private:
    std::optional<QtScratchFolder> folder_;  // a fresh one for each test
    std::optional<QUndoStack> edits_;
    std::optional<InventoryDocument> document_;

    void Edit() { edits_->push(new QUndoCommand(QStringLiteral("edit"))); }

private slots:
    void init()
    {
        folder_.emplace();
        theDatabase.Clear();
        edits_.emplace();
        document_.emplace(*edits_);
    }
    void cleanup()
    {
        document_.reset();
        edits_.reset();
    }

    // A refused save writes nothing and forgets nothing: it is refused
    // again until the window says to overwrite, and after that the file
    // as written is the one compared with.
    void saveLeavesTheQuestionsToTheWindow()
    {
        AddTestCars(theDatabase, 2, u"Lada");
        Edit();
        QCOMPARE(document_->Save(), Outcome::NeedsName);
        QVERIFY(document_->IsModified());
        QCOMPARE(folder_->Files(), QStringList());

        QCOMPARE(document_->SaveAs(folder_->Path("cars.json")), Outcome::Saved);
        QCOMPARE(document_->FileFormat(), InventoryFormat::Json);
        QVERIFY(!document_->IsModified());

        Edit();
        const QByteArray theirs = "{}";
        folder_->Write("cars.json", theirs);
        for (int attempt = 0; attempt < 2; ++attempt) {
            QCOMPARE(document_->Save(), Outcome::FileChanged);
            QCOMPARE(folder_->Read("cars.json"), theirs);
            QVERIFY(document_->IsModified());
        }
        QCOMPARE(document_->Save(InventoryDocument::IfChanged::Overwrite), Outcome::Saved);
        QVERIFY(folder_->Read("cars.json") != theirs);
        QVERIFY(!document_->IsModified());
        QCOMPARE(document_->Save(), Outcome::Saved);
    }

    // Saved means the undo stack stands where the save left it: stepping
    // back past it, or forward again, marks and clears the inventory, and
    // each time the caption is told.
    void theMarkFollowsTheStackFromTheLastSave()
    {
        QVERIFY(document_->Open(folder_->WriteInventory("cars.dat", theDatabase)).isEmpty());
        Edit();
        QCOMPARE(document_->Save(), Outcome::Saved);
        Edit();
        QSignalSpy changed(&*document_, &InventoryDocument::changed);
        const struct {
            const char* step;
            void (QUndoStack::*take)();
            bool modified;
        } steps[] = {
            {"undo to the save", &QUndoStack::undo, false},
            {"undo past it", &QUndoStack::undo, true},
            {"redo to it", &QUndoStack::redo, false},
            {"redo past it", &QUndoStack::redo, true},
        };
        for (const auto& step : steps) {
            const qsizetype told = changed.count();
            ((*edits_).*step.take)();
            QVERIFY2(document_->IsModified() == step.modified, step.step);
            QVERIFY2(changed.count() > told, step.step);
        }
    }

    // A file that cannot be read changes nothing, the edits included; a
    // CSV table's rows are an unsaved inventory that no file holds, whose
    // Save As starts in the table's folder, and unsaved they stay until saved.
    void openReplacesEverythingOrNothing()
    {
        AddTestCars(theDatabase, 3, u"Lada");
        const QString path = folder_->WriteInventory("cars.dat", theDatabase);
        QVERIFY(document_->Open(path).isEmpty());
        Edit();

        const QString damaged = folder_->Write("damaged.dat", "not an inventory");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, document_->Open(damaged));
        QCOMPARE(document_->CurrentPath(), path);
        QVERIFY(document_->IsModified());
        QCOMPARE(edits_->count(), 1);
        QCOMPARE(theDatabase.cars.size(), size_t(3));

        const QString table = folder_->Write("cars.csv",
                                             "Brand,Model,Door count,Year,Plate no.\r\n"
                                             "Tatra,603,4,1962,T 603\r\nLada,Niva,3,1977,\r\n");
        QVERIFY(!document_->Open(table).isEmpty());  // the row not taken
        QCOMPARE(theDatabase.cars.size(), size_t(1));
        QCOMPARE(edits_->count(), 0);
        QVERIFY(document_->IsModified());
        QVERIFY(document_->CurrentPath().isEmpty());
        QCOMPARE(document_->FileName(), QStringLiteral("Untitled"));
        QCOMPARE(document_->Folder(), folder_->Folder());
        QCOMPARE(document_->Save(), Outcome::NeedsName);
        // No state of the edits made on the rows is saved: undoing them
        // all leaves the rows unsaved still.
        Edit();
        edits_->undo();
        QVERIFY(document_->IsModified());
    }
};

QTEST_MAIN(InventoryDocumentTest)
#include "InventoryDocumentTest.moc"
