#pragma once

class QWidget;
struct Car;

// Asks "Are you sure you want to delete this car?" in a box owned by
// `owner`; on Yes deletes `car` from theDatabase. Returns whether it did:
// from then on `car` is gone.
bool DeleteCarAfterAsking(QWidget* owner, Car* car);
