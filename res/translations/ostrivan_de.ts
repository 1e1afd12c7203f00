<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>Ostrivan %1 (%2)
An inventory of cars: brands, models and cars.

Licence: MIT

Built on:
%3</source>
        <translation>Ostrivan %1 (%2)
Ein Bestand an Autos: Marken, Modelle und Autos.

Lizenz: MIT

Erstellt mit:
%3</translation>
    </message>
    <message>
        <source>About Ostrivan</source>
        <translation>Über Ostrivan</translation>
    </message>
</context>
<context>
    <name>AddCarDialog</name>
    <message>
        <source>Add car</source>
        <translation>Auto hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Brand:</source>
        <translation>&amp;Marke:</translation>
    </message>
    <message>
        <source>&amp;Model:</source>
        <translation>M&amp;odell:</translation>
    </message>
    <message>
        <source>Prod. &amp;year:</source>
        <translation>Bau&amp;jahr:</translation>
    </message>
    <message>
        <source>&amp;Plate no.:</source>
        <translation>&amp;Kennzeichen:</translation>
    </message>
</context>
<context>
    <name>AddCarModelDialog</name>
    <message>
        <source>Add car model</source>
        <translation>Automodell hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Brand:</source>
        <translation>&amp;Marke:</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Door count:</source>
        <translation>&amp;Türen:</translation>
    </message>
</context>
<context>
    <name>CarDeletion</name>
    <message>
        <source>Are you sure you want to delete this car?</source>
        <translation>Möchten Sie dieses Auto wirklich löschen?</translation>
    </message>
    <message>
        <source>Delete car</source>
        <translation>Auto löschen</translation>
    </message>
</context>
<context>
    <name>CarInfoDialog</name>
    <message>
        <source>Car Info</source>
        <translation>Autodaten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>&amp;Brand:</source>
        <translation>&amp;Marke:</translation>
    </message>
    <message>
        <source>&amp;Model:</source>
        <translation>M&amp;odell:</translation>
    </message>
    <message>
        <source>Prod. &amp;year:</source>
        <translation>Bau&amp;jahr:</translation>
    </message>
    <message>
        <source>&amp;Plate no.:</source>
        <translation>&amp;Kennzeichen:</translation>
    </message>
    <message>
        <source>&amp;Door count:</source>
        <translation>&amp;Türen:</translation>
    </message>
    <message>
        <source>&amp;Engine:</source>
        <translation>Moto&amp;r:</translation>
    </message>
    <message>
        <source>&amp;Litrage:</source>
        <translation>&amp;Hubraum:</translation>
    </message>
    <message>
        <source>Po&amp;wer:</source>
        <translation>&amp;Leistung:</translation>
    </message>
</context>
<context>
    <name>CarListPrinter</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Drucken…</translation>
    </message>
</context>
<context>
    <name>CsvTable</name>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… und %1 weitere</translation>
    </message>
    <message>
        <source>%1 of %2 rows was not taken:</source>
        <translation>%1 von %2 Zeilen wurde nicht übernommen:</translation>
    </message>
    <message>
        <source>%1 of %2 rows were not taken:</source>
        <translation>%1 von %2 Zeilen wurden nicht übernommen:</translation>
    </message>
    <message>
        <source>%1 of %2 rows has a number guessed:</source>
        <translation>Bei %1 von %2 Zeilen wurde eine Zahl geschätzt:</translation>
    </message>
    <message>
        <source>%1 of %2 rows have a number guessed:</source>
        <translation>Bei %1 von %2 Zeilen wurde eine Zahl geschätzt:</translation>
    </message>
    <message>
        <source>the table holds no cars, only its header</source>
        <translation>die Tabelle enthält keine Autos, nur ihre Kopfzeile</translation>
    </message>
</context>
<context>
    <name>DisplayName</name>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
</context>
<context>
    <name>EditDialog</name>
    <message>
        <source>The change could not be made</source>
        <translation>Die Änderung konnte nicht vorgenommen werden</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>EditSteps</name>
    <message>
        <source>add model</source>
        <translation>Modell hinzufügen</translation>
    </message>
    <message>
        <source>add car</source>
        <translation>Auto hinzufügen</translation>
    </message>
    <message>
        <source>delete car</source>
        <translation>Auto löschen</translation>
    </message>
    <message>
        <source>change car</source>
        <translation>Auto ändern</translation>
    </message>
