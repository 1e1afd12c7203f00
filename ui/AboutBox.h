#pragma once

class QWidget;

// The About box: the program's version and release date, its licence and
// the libraries it runs on, with the versions this run uses.
void ShowAboutBox(QWidget* parent);
