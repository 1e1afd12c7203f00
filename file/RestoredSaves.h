#pragma once

#include <QString>

#include <functional>

// A save in place that was killed while it overwrote the file leaves the
// old contents, whole, in a journal beside it; the next load or save of
// that file puts them back first. Each time that happens, `notice` is told
// the sentence that says so, once: the program shows it in a message box,
// the tool on standard error. Set once at start; none by default.
void SetRestoredSaveNotice(std::function<void(const QString& sentence)> notice);
