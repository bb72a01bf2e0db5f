#include "shared/frmLookup.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "platform/SearchText.h"
#include "shared/LookupKeys.h"
#include "shared/PagedList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

frmLookup& frmLookup::instance() {
    static RunInstance<frmLookup> dialog([] { return new frmLookup; });
    return dialog.get();
}

QString frmLookup::Find(int lookupType, const QString& searchText) {
    frmLookup& dialog = instance();
    dialog.SearchString = searchText;
    dialog.setLookupType(lookupType);
    dialog.Form_Load();
    if (dialog.blnExactMatch) return dialog.SearchString;
    Prompt::exec(&dialog);
    return dialog.m_chosen;
}

frmLookup::frmLookup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLookup"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    resize(twips(5340), twips(5580));
    Label1 = new QLabel(QStringLiteral("Search"), this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    grdLookup = new FlexGrid(this);
    grdLookup->setObjectName(QStringLiteral("grdLookup"));
    grdLookup->setSelectionBehavior(QAbstractItemView::SelectRows);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdOptions_1"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdOptions_0"));
    m_list = new PagedList(grdLookup);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(txtSearch, 0, 1);
    layout->addWidget(cmdSearch, 0, 2);
    layout->addWidget(grdLookup, 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 2, 0, 1, 3);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { runUnhandled([this] { cmdSearch_Click(); }); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    wireLookupKeys({txtSearch, grdLookup, cmdSearch, cmdSelect, true,
                    [this] { runUnhandled([this] { cmdSearch_Click(); }); }, [this] { cmdSelect_Click(); }});
}

void frmLookup::Form_Load() {
    blnExactMatch = false;
    m_chosen.clear();
    static const QStringList captions{QString(), QStringLiteral("Card Type"), QStringLiteral("Card Number"),
                                      QStringLiteral("Business Class")};
    setWindowTitle(m_lookupType >= 1 && m_lookupType <= 3 ? captions[m_lookupType] : QString());
    txtSearch->setText(SearchString);
    cmdSelect->setDefault(true);
    SearchCodes(SearchString);
}

void frmLookup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtSearch->setFocus();
}

// The top rows of the list; the pager asks for more as the user scrolls.
QString frmLookup::query(const QString& text, QVariantList& params) const {
    const QString s = text.trimmed().toUpper();
    const QString like = s + u'%';
    switch (m_lookupType) {
    case 1:
        params << (isNumericText(text) ? s : like);
        return QStringLiteral(
                   "Select DISTINCT TOP %1 CardTypeName as CardTypeName,CardTypeID As Code From tbPharmaCardType ") +
               (isNumericText(text) ? QStringLiteral(" Where CardTypeID = ? and Status = 'A'")
                                    : QStringLiteral(" Where CardTypeName Like ? and Status = 'A'")) +
               QStringLiteral(" ORDER by CardTypeName");
    case 2: {
        const QString name = sqlConcat({QStringLiteral("isnull(LastName, '')"), QStringLiteral("', '"),
                                        QStringLiteral("isnull(FirstName,'')"), QStringLiteral("' '"),
                                        QStringLiteral("isnull(MiddleName,'')")});
        const bool byNumber = isNumericText(text.left(2));
        params << (byNumber ? s : like);
        return QStringLiteral("Select DISTINCT TOP %1 ") + name +
               QStringLiteral(
                   " as [CardHolder Name] , CardNum as Code, isnull(CardTypeID,'') as CardTypeID  From "
                   "tbPharmaCardMaster ") +
               (byNumber ? QStringLiteral(" Where CardNum = ?") : QStringLiteral(" Where LastName Like ?")) +
               QStringLiteral(" Order by ") + name;
    }
    case 3: {
        const bool byCode = isNumericText(text.left(2));
        params << (byCode ? s : like);
        return QStringLiteral("Select TOP %1 Description, Code from Build_File..tbcoBusinessClass") +
               (byCode ? QStringLiteral(" Where Code = ?")
                       : QStringLiteral(" Where isMedicine = 1 and Description Like ?")) +
               QStringLiteral(" Order by Description");
    }
    default: return {};
    }
}

bool frmLookup::SearchCodes(const QString& text) {
    bool found = false;
    if (!searchPrefixPattern(text)) {
        m_list->clear();
        grdLookup->setEnabled(false);
        cmdSelect->setEnabled(false);
        return false;
    }
    try {
        QVariantList params;
        const QString sql = query(text, params);
        if (sql.isEmpty())
            throw AppError(-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                           QStringLiteral("Command text was not set for the command object."));
        const int rows = m_list->load([sql, params](int maxRows) { return db().open(sql.arg(maxRows), params); });
        found = rows > 0;
        if (rows == 1) {
            blnExactMatch = true;
            SearchString = m_list->rows().rows().first().value(1).toString();
            if (m_lookupType == 2) CardTypeID = m_list->rows().rows().first().value(2).toString();
        }
        grdLookup->setEnabled(found);
        cmdSelect->setEnabled(found);
        if (found) grdLookup->setCurrentCell(0, 0);
        grdLookup->setColWidth(0, 4200);
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        Prompt::message(describeCurrentException(), QStringLiteral("Tablora"), Prompt::Icon::None);
    }
    return found;
}

void frmLookup::cmdSearch_Click() {
    if (SearchCodes(txtSearch->text()))
        grdLookup->setFocus();
    else
        txtSearch->setFocus();
}

void frmLookup::cmdSelect_Click() {
    const int row = qMax(1, grdLookup->Row());
    if (row >= grdLookup->Rows()) return;
    m_chosen = grdLookup->TextMatrix(row, 1);
    if (m_lookupType == 2) CardTypeID = grdLookup->TextMatrix(row, 2);
    accept();
}

}  // namespace tablora
