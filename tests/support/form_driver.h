// Helpers for offscreen tests: open the main window as start-up does, move the pointer
// over it in twips, and see the run-time errors it reports.
#pragma once

#include <QPoint>
#include <QString>
#include <memory>

#include "form1.h"

namespace kctest {

// The main window after start-up: created from its layout, loaded, opened.
std::unique_ptr<forms::Form1> openForm1();

// A pointer move to a point of the form's client area, in twips (or logical pixels),
// delivered as the window system would deliver it to the form's window.
void moveTo(frt::Form& form, float xTwips, float yTwips);
void moveToPixel(frt::Form& form, QPoint pixel);

// The middle of a control's rectangle, in twips.
QPointF middleOf(const frt::Control& control);

// Replaces the error dialog with a recorder; called once by the test main.
void recordErrors();
// The reports since the last clearErrors(), one line each, and whether the run time is
// ending the program; clearErrors() also lets handlers run again.
QStringList reportedErrors();
void clearErrors();

}  // namespace kctest
