#pragma once

#include <QString>

class MainDialog;

// Edits made on the main window as a user makes them: a button or a key
// opens the dialog, its fields are typed into, OK or Delete is clicked and
// the question answered. Each returns once the dialog has gone.

// "Add model" with these texts typed; a refused model ("Please fill in
// all required fields") is then cancelled.
void AddModelThroughWindow(MainDialog& window, const QString& brand, const QString& name, const QString& doors);
// "Add car" with the brand and model picked and the year and plate typed.
void AddCarThroughWindow(MainDialog& window, const QString& brand, const QString& model, const QString& year,
                         const QString& plate);
// Enter on `row`, then the year and the plate typed over and OK.
void ChangeCarThroughWindow(MainDialog& window, int row, const QString& year, const QString& plate);
// Del on `row`, or its details' Delete button, and Yes.
enum class DeleteFrom { List, Details };
void DeleteCarThroughWindow(MainDialog& window, int row, DeleteFrom from);
