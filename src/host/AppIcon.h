#pragma once

#include <QIcon>

#include <functional>

// An icon made the first time someone looks at it. Reading and decoding the program's icon files
// (up to 512 px) is most of what setting the window icon costs, and until a platform asks for a
// picture of it nothing needs them; the headless platform never does.
QIcon deferredIcon(std::function<QIcon()> make);
