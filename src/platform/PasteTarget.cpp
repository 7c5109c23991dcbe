/*
 * Splits a window's class text into names and looks for one equal to a listed terminal: "foo,
 * XTerm" matches "xterm", "xterm2" does not, empty text never.
 */
#include "platform/PasteTarget.h"

#include <QRegularExpression>

namespace zelvor::platform {

bool IsTerminalClass(const QString& windowClass, const QStringList& terminalClasses) {
    static const QRegularExpression kSeparators(QStringLiteral("[\\s,]+"));
    for (const QString& name : windowClass.split(kSeparators, Qt::SkipEmptyParts)) {
        for (const QString& terminal : terminalClasses) {
            if (name.compare(terminal.trimmed(), Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

}  // namespace zelvor::platform
