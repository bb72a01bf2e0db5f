#include "platform/PersonName.h"

namespace tablora {

QString personName(const QString& last, const QString& first, const QString& middle) {
    if (first.trimmed().isEmpty() && middle.trimmed().isEmpty()) return last.trimmed();
    return (last + QStringLiteral(", ") + first + u' ' + middle).trimmed();
}

}  // namespace tablora
