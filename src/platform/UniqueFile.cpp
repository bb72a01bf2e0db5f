/*
 * Claims a free file name by creating the file itself, so that checking the name and taking it are
 * one step.
 */
#include "platform/UniqueFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace tablora {

QString createUniqueFile(const QString& folder, const QString& prefix, const QString& suffix) {
    const QString stem = QDir(folder).filePath(
        prefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz")));
    for (int n = 1;; ++n) {
        QString path = n == 1 ? stem + suffix : QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(suffix);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return path;
        // An open that failed with no such file there is taken as the folder's refusal; trying
        // further numbers might never end.
        if (!file.exists()) return QString();
    }
}

}  // namespace tablora
