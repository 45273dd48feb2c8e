#pragma once

// Marks a text for Qt's translation tools (lupdate) in code built without Qt: the text stays the
// Chinese source, and the window translates it where it shows it. Same definition as Qt's, so
// either may come first.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
