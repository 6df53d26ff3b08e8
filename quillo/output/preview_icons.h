// The pictures of the preview's toolbar buttons, by button key ("FirstPage" ... "Exit").
#pragma once

#include <QIcon>
#include <QString>

namespace quillo {

// The desktop icon theme's picture for the button where the theme has one, otherwise our
// own drawing (so that no button is ever blank, also where no theme exists).
QIcon ToolbarIcon(const QString& key);

// Our own drawing of the button at several sizes, with a greyed picture for the disabled
// button; "PDF" has no disabled picture of its own (the button is never disabled; Qt would
// grey the normal one).
QIcon DrawnToolbarIcon(const QString& key);

}  // namespace quillo
