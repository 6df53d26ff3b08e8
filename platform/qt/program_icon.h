// The programs' own icons, drawn in code so that they need no image plugin: the window
// icon at run time, and PNG files for the desktop's icon theme at build time.
#pragma once

#include <QIcon>
#include <QImage>

namespace quillo::platform {

enum class Program { Quillo, Uploader };

// The icon at `size` x `size` pixels, on a transparent background.
QImage DrawProgramIcon(Program program, int size);

// The icon at the sizes window managers and task bars ask for.
QIcon ProgramIcon(Program program);

}  // namespace quillo::platform
