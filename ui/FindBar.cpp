/*
 * Puts a text field, a count and a close button in one row and turns clicks and keys into the
 * signals closeRequested and resultsRequested. It neither searches nor hides itself: whoever
 * connects to the signals acts on them, and the numbers for the count come in through ShowCount.
 */
#include "ui/FindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QToolButton>

FindBar::FindBar(QWidget* parent)
    : QWidget(parent), findEdit(new QLineEdit(this)), countLabel(new QLabel(this)), closeButton(new QToolButton(this))
{
    findEdit->setObjectName(QStringLiteral("findEdit"));
    findEdit->setAccessibleName(tr("Find"));
    findEdit->setPlaceholderText(tr("Find"));
    findEdit->setClearButtonEnabled(true);
    // The field's clear button shows only a picture: name it for the tooltip
    // and for screen readers.
    if (auto* clearButton = findEdit->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString clear = tr("Clear");
        clearButton->setToolTip(clear);
        clearButton->setAccessibleName(clear);
    }
    // A file dropped here opens like one dropped anywhere on the window.
    findEdit->setAcceptDrops(false);
    countLabel->setObjectName(QStringLiteral("countLabel"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton->setAutoRaise(true);
    const QString close = tr("Close");
    closeButton->setToolTip(close);
    closeButton->setAccessibleName(close);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(findEdit, 1);
    layout->addWidget(countLabel);
    layout->addWidget(closeButton);

    connect(closeButton, &QToolButton::clicked, this, &FindBar::closeRequested);
}

void FindBar::ShowCount(qsizetype shown, qsizetype total)
{
    const QLocale locale;
    // Both numbers are grouped as the locale has it: 3 and 1200 read "3 of 1,200 cars" in US
    // English.
    countLabel->setText(tr("%1 of %2 cars").arg(locale.toString(shown), locale.toString(total)));
}

void FindBar::keyPressEvent(QKeyEvent* event)
{
    // Esc here closes the bar, never the window.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    // With Ctrl or Shift held this is 0, which matches no case, so Shift+Enter goes to the base
    // class; the numeric keypad's Enter carries KeypadModifier and still counts.
    switch (plain ? event->key() : 0) {
        case Qt::Key_Escape:
            emit closeRequested();
            return;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit resultsRequested();
            return;
        default:
            // QWidget ignores the key, which hands it on to the parent; the cases above return
            // with the event accepted, so it stops here.
            QWidget::keyPressEvent(event);
    }
}
