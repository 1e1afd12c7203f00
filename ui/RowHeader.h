#pragma once

#include <QHeaderView>

// The car list's rows, as its hidden vertical header: when the rows become
// fewer, Qt's own header asks every remaining row whether it is hidden,
// a million calls for a car taken out. No row of the list is ever hidden,
// so this header only drops the rows past the new end.
class RowHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit RowHeader(QWidget* parent = nullptr);

    void reset() override;
};