</context>
<context>
    <name>FailureReport</name>
    <message>
        <source>There is not enough memory.</source>
        <translation>Es ist nicht genügend Arbeitsspeicher vorhanden.</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1 of %2 cars</source>
        <translation>%1 von %2 Autos</translation>
    </message>
</context>
<context>
    <name>InventoryDocument</name>
    <message>
        <source>%1 — server %2</source>
        <translation>%1 — Server %2</translation>
    </message>
    <message>
        <source>%1 — server %2 (revision %3)</source>
        <translation>%1 — Server %2 (Revision %3)</translation>
    </message>
</context>
<context>
    <name>LockWaitWindow</name>
    <message>
        <source>Waiting for %1 to finish with “%2”…</source>
        <translation>Warten, bis %1 mit „%2“ fertig ist…</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Cars</source>
        <translation>Autos</translation>
    </message>
    <message>
        <source>&amp;Add car</source>
        <translation>&amp;Neues Auto</translation>
    </message>
    <message>
        <source>Add &amp;model</source>
        <translation>Neues &amp;Modell</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Failed to load database</source>
        <translation>Die Datenbank konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>File already exists. Do you want to overwrite it?</source>
        <translation>Die Datei existiert bereits. Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>File already exists</source>
        <translation>Datei existiert bereits</translation>
    </message>
    <message>
        <source>Failed to save database</source>
        <translation>Die Datenbank konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>“%1” has been changed by another program since it was opened or saved. Do you want to overwrite it?</source>
        <translation>„%1“ wurde seit dem Öffnen oder Speichern von einem anderen Programm geändert. Möchten Sie die Datei überschreiben?</translation>
    </message>
    <message>
        <source>File changed</source>
        <translation>Datei geändert</translation>
    </message>
    <message>
        <source>Details…</source>
        <translation>Details…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>About Ostrivan</source>
        <translation>Über Ostrivan</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>The change could not be undone</source>
        <translation>Die Änderung konnte nicht rückgängig gemacht werden</translation>
    </message>
    <message>
        <source>The change could not be redone</source>
        <translation>Die Änderung konnte nicht wiederholt werden</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>Möchten Sie die Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Wiederholen: %1</translation>
    </message>
    <message>
        <source>Export as PDF…</source>
        <translation>Als PDF exportieren…</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)|*.pdf|</source>
        <translation>PDF-Dateien (*.pdf)|*.pdf|</translation>
    </message>
    <message>
        <source>Failed to export PDF</source>
        <translation>PDF konnte nicht exportiert werden</translation>
    </message>
    <message>
        <source>Open from Server…</source>
        <translation>Vom Server öffnen…</translation>
    </message>
    <message>
        <source>Save to Server…</source>
        <translation>Auf dem Server speichern…</translation>
    </message>
    <message>
        <source>Reloading replaces your unsaved changes to %1 with the server’s inventory. Reload anyway?</source>
        <translation>Neu laden ersetzt Ihre ungespeicherten Änderungen an %1 durch den Bestand des Servers. Trotzdem neu laden?</translation>
    </message>
</context>
<context>
    <name>PasswordPrompt</name>
    <message>
        <source>Password for this connection:</source>
        <translation>Passwort für diese Verbindung:</translation>
    </message>
</context>
<context>
    <name>PrintPreviewDialog</name>
    <message>
        <source>Print preview of %1</source>
        <translation>Druckvorschau von %1</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Erste</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorherige</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächste</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letzte</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>Seitenbreite</translation>
    </message>
    <message>
        <source>Fit page</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>von %1</translation>
    </message>
    <message>
        <source>Failed to print</source>
        <translation>Drucken fehlgeschlagen</translation>
    </message>
    <message>
        <source>The printer %1 did not take the job.</source>
        <translation>Der Drucker %1 hat den Auftrag nicht angenommen.</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
