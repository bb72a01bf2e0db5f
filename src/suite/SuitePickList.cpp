/*
 * Builds the suite's modal pick-lists: a plain one filled once from a recordset, and a searched
 * one that reads its rows again after each edit of the box. Both fill through fillRows, which
 * keeps each row's code in the item's user data, and end in pickIn, which runs the dialog and
 * gives back the code of the selected row. The selection, not the keyboard focus, decides what can
 * be accepted.
 */
#include "suite/SuitePickList.h"
#include "platform/Prompt.h"
#include "platform/SearchText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace tablora {

namespace {

// The list is as wide as its longest row, so that codes, names and stock read whole, within the screen.
void fitRowsWhole(QListWidget* list) {
    // The size hint covers only the rows' content, so the frame on both sides and the width of a
    // vertical scroll bar are added.
    const int rows = list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                     list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const QScreen* screen = list->screen();
    // On a screen with 1920 pixels available the cap is 1728; with no screen known, the rows' own
    // width stands.
    const int most = screen ? screen->availableGeometry().width() * 9 / 10 : rows;
    list->setMinimumWidth(std::min(rows, most));
}

// Fills the list with the rows, at most `most`; true when there were more.
bool fillRows(QListWidget* list, Recordset rows, const QString& codeField, const QStringList& shownFields,
              PickStart start, int most) {
    list->clear();
    // The count is tested before a row is added, so at the limit the loop stops with the recordset
    // standing on the first row left out.
    for (rows.MoveFirst(); !rows.eof() && list->count() < most; rows.MoveNext()) {
        QStringList texts;
        for (const QString& field : shownFields) texts << rows.text(field);
        auto* item = new QListWidgetItem(texts.join(QStringLiteral("  ")), list);
        item->setData(Qt::UserRole, rows.text(codeField));
    }
    // A single row is the only choice there is: the list starts on it.
    if (list->count() == 1 || (start == PickStart::FirstRow && list->count() > 0)) list->setCurrentRow(0);
    // With a limit of 200 and 201 rows read, the loop stops on row 201 and this is true; with
    // exactly 200 rows it has run to the end and this is false.
    return !rows.eof();
}

// The dialog around the list: OK takes the row chosen.
QString pickIn(QDialog& dialog, QListWidget* list, QVBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // value(0) gives a null pointer when nothing is selected, which the tests below rely on.
    const auto chosen = [list] { return list->selectedItems().value(0); };
    // A row only under the keyboard's focus frame is not chosen.
    ok->setEnabled(chosen() != nullptr);
    QObject::connect(list, &QListWidget::itemSelectionChanged, ok,
                     [ok, chosen] { ok->setEnabled(chosen() != nullptr); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, [&dialog](QListWidgetItem* item) {
        if (item->isSelected()) dialog.accept();
    });
    layout->addWidget(list);
    // Called after the list has been filled, because the width is measured from the rows in it.
    fitRowsWhole(list);
    layout->addWidget(buttons);
    if (Prompt::exec(&dialog) != QDialog::Accepted || !chosen()) return {};
    return chosen()->data(Qt::UserRole).toString();
}

QListWidget* listIn(QDialog& dialog, const QString& objectName, const QString& title) {
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstItems"));
    return list;
}

}  // namespace

QString pickListCutText() {
    return QStringLiteral("Only the first %1 are listed. Type more of the name or code to narrow the list.")
        .arg(kPickListRows);
}

QString pickFromList(const QString& objectName, const QString& title, Recordset rows, const QString& codeField,
                     const QStringList& shownFields, PickStart start) {
    QDialog dialog;
    QListWidget* list = listIn(dialog, objectName, title);
    // There is no limit here, so no row is left out and the result of fillRows is not needed.
    fillRows(list, std::move(rows), codeField, shownFields, start, std::numeric_limits<int>::max());
    return pickIn(dialog, list, new QVBoxLayout(&dialog));
}

QString pickFromList(const QString& objectName, const QString& title, const PickSearch& search,
                     const QString& codeField, const QStringList& shownFields, PickStart start) {
    QDialog dialog;
    QListWidget* list = listIn(dialog, objectName, title);
    auto* box = new QLineEdit(search.text.trimmed(), &dialog);
    box->setObjectName(QStringLiteral("txtSearch"));
    box->setMaxLength(kMaxSearchLength);
    auto* cut = new QLabel(pickListCutText(), &dialog);
    cut->setObjectName(QStringLiteral("lblCut"));
    cut->setWordWrap(true);
    // Captures by value: the connection below keeps its own copies of the search and the field
    // names, and the pointers to the widgets.
    const auto read = [=] {
        // One row more than is shown is asked for, so that a cut list can be told from one that
        // just fills the limit. The typed text becomes a starts-with pattern: "para" is read as
        // "para%", and an empty box as "%" alone.
        const bool more = fillRows(list, search.read(box->text().trimmed() + u'%', kPickListRows + 1), codeField,
                                   shownFields, start, kPickListRows);
        cut->setVisible(more);
    };
    // textEdited is emitted for the user's edits and not for text set by code, so the opening
    // search needs its own call to read.
    QObject::connect(box, &QLineEdit::textEdited, &dialog, read);
    read();
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addWidget(cut);
    return pickIn(dialog, list, layout);
}

}  // namespace tablora
