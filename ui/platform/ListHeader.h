#pragma once

#include <QHeaderView>

// The column header of a report list as Windows draws it: the area right of
// the last column is an empty header section, not the list's background.
class ListHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ListHeader(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
