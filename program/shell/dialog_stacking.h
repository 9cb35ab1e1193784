// Keeps the dialogs made without a parent widget (the library's message boxes and
// parameter windows) over the window the user is working in.
#pragma once

class QEvent;
class QObject;

namespace vard99 {

// Called with each event: a parentless dialog about to be shown is made transient for the
// window then in front (the modal window open, else the active window). Without it the
// window manager takes such a dialog for the whole program's and may stack it under a
// maximised modal window, which then waits for an answer nobody can see.
void KeepParentlessDialogOnTop(QObject* receiver, const QEvent* event);

}  // namespace vard99
