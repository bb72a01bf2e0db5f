#include "shared/frmLookup.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"

namespace tablora {

frmLookup& frmLookup::instance() {
    static RunInstance<frmLookup> dialog([] { return new frmLookup; });
    return dialog.get();
}

frmLookup::Found frmLookup::Find(int lookupType, const QString& searchText) {
    frmLookup& dialog = instance();
    dialog.SearchString = searchText;
    dialog.setLookupType(lookupType);
    dialog.m_cardTypeId.clear();
    dialog.Form_Load();
    if (dialog.blnExactMatch) return {dialog.SearchString, dialog.m_cardTypeId};
    Prompt::exec(&dialog);
    return {dialog.m_chosen, dialog.m_cardTypeId};
}

frmLookup::frmLookup(QWidget* parent)
    : SearchDialog({QStringLiteral("frmLookup"), 5340, 5580, QStringLiteral("Search"), QStringLiteral("&Cancel"),
                    /*downMovesToList*/ true, 1},
                   parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
}

void frmLookup::Form_Load() {
    static const QStringList captions{QString(), QStringLiteral("Card Type"), QStringLiteral("Card Number"),
                                      QStringLiteral("Business Class")};
    setWindowTitle(m_lookupType >= 1 && m_lookupType <= 3 ? captions[m_lookupType] : QString());
    startSearch();
}

// The top rows of the list; the pager asks for the rows after them as the user scrolls. Each row is
// once (its table's key ends the order).
PagedQuery frmLookup::query(const QString& text) const {
    const QString s = text.trimmed().toUpper();
    const QString like = s + u'%';
    switch (m_lookupType) {
    case 1:
        return {
            QStringLiteral("Select TOP %1 CardTypeName as CardTypeName,CardTypeID As Code From tbPharmaCardType ") +
                (isNumericText(text) ? QStringLiteral(" Where CardTypeID = ? and Status = 'A'")
                                     : QStringLiteral(" Where CardTypeName Like %1 and Status = 'A'").arg(textKey())),
            {isNumericText(text) ? s : like},
            {QStringLiteral("ISNULL(CardTypeName, '')"), QStringLiteral("CardTypeID")},
            {QStringLiteral("CardTypeName"), QStringLiteral("Code")}};
    case 2: {
        const QString name = sqlConcat({QStringLiteral("isnull(LastName, '')"), QStringLiteral("', '"),
                                        QStringLiteral("isnull(FirstName,'')"), QStringLiteral("' '"),
                                        QStringLiteral("isnull(MiddleName,'')")});
        const bool byNumber = isNumericText(text.left(2));
        return {QStringLiteral("Select TOP %1 ") + name +
                    QStringLiteral(" as [CardHolder Name] , CardNum as Code, isnull(CardTypeID,'') as CardTypeID  "
                                   "From tbPharmaCardMaster ") +
                    (byNumber ? QStringLiteral(" Where CardNum = %1").arg(textKey())
                              : QStringLiteral(" Where LastName Like %1").arg(textKey())),
                {byNumber ? s : like},
                {name, QStringLiteral("CardNum")},
                {QStringLiteral("CardHolder Name"), QStringLiteral("Code")}};
    }
    case 3: {
        const bool byCode = isNumericText(text.left(2));
        return {QStringLiteral("Select TOP %1 Description, Code from Build_File..tbcoBusinessClass") +
                    (byCode ? QStringLiteral(" Where Code = %1").arg(textKey())
                            : QStringLiteral(" Where isMedicine = 1 and Description Like %1").arg(textKey())),
                {byCode ? s : like},
                {QStringLiteral("ISNULL(Description, '')"), QStringLiteral("Code")},
                {QStringLiteral("Description"), QStringLiteral("Code")}};
    }
    default: return {};
    }
}

bool frmLookup::search(const QString& text) {
    try {
        return listMatches(text);
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        Prompt::message(describeCurrentException(), QStringLiteral("Tablora"), Prompt::Icon::None);
    }
    return false;
}

PagedQuery frmLookup::matches(const QString& text, const QString&) {
    PagedQuery q = query(text);
    if (q.select.isEmpty())
        throw AppError(-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                       QStringLiteral("Command text was not set for the command object."));
    return q;
}

void frmLookup::listed(int rows) {
    if (rows == 1 && m_lookupType == 2) m_cardTypeId = m_list->rows().rows().first().value(2).toString();
    grdLookup->setColWidth(0, 4200);
}

void frmLookup::chosen(int row) {
    if (m_lookupType == 2) m_cardTypeId = grdLookup->TextMatrix(row, 2);
}

}  // namespace tablora
