// The Tag of a control: a number its form gives it (in the .ui as the dynamic property
// "tag", or in code) and that a handler shared by several controls reads to tell them
// apart. Qt's dynamic properties are case-sensitive: the Tag is read and written here
// alone, under the one spelling the paint boxes declare.
#pragma once

class QObject;

namespace vard99 {

// The control's Tag; 0 when it has none, and for no control.
int TagOf(const QObject* control);
// The control is given a Tag; nothing for no control.
void SetTag(QObject* control, int tag);
// The control has been given a Tag (in its form or in code).
bool HasTag(const QObject* control);

}  // namespace vard99