</context>
<context>
    <name>ServerConflictQuestion</name>
    <message>
        <source>%1 was removed from the server since you opened or saved it.</source>
        <translation>%1 wurde vom Server entfernt, seit Sie es geöffnet oder gespeichert haben.</translation>
    </message>
    <message>
        <source>%1 is already on the server: revision %2, pushed by %3 at %4.</source>
        <translation>%1 ist schon auf dem Server: Revision %2, hochgeladen von %3 am %4.</translation>
    </message>
    <message>
        <source>Revision %1 of %2 was pushed by %3 at %4, since you opened or saved it.</source>
        <translation>Revision %1 von %2 wurde von %3 am %4 hochgeladen, seit Sie es geöffnet oder gespeichert haben.</translation>
    </message>
    <message>
        <source>Inventory changed on the server</source>
        <translation>Bestand auf dem Server geändert</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>Save your inventory as a file, replace theirs with yours, or cancel?</source>
        <translation>Ihren Bestand als Datei speichern, den anderen durch Ihren ersetzen oder abbrechen?</translation>
    </message>
    <message>
        <source>Save as &amp;File…</source>
        <translation>Als &amp;Datei speichern…</translation>
    </message>
    <message>
        <source>&amp;Replace Theirs</source>
        <translation>Den anderen &amp;ersetzen</translation>
    </message>
</context>
<context>
    <name>ServerInventories</name>
    <message>
        <source>Reading the server’s inventories…</source>
        <translation>Die Bestände des Servers werden gelesen…</translation>
    </message>
    <message>
        <source>Opening %1 from the server…</source>
        <translation>%1 wird vom Server geöffnet…</translation>
    </message>
    <message>
        <source>Saving %1 to the server…</source>
        <translation>%1 wird auf dem Server gespeichert…</translation>
    </message>
</context>
<context>
    <name>ServerInventoryDialog</name>
    <message>
        <source>Open from Server</source>
        <translation>Vom Server öffnen</translation>
    </message>
    <message>
        <source>Save to Server</source>
        <translation>Auf dem Server speichern</translation>
    </message>
    <message>
        <source>service=NAME or host=… dbname=… user=…</source>
        <translation>service=NAME oder host=… dbname=… user=…</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>Inventories</source>
        <translation>Bestände</translation>
    </message>
    <message>
        <source>Inventory</source>
        <translation>Bestand</translation>
    </message>
    <message>
        <source>Revision</source>
        <translation>Revision</translation>
    </message>
    <message>
        <source>Pushed at</source>
        <translation>Hochgeladen am</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Cars</source>
        <translation>Autos</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Ser&amp;ver:</source>
        <translation>Ser&amp;ver:</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Failed to read the server’s inventories</source>
        <translation>Die Bestände des Servers konnten nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>ServerNoticeBar</name>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Neu laden</translation>
    </message>
    <message>
        <source>Revision %1 was pushed by %2 at %3.</source>
        <translation>Revision %1 wurde von %2 am %3 hochgeladen.</translation>
    </message>
    <message>
        <source>The connection to the server is lost; trying again. %1</source>
        <translation>Die Verbindung zum Server ist verloren; neuer Versuch läuft. %1</translation>
    </message>
</context>
<context>
    <name>ServerWork</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Wird abgebrochen…</translation>
    </message>
</context>
<context>
    <name>SharedTexts</name>
    <message>
        <source>ID</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Brand</source>
        <translation>Marke</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Baujahr</translation>
    </message>
    <message>
        <source>Plate no.</source>
        <translation>Kennzeichen</translation>
    </message>
    <message>
        <source>Please fill in all required fields</source>
        <translation>Bitte füllen Sie alle Pflichtfelder aus</translation>
    </message>
    <message>
        <source>A car with this plate number already exists</source>
        <translation>Ein Auto mit diesem Kennzeichen ist bereits vorhanden</translation>
    </message>
    <message>
        <source>A model with this name already exists</source>
        <translation>Ein Modell mit diesem Namen ist bereits vorhanden</translation>
    </message>
    <message>
        <source>Inventory data files</source>
        <translation>Bestandsdateien</translation>
    </message>
    <message>
        <source>JSON inventory</source>
        <translation>JSON-Bestand</translation>
    </message>
    <message>
        <source>SQLite inventory</source>
        <translation>SQLite-Bestand</translation>
    </message>
    <message>
        <source>CSV table</source>
        <translation>CSV-Tabelle</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>ein anderes Programm</translation>
    </message>
</context>
<context>
    <name>TemplateDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>
