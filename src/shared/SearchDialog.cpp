#include "shared/SearchDialog.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/SearchText.h"
#include "shared/LookupKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

SearchDialog::SearchDialog(const SearchDialogLook& look, QWidget* parent)
    : QDialog(parent), m_codeColumn(look.codeColumn) {
    setObjectName(look.objectName);
    resize(twips(look.widthTwips), twips(look.heightTwips));
    Label1 = new QLabel(look.searchLabel, this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    Label1->setBuddy(txtSearch);
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    grdLookup = new FlexGrid(this);
    grdLookup->setObjectName(QStringLiteral("grdLookup"));
    grdLookup->setFiguresShownWhole();
    grdLookup->setSelectionBehavior(QAbstractItemView::SelectRows);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdOptions_1"));
    cmdCancel = new QPushButton(look.dismissCaption, this);
    cmdCancel->setObjectName(QStringLiteral("cmdOptions_0"));
    m_list = new PagedList(grdLookup);

    m_layout = new QGridLayout(this);
    const int row = look.headerRows;
    m_layout->addWidget(Label1, row, 0);
    m_layout->addWidget(txtSearch, row, 1);
    m_layout->addWidget(cmdSearch, row, 2);
    m_layout->addWidget(grdLookup, row + 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    m_layout->addLayout(buttons, row + 2, 0, 1, 3);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { runUnhandled([this] { cmdSearch_Click(); }); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    wireLookupKeys({txtSearch, grdLookup, cmdSearch, cmdSelect, look.downMovesToList,
                    [this] { runUnhandled([this] { cmdSearch_Click(); }); }, [this] { cmdSelect_Click(); }});
}

void SearchDialog::startSearch() {
    blnExactMatch = false;
    m_chosen.clear();
    txtSearch->setText(SearchString);
    cmdSelect->setDefault(true);
    search(SearchString);
}

void SearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtSearch->setFocus();
}

bool SearchDialog::listMatches(const QString& text) {
    const std::optional<QString> like = searchPrefixPattern(text);
    if (!like) {
        m_list->clear();
        grdLookup->setEnabled(false);
        cmdSelect->setEnabled(false);
        return false;
    }
    const PagedQuery query = matches(text, *like);
    const int rows = m_list->load(query.fetch(), query.keyFields);
    grdLookup->setEnabled(rows > 0);
    cmdSelect->setEnabled(rows > 0);
    if (rows == 1) {
        blnExactMatch = true;
        SearchString = m_list->rows().rows().first().value(m_codeColumn).toString();
    }
    if (rows > 0) grdLookup->setCurrentCell(0, 0);
    listed(rows);
    return rows > 0;
}

void SearchDialog::cmdSearch_Click() {
    if (search(txtSearch->text()))
        grdLookup->setFocus();
    else
        txtSearch->setFocus();
}

void SearchDialog::cmdSelect_Click() {
    const int row = qMax(1, grdLookup->Row());
    if (row >= grdLookup->Rows()) return;
    m_chosen = grdLookup->TextMatrix(row, m_codeColumn);
    chosen(row);
    accept();
}

}  // namespace tablora
