#pragma once
#include "platform/Prompt.h"

#include <QDialog>
#include <QListWidget>
#include <QTest>

namespace tablora::test {

// The next pick-list chooses the row whose code is given; a code it does not list cancels it and
// fails the test.
inline void pickNext(const QString& code) {
    Prompt::queueDialog([code](QDialog* d) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("lstItems"));
        for (int i = 0; list && i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == code) {
                list->setCurrentRow(i);
                d->accept();
                return;
            }
        d->reject();
        QFAIL(qPrintable(QStringLiteral("no row ") + code));
    });
}

}  // namespace tablora::test
